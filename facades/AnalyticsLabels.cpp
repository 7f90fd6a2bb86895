#include "facades/AnalyticsLabels.h"

#include <fmt/format.h>

namespace CorvaneTools::PomelManager {

std::string AnalyticsLabels::FourDigits(long long number) {
    // The sign goes before the padded digits, as a "0000" number format writes it.
    if (number < 0) {
        return fmt::format("-{:04}", -static_cast<unsigned long long>(number));
    }
    return fmt::format("{:04}", number);
}

std::string AnalyticsLabels::Numbered(std::string_view prefix, long long number) {
    std::string text(prefix);
    text += FourDigits(number);
    return text;
}

} // namespace CorvaneTools::PomelManager
