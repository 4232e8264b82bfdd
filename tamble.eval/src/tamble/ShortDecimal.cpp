#include "ShortDecimal.h"

#include <cstdint>

namespace Tamble::Core {

// The digits form an integer below 10^15 < 2^53 and the scale is a power of
// ten up to 10^15, so both are exact doubles and their one correctly rounded
// quotient is the correctly rounded value of the decimal.
bool shortDecimal(const char* first, const char* last, double& value) {
    static constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                              1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    constexpr int kMaxDigits = 15;
    uint64_t digits = 0;
    int count = 0;
    int fractionDigits = 0;
    bool point = false;
    for (; first != last; ++first) {
        char c = *first;
        if (c >= '0' && c <= '9') {
            if (++count > kMaxDigits)
                return false;
            digits = digits * 10 + static_cast<uint64_t>(c - '0');
            fractionDigits += point ? 1 : 0;
        } else if (c == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (count == 0 || (first != last && (*first == 'e' || *first == 'E')))
        return false;
    value = static_cast<double>(digits) / kPowersOfTen[fractionDigits];
    return true;
}

} // namespace Tamble::Core
