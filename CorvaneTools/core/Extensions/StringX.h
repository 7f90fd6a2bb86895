#pragma once

#include <string>
#include <string_view>

namespace CorvaneTools::Core::Extensions {

// Number texts for display.
class StringX {
public:
    // The value written as "#.##" (at most two decimals, rounded half away from zero; no
    // leading zero; nothing at all for zero), then shortened: from four integer digits on,
    // the leading group of one to three digits, two cut (not rounded) decimals unless they
    // are "00", and a magnitude suffix (1000 -> "1K", 12345 -> "12.34K", 1234567 -> "1.23M");
    // below that the integer part with a comma before the decimals (0.5 -> "0,5", 0 -> "0").
    // Floats keep 7 significant digits and doubles 15 before the two-decimal rounding, the
    // way the values were always displayed. Meant for non-negative values.
    static std::string ToStringFormated(float value);
    static std::string ToStringFormated(int value);
    static std::string ToStringFormated(double value);

    // Digits in groups of three: 1234567 -> "1 234 567". A leading space or comma left over
    // by a group boundary at the start is dropped.
    static std::string SeparateThousands(int value, std::string_view separator = " ");

private:
    static std::string Format(std::string_view _number);
    // 1 -> "K", 2 -> "M", 3 -> "B", 4 -> "T", 5 -> "Q", then GetSuffix(n - 5) + "Q".
    static std::string GetSuffix(int numberOfThousands);
};

} // namespace CorvaneTools::Core::Extensions
