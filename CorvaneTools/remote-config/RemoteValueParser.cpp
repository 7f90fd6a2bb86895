/*
 * Turns the text of a remote value into a bool, int or float, or into no value when the whole text
 * does not fit. Each reader trims the text first, then checks or rebuilds it by hand, because
 * std::from_chars takes no leading '+' and no thousands separators. A number must use up the
 * trimmed text to its end, so "12px" is refused rather than read as 12. No state is kept between
 * calls.
 */
#include "CorvaneTools/remote-config/RemoteValueParser.h"

#include "engine/object/TextCompare.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace CorvaneTools::EasyRemoteConfigs {

namespace {

using engine::object::equalsIgnoreCase;
using engine::object::trimSpaces;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// A number beyond the float range either way: one too small for a float (1e-50, 1e-400) reads
// as the nearest float, zero with its sign; one too large is not a float.
std::optional<float> beyondFloatRange(const std::string& clean) {
    // Reading again as double tells the two ends apart: 1e-50 gives a tiny double that narrows to
    // zero, while 1e50 is not below 1 and yields nothing.
    double wide = 0;
    const auto [end, error] = std::from_chars(clean.data(), clean.data() + clean.size(), wide);
    if (error == std::errc()) {
        return std::abs(wide) < 1.0 ? std::optional<float>(static_cast<float>(wide)) : std::nullopt;
    }
    // Outside the double range as well, `wide` is still 0 and tells nothing, so the exponent's
    // sign in the text decides: 1e-400 becomes zero, 1e400 yields nothing.
    const bool negativeExponent = clean.find("e-") != std::string::npos;
    if (!negativeExponent) {
        return std::nullopt;
    }
    return clean.front() == '-' ? -0.0f : 0.0f;
}

} // namespace

std::optional<bool> RemoteValueParser::parseBool(std::string_view text) {
    text = trimSpaces(text);
    if (equalsIgnoreCase(text, "True")) {
        return true;
    }
    if (equalsIgnoreCase(text, "False")) {
        return false;
    }
    return std::nullopt;
}

std::optional<int> RemoteValueParser::parseInt(std::string_view text) {
    text = trimSpaces(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // The sign is already gone, so a digit must come next. Without this test from_chars would
    // accept a second minus and "+-5" would read as -5.
    if (text.empty() || !isDigit(text.front())) {
        return std::nullopt;
    }
    // Read the magnitude wider than int so that -2147483648 fits.
    long long magnitude = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), magnitude);
    if (error != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    // `magnitude` is never negative here, so negating it cannot overflow. Digits too many for long
    // long were refused above.
    const long long value = negative ? -magnitude : magnitude;
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<float> RemoteValueParser::parseFloat(std::string_view text) {
    text = trimSpaces(text);
    std::string clean; // sign, digits, '.', exponent: what from_chars reads
    clean.reserve(text.size());
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
        if (text[at] == '-') {
            clean += '-';
        }
        ++at;
    }
    const std::string_view rest = text.substr(at);
    // `clean` holds at most a '-' at this point, so being empty means positive infinity. For NaN
    // the sign is dropped.
    if (equalsIgnoreCase(rest, "Infinity")) {
        return clean.empty() ? std::numeric_limits<float>::infinity()
                             : -std::numeric_limits<float>::infinity();
    }
    if (equalsIgnoreCase(rest, "NaN")) {
        return std::numeric_limits<float>::quiet_NaN();
    }
    // Commas are skipped without checking group sizes: "1,234" and "12,34" both give 1234. With
    // ",5" the loop stops at once, no digit is counted and the text is refused.
    std::size_t digits = 0;
    for (; at < text.size(); ++at) {
        if (isDigit(text[at])) {
            clean += text[at];
            ++digits;
        } else if (text[at] != ',' || digits == 0) {
            break; // a separator must follow a digit
        }
    }
    if (at < text.size() && text[at] == '.') {
        clean += '.';
        for (++at; at < text.size() && isDigit(text[at]); ++at) {
            clean += text[at];
            ++digits;
        }
    }
    // Counts digits on both sides of the point, so ".5" and "5." pass but "." does not.
    if (digits == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        std::size_t exponentAt = at + 1;
        std::string exponent = "e";
        if (exponentAt < text.size() && (text[exponentAt] == '+' || text[exponentAt] == '-')) {
            exponent += text[exponentAt++];
        }
        const std::size_t firstDigit = exponentAt;
        while (exponentAt < text.size() && isDigit(text[exponentAt])) {
            exponent += text[exponentAt++];
        }
        if (exponentAt == firstDigit) {
            return std::nullopt; // "1e" or "1e+": not a number
        }
        clean += exponent;
        at = exponentAt;
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    float value = 0;
    const char* const last = clean.data() + clean.size();
    const auto [end, error] = std::from_chars(clean.data(), last, value);
    // Only a fully consumed text goes on to the range check. For example, "-1e-50" comes back from
    // there as -0.0.
    if (error == std::errc::result_out_of_range && end == last) {
        return beyondFloatRange(clean);
    }
    if (error != std::errc() || end != last) {
        return std::nullopt;
    }
    return value;
}

} // namespace CorvaneTools::EasyRemoteConfigs
