/*
 * Finds names by a linear scan and keeps non-empty ones unique, so a name leads to one layer at
 * most. The installed table is a single static pointer that install swaps and current reads.
 */
#include "engine/core/LayerNames.h"

#include <stdexcept>

namespace engine::core {

namespace {

const LayerNames*& installed() {
    static const LayerNames* table = nullptr;
    return table;
}

} // namespace

LayerNames::LayerNames() {
    names_[0] = "Default";
}

int LayerNames::indexOf(std::string_view name) const {
    // Unnamed layers hold empty strings, so an empty name would otherwise match the first of them.
    if (name.empty()) {
        return -1;
    }
    for (int layer = 0; layer < kCount; ++layer) {
        if (names_[layer] == name) {
            return layer;
        }
    }
    return -1;
}

const std::string& LayerNames::nameOf(int layer) const {
    // Static because the function returns a reference, which must outlive the call.
    static const std::string unnamed;
    return layer >= 0 && layer < kCount ? names_[layer] : unnamed;
}

void LayerNames::setName(int layer, std::string name) {
    if (layer < 0 || layer >= kCount) {
        throw std::invalid_argument("layer " + std::to_string(layer) + " is not in 0 .. 31");
    }
    const int owner = indexOf(name);
    // A layer may be given its own name again, and an empty name yields -1, so many layers can be
    // unnamed.
    if (owner >= 0 && owner != layer) {
        throw std::invalid_argument("layer name \"" + name + "\" is already layer " +
                                    std::to_string(owner));
    }
    names_[layer] = std::move(name);
}

const LayerNames& LayerNames::current() {
    static const LayerNames defaults;
    return installed() != nullptr ? *installed() : defaults;
}

const LayerNames* LayerNames::install(const LayerNames* table) {
    const LayerNames* previous = installed();
    installed() = table;
    return previous;
}

} // namespace engine::core
