#include "engine/prefs/Prefs.h"

namespace engine::prefs {

namespace {

PreferenceStore* installed = nullptr;

// Never destroyed, so preferences stay usable from static destructors.
PreferenceStore& fallback() {
    static PreferenceStore* const store = new PreferenceStore(PreferenceStore::inMemory());
    return *store;
}

} // namespace

void Prefs::install(PreferenceStore* store) {
    installed = store;
}

PreferenceStore& Prefs::current() {
    return installed != nullptr ? *installed : fallback();
}

} // namespace engine::prefs
