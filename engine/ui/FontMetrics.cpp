/*
 * Keeps one shared metrics pointer and a counter, falling back to approximate metrics built on
 * first use.
 */
#include "engine/ui/FontMetrics.h"

#include "engine/ui/ApproximateFontMetrics.h"

namespace engine::ui {

namespace {

const FontMetrics* installed = nullptr;
std::uint32_t installGeneration = 1;

} // namespace

float FontMetrics::kerning(std::string_view, char32_t, char32_t, float) const {
    return 0.0f;
}

const FontMetrics& FontMetrics::current() {
    static const ApproximateFontMetrics approximate;
    return installed ? *installed : approximate;
}

void FontMetrics::install(const FontMetrics* metrics) {
    installed = metrics;
    // Counts even when the same pointer is installed again, so cached layouts still see a change.
    ++installGeneration;
}

std::uint32_t FontMetrics::generation() {
    return installGeneration;
}

} // namespace engine::ui
