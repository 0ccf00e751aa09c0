#include "maze/field_value.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>

#include "failure/failure.h"

namespace quarlow {

namespace {

bool isIgnorable(char c) {
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

int hexDigit(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

// The value of the text behind "&": &H hexadecimal, &O or & alone octal. Blanks end it.
double radixValue(std::string_view text) {
    std::size_t at = 0;
    int radix = 8;
    if (at < text.size() && (text[at] == 'H' || text[at] == 'h')) {
        radix = 16;
        ++at;
    } else if (at < text.size() && (text[at] == 'O' || text[at] == 'o')) {
        ++at;
    }
    double value = 0;
    for (; at < text.size(); ++at) {
        int digit = hexDigit(text[at]);
        if (digit < 0 || digit >= radix) {
            break;
        }
        value = value * radix + digit;
    }
    return value;
}

// The double nearest to `mantissa` (digits with at most one point, never empty) times ten to
// `exponent`, rounded correctly; HUGE_VAL beyond the largest double, 0 or a subnormal below the
// smallest normal one.
double nearestDouble(const std::string& mantissa, long exponent) {
    const std::string number = mantissa + "e" + std::to_string(exponent);
#if defined(__cpp_lib_to_chars)
    double value = 0;
    if (std::from_chars(number.data(), number.data() + number.size(), value).ec ==
        std::errc::result_out_of_range) {
        // Out of range on one side or the other: the place of the leading digit tells which.
        const std::size_t first = mantissa.find_first_not_of("0.");
        std::size_t point = mantissa.find('.');
        point = point == std::string::npos ? mantissa.size() : point;
        const long place = first < point ? static_cast<long>(point - first)
                                         : -static_cast<long>(first - point - 1);
        value = place + exponent > 0 ? HUGE_VAL : 0;
    }
    return value;
#else
    // Where the library has no floating-point from_chars: its strtod, which rounds correctly
    // too and reads a point in the only locale there is.
    return std::strtod(number.c_str(), nullptr);
#endif
}

}  // namespace

std::string_view fieldText(std::string_view item, int column, int width) {
    if (column < 1 || width < 1 || static_cast<std::size_t>(column) > item.size()) {
        return {};
    }
    return item.substr(static_cast<std::size_t>(column) - 1, static_cast<std::size_t>(width));
}

float fieldValue(std::string_view text) {
    std::size_t at = 0;
    auto skipIgnorable = [&] {
        while (at < text.size() && isIgnorable(text[at])) {
            ++at;
        }
    };
    auto next = [&] { return at < text.size() ? text[at] : '\0'; };

    skipIgnorable();
    if (next() == '&') {
        return static_cast<float>(radixValue(text.substr(at + 1)));
    }

    bool negative = false;
    if (next() == '+' || next() == '-') {
        negative = next() == '-';
        ++at;
    }
    // The number is gathered without its blanks into a form that from_chars reads exactly.
    std::string mantissa = "0";
    bool anyDigit = false;
    bool point = false;
    for (;;) {
        skipIgnorable();
        char c = next();
        if (isDigit(c)) {
            mantissa += c;
            anyDigit = true;
        } else if (c == '.' && !point) {
            mantissa += '.';
            point = true;
        } else {
            break;
        }
        ++at;
    }
    if (point) {
        mantissa += '0';
    }
    bool exponentMark = false;
    long exponent = 0;
    char c = next();
    if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
        exponentMark = true;
        ++at;
        skipIgnorable();
        bool negativeExponent = false;
        if (next() == '+' || next() == '-') {
            negativeExponent = next() == '-';
            ++at;
        }
        for (;;) {
            skipIgnorable();
            if (!isDigit(next())) {
                break;
            }
            // Far beyond the range of a double; capped so that the count cannot overflow.
            if (exponent < 100000) {
                exponent = exponent * 10 + (next() - '0');
            }
            ++at;
        }
        if (negativeExponent) {
            exponent = -exponent;
        }
    }
    char mark = next();
    if ((mark == '%' || mark == '&') && (point || exponentMark)) {
        throw Failure(FailureKind::TypeMismatch);
    }
    if (!anyDigit) {
        return 0;
    }
    double value = nearestDouble(mantissa, exponent);
    if (value > 3.5e38) {
        value = HUGE_VAL;  // beyond every single-precision number
    }
    const float single = static_cast<float>(value);
    if (single == 0) {
        return 0;  // a negative zero, also one that only rounding made, is 0
    }
    return negative ? -single : single;
}

}  // namespace quarlow
