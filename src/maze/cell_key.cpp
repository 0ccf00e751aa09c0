#include "maze/cell_key.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "failure/failure.h"

namespace quarlow {

namespace {

// The number's decimal text: up to 7 significant digits, no trailing zeros after the point,
// no zero before the point of a number below one, exponent form past 7 digits on either side.
std::string numberText(float number) {
    if (number == 0) {
        return "0";
    }
    char scientific[32];
    std::snprintf(scientific, sizeof scientific, "%.6E", static_cast<double>(number));
    // scientific is [-]d.ddddddE±xx
    const char* at = scientific;
    std::string sign;
    if (*at == '-') {
        sign = "-";
        ++at;
    }
    std::string digits(1, at[0]);
    digits.append(at + 2, 6);
    int exponent = std::atoi(at + 9);
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    int count = static_cast<int>(digits.size());
    int placesAfterPoint = count - 1 - exponent;
    if (exponent >= 7 || placesAfterPoint > 7) {
        std::string text = sign + digits[0];
        if (count > 1) {
            text += "." + digits.substr(1);
        }
        char power[16];
        std::snprintf(power, sizeof power, "E%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
        return text + power;
    }
    if (exponent < 0) {
        return sign + "." + std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
    }
    std::size_t wholeDigits = static_cast<std::size_t>(exponent) + 1;
    if (digits.size() <= wholeDigits) {
        return sign + digits + std::string(wholeDigits - digits.size(), '0');
    }
    return sign + digits.substr(0, wholeDigits) + "." + digits.substr(wholeDigits);
}

}  // namespace

std::string cellKey(CellId cell) {
    // A number that is not finite has no decimal text of three characters.
    if (!std::isfinite(cell)) {
        throw Failure(FailureKind::NoKeyForTheCell);
    }
    std::string text = numberText(cell);
    if (text.size() > 3) {
        throw Failure(FailureKind::NoKeyForTheCell);
    }
    return std::string(3 - text.size(), '0') + text;
}

}  // namespace quarlow
