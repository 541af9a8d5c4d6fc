/*
 * Holds a network error's code and description and joins them into one line of text. A code given
 * as text goes through a strict parser that answers 0 instead of throwing.
 */
#include "ads/MediationError.h"

#include <cctype>
#include <charconv>

namespace QuarrixSDKSlim {

namespace {

// Outer white space and one leading sign are accepted: " +12 " gives 12 and "-7" gives -7. Empty
// text, "12a" and values beyond int give 0, so 0 can mean a real zero or unreadable text.
int parseCode(const std::string& i_Text) {
    std::size_t begin = 0;
    std::size_t end = i_Text.size();
    // The cast matters because isspace is undefined for negative char values.
    while (begin < end && std::isspace(static_cast<unsigned char>(i_Text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(i_Text[end - 1])))
        --end;
    if (begin < end && i_Text[begin] == '+') { // from_chars takes only a minus
        ++begin;
        // Without this, "+-5" would reach from_chars as "-5" and be accepted.
        if (begin < end && i_Text[begin] == '-') return 0;
    }
    int value = 0;
    const char* first = i_Text.data() + begin;
    const char* last = i_Text.data() + end;
    auto [ptr, ec] = std::from_chars(first, last, value);
    if (first == last || ec != std::errc{} || ptr != last) return 0;
    return value;
}

} // namespace

IAdNetworkError::IAdNetworkError(int i_Code, std::string i_Description)
    : description(std::move(i_Description)), code(i_Code) {}

IAdNetworkError::IAdNetworkError(const std::string& i_Code, std::string i_Description)
    : description(std::move(i_Description)), code(parseCode(i_Code)) {}

std::string IAdNetworkError::ToString() const {
    return std::to_string(code) + " : " + description;
}

} // namespace QuarrixSDKSlim
