#pragma once

#include <string>
#include <string_view>

namespace CorvaneTools::PomelManager {

// Texts shared by the analytics facade's event names.
class AnalyticsLabels {
public:
    // The number with at least four digits: 7 -> "0007", 12345 -> "12345", -5 -> "-0005".
    static std::string FourDigits(long long number);
    // `prefix` followed by the four-digit number ("Level_0007").
    static std::string Numbered(std::string_view prefix, long long number);
};

} // namespace CorvaneTools::PomelManager
