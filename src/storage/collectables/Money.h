#pragma once

#include <cmath>

namespace QuarrixSDKSlim {

// An amount of money kept to two decimal places: made from a number it rounds to the cent,
// halves away from zero; copied from another Money it keeps the value as it is.
struct Money {
    double Value = 0.0;

    Money() = default;
    Money(double i_Value) : Value(std::round(i_Value * 100.0) / 100.0) {}
    Money(const Money&) = default;
    Money& operator=(const Money&) = default;

    operator double() const { return Value; }
};

} // namespace QuarrixSDKSlim
