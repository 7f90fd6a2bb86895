/*
 * Turns numbers into short display texts. Floats and doubles become a string of significant
 * digits, are rounded to two decimals on that text, written out by writePattern and then shortened
 * by Format; ints go to Format directly. The rounding works on decimal digits, so it does not
 * depend on how a fraction such as 0.005 is stored in binary once the digits are taken.
 * SeparateThousands stands apart and only groups the digits of an int.
 */
#include "CorvaneTools/core/Extensions/StringX.h"

#include <cmath>
#include <cstdlib>
#include <fmt/format.h>

namespace CorvaneTools::Core::Extensions {

namespace {

constexpr int kFloatDigits = 7;
constexpr int kDoubleDigits = 15;
constexpr int kDecimals = 2;

// A non-negative decimal number as significant digits (no leading or trailing zeros) and
// the count of them before the decimal point (may be negative or exceed the digit count):
// 0.0123 is {"123", -1}, 1500 is {"15", 4}, zero is {"", 0}.
struct Digits {
    std::string digits;
    int integerDigits = 0;
};

void trimTrailingZeros(std::string& digits) {
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
    }
}

// The magnitude of `value` rounded to `significant` digits (correct rounding of the binary
// value, as any exact conversion would give).
Digits significantDigits(double value, int significant) {
    Digits result;
    // Zero, NaN and the infinities all yield no digits, which writePattern turns into an empty
    // text and Format into "0".
    if (value == 0.0 || !std::isfinite(value)) {
        return result;
    }
    // "d.ddddde+XX"
    const std::string text = fmt::format("{:.{}e}", std::fabs(value), significant - 1);
    const std::size_t exponentAt = text.find('e');
    for (std::size_t i = 0; i < exponentAt; ++i) {
        if (text[i] != '.') {
            result.digits += text[i];
        }
    }
    // The exponent counts the places after the first digit, so one more gives the integer digits:
    // e+03 gives 4 and e-02 gives -1.
    result.integerDigits = std::atoi(text.c_str() + exponentAt + 1) + 1;
    trimTrailingZeros(result.digits);
    return result;
}

// Rounds half up on the digit text to `decimals` places after the point.
void roundToDecimals(Digits& number, int decimals) {
    // The number of leading digits that stay. For 12.345 it is 2 + 2 = 4, and the fifth digit, 5,
    // rounds 1234 up to 1235, that is 12.35.
    const int keep = number.integerDigits + decimals;
    if (keep >= static_cast<int>(number.digits.size())) {
        return;
    }
    // The first non-zero digit lies beyond the third decimal, so the value is under 0.001 and
    // rounds to zero.
    if (keep < 0) {
        number = {};
        return;
    }
    const bool up = number.digits[static_cast<std::size_t>(keep)] >= '5';
    number.digits.resize(static_cast<std::size_t>(keep));
    if (up) {
        // Carries through trailing nines. 9.996 keeps 999, which turns into 000; the carry then
        // goes in front as a new digit and integerDigits grows to 2, giving 10. With nothing kept,
        // 0.005 takes the same branch and becomes 0.01.
        int i = keep - 1;
        while (i >= 0 && number.digits[static_cast<std::size_t>(i)] == '9') {
            number.digits[static_cast<std::size_t>(i)] = '0';
            --i;
        }
        if (i >= 0) {
            ++number.digits[static_cast<std::size_t>(i)];
        } else {
            number.digits.insert(number.digits.begin(), '1');
            ++number.integerDigits;
        }
    }
    trimTrailingZeros(number.digits);
}

// "#.##": integer digits without a leading zero, then "." and the decimals when there are any.
std::string writePattern(const Digits& number, bool negative) {
    // Tested before the sign is written, so a small negative value that rounds to zero gets no
    // lone "-".
    if (number.digits.empty()) {
        return {};
    }
    std::string text = negative ? "-" : "";
    const int count = static_cast<int>(number.digits.size());
    for (int i = 0; i < number.integerDigits; ++i) {
        // Puts back the zeros trimmed earlier: digits "15" with four integer digits give 1500.
        text += i < count ? number.digits[static_cast<std::size_t>(i)] : '0';
    }
    if (count > number.integerDigits) {
        text += '.';
        for (int i = number.integerDigits; i < count; ++i) {
            // Negative positions are the zeros between the point and the first digit, so 0.01 is
            // written ".01".
            text += i < 0 ? '0' : number.digits[static_cast<std::size_t>(i)];
        }
    }
    return text;
}

std::string patternText(double value, int significant) {
    Digits number = significantDigits(value, significant);
    roundToDecimals(number, kDecimals);
    return writePattern(number, std::signbit(value));
}

} // namespace

std::string StringX::ToStringFormated(float value) {
    return Format(patternText(value, kFloatDigits));
}

std::string StringX::ToStringFormated(int value) {
    // Zero becomes an empty text, as it does in the pattern for floats, and Format supplies the
    // "0".
    return Format(value == 0 ? std::string() : fmt::format("{}", value));
}

std::string StringX::ToStringFormated(double value) {
    return Format(patternText(value, kDoubleDigits));
}

std::string StringX::Format(std::string_view _number) {
    const std::size_t point = _number.find('.');
    const std::string_view integerPart = _number.substr(0, point);
    const int a = static_cast<int>(integerPart.size()) - 1;
    if (a > 2) {
        // The size of the leading group, 1 to 3. "12345.67" has a = 4, so k = 2, the head is "12",
        // the decimals "34" and the suffix GetSuffix(1): "12.34K". At least three integer digits
        // follow the head, so the two decimals never reach the point.
        const std::size_t k = static_cast<std::size_t>(a % 3 + 1);
        const std::string_view head = _number.substr(0, k);
        const std::string_view decimals = _number.substr(k, 2);
        std::string result(head);
        if (decimals != "00") {
            result += '.';
            result += decimals;
        }
        return result + GetSuffix(a / 3);
    }
    std::string result = integerPart.empty() ? std::string("0") : std::string(integerPart);
    if (point != std::string_view::npos) {
        result += ',';
        result += _number.substr(point + 1);
    }
    return result;
}

std::string StringX::GetSuffix(int numberOfThousands) {
    switch (numberOfThousands) {
    case 1:
        return "K";
    case 2:
        return "M";
    case 3:
        return "B";
    case 4:
        return "T";
    case 5:
        return "Q";
    default:
        // Each further five thousands add a "Q" at the end: 6 gives "KQ", 10 gives "QQ".
        return numberOfThousands > 5 ? GetSuffix(numberOfThousands - 5) + "Q" : std::string();
    }
}

std::string StringX::SeparateThousands(int value, std::string_view separator) {
    const std::string digits = fmt::format("{}", value);
    const std::size_t length = digits.size();
    // The first group takes the digits left over by threes: "1" for 1234567. For 123456 it is
    // empty, so the loop begins the text with a separator.
    std::size_t position = length % 3;
    std::string result = digits.substr(0, position);
    while (position + 2 < length) {
        result += separator;
        result += digits.substr(position, 3);
        position += 3;
    }
    if (!result.empty() && (result.front() == ' ' || result.front() == ',')) {
        result.erase(0, 1);
    }
    return result;
}

} // namespace CorvaneTools::Core::Extensions
