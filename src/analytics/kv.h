#pragma once

#include <cstdint>
#include <string>

namespace QuarrixSDKSlim {

// One named analytics parameter holding a string, a 64-bit int or a double. Booleans travel as
// the strings "True" and "False".
struct kv {
    kv() = default;
    kv(std::string i_Key, std::string i_Value) : key(std::move(i_Key)) { SetValueString(std::move(i_Value)); }
    kv(std::string i_Key, const char* i_Value) : kv(std::move(i_Key), std::string(i_Value)) {}
    kv(std::string i_Key, int i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
    kv(std::string i_Key, std::int64_t i_Value) : key(std::move(i_Key)) { SetValueLong(i_Value); }
    kv(std::string i_Key, float i_Value) : key(std::move(i_Key)) { SetValueDouble(i_Value); }
    kv(std::string i_Key, bool i_Value) : key(std::move(i_Key)) {
        SetValueString(i_Value ? "True" : "False");
    }

    // Each setter clears the other two first, so a kv holds exactly one value.
    void SetValueString(std::string i_Value) {
        clear();
        IsString = true;
        valueString = std::move(i_Value);
    }
    void SetValueLong(std::int64_t i_Value) {
        clear();
        IsLong = true;
        valueLong = i_Value;
    }
    void SetValueDouble(double i_Value) {
        clear();
        IsDouble = true;
        valueDouble = i_Value;
    }

    std::string key;
    bool IsString = false;
    std::string valueString;
    bool IsLong = false;
    std::int64_t valueLong = 0;
    bool IsDouble = false;
    double valueDouble = 0.0;

  private:
    void clear() {
        IsString = IsLong = IsDouble = false;
        valueString.clear();
        valueLong = 0;
        valueDouble = 0.0;
    }
};

} // namespace QuarrixSDKSlim
