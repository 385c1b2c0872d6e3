/*
 * Converts text to an int by trimming both ends, taking one optional sign and gathering digits in
 * a wider type, so the range is checked before narrowing.
 */
#include "engine/core/Errors.h"

#include <cctype>
#include <climits>

namespace engine {

int ParseInt(const std::string& text) {
    size_t i = 0, n = text.size();
    while (i < n && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
    while (n > i && std::isspace(static_cast<unsigned char>(text[n - 1]))) --n;
    bool negative = false;
    if (i < n && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
    // Blank text and a lone sign both end here.
    if (i >= n) throw FormatException("Input string was not in a correct format: '" + text + "'");
    long long value = 0;
    for (; i < n; ++i) {
        char c = text[i];
        if (c < '0' || c > '9')
            throw FormatException("Input string was not in a correct format: '" + text + "'");
        value = value * 10 + (c - '0');
        // One past INT_MAX is let through so -2147483648 can still get its sign; a positive
        // 2147483648 fails the last check. Stopping here also keeps value from overflowing.
        if (value > static_cast<long long>(INT_MAX) + 1)
            throw FormatException("Value was either too large or too small for an Int32: '" + text + "'");
    }
    if (negative) value = -value;
    if (value > INT_MAX || value < INT_MIN)
        throw FormatException("Value was either too large or too small for an Int32: '" + text + "'");
    return static_cast<int>(value);
}

}  // namespace engine
