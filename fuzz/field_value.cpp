// Field values, field texts and cell keys on arbitrary texts and numbers. A value never fails
// but with "Type mismatch"; a key, when there is one, is three characters that read back as
// the number it was made from.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "failure/failure.h"
#include "maze/cell_key.h"
#include "maze/field_value.h"

namespace quarlow {

namespace {

[[noreturn]] void wrong(const char* what, std::string_view text) {
    std::fprintf(stderr, "%s: \"%.*s\"\n", what, static_cast<int>(text.size()), text.data());
    std::abort();
}

float valueOrNan(std::string_view text) {
    try {
        return fieldValue(text);
    } catch (const Failure& failure) {
        if (failure.kind != FailureKind::TypeMismatch) {
            wrong("a field value failed with another failure", text);
        }
        return NAN;
    }
}

void checkKey(float number) {
    std::string key;
    try {
        key = cellKey(number);
    } catch (const Failure& failure) {
        if (failure.kind != FailureKind::NoKeyForTheCell) {
            wrong("a key failed with another failure", failure.what());
        }
        return;
    }
    if (key.size() != 3) {
        wrong("a key that is not three characters", key);
    }
    // The zeros put in front come off again, and the rest must be the number rounded to seven
    // significant digits.
    std::string_view text = key;
    while (text.size() > 1 && text[0] == '0' && text[1] != '.') {
        text.remove_prefix(1);
    }
    char rounded[32];
    std::snprintf(rounded, sizeof rounded, "%.6E", static_cast<double>(number));
    float expected = std::strtof(rounded, nullptr);
    float back = std::strtof(std::string(text).c_str(), nullptr);
    if (back != expected) {
        wrong("a key that does not read back as its number", key);
    }
}

}  // namespace

}  // namespace quarlow

// The input is a field text; its first bytes also serve as a number for a key and as the
// column and width of a field text taken from the rest.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace quarlow;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    float value = valueOrNan(text);
    if (!std::isnan(value)) {
        checkKey(value);
    }
    if (size >= 4) {
        float number;
        std::memcpy(&number, data, sizeof number);
        checkKey(number);
    }
    if (size >= 2) {
        int column = static_cast<std::int8_t>(data[0]);
        int width = static_cast<std::int8_t>(data[1]);
        std::string_view field = fieldText(text.substr(2), column, width);
        if (field.size() > text.size() - 2 || (width >= 0 && field.size() > std::size_t(width))) {
            wrong("a field text longer than its width", field);
        }
        if (!field.empty() && field.data() != text.data() + 2 + (column - 1)) {
            wrong("a field text that does not start at its column", field);
        }
        valueOrNan(field);
    }
    return 0;
}
