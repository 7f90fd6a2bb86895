/*
 * Decides which kind of advertisement adapter a run uses and builds it. An override set in code
 * wins, then the packaged resource, then the default kind. The override lives in one process-wide
 * slot, so it has to be set before CreateConfiguredAdapter runs to affect the adapter built there.
 */
#include "publisher-kit/Internal/Advertisement/AdvertisementSetting.h"

#include "engine/assets/Resources.h"
#include "engine/reflect/Reflect.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementBase.h"
#include "publisher-kit/Internal/Advertisement/DebugAdvertisementManager.h"
#include "publisher-kit/Internal/Advertisement/SimulatedAdvertisementManager.h"

namespace Corvane::Internal::Advertisement {

CLIMB_REFLECT(AdvertisementSetting) {
    type.base<engine::core::DataAsset>().field("adapter", &AdvertisementSetting::adapter);
}

namespace {

// A function-local static is built on first use, so the slot is ready even for a caller that runs
// during static initialization. The reference lets OverrideKind write to it.
std::optional<AdvertisementAdapterKind>& overriddenKind() {
    static std::optional<AdvertisementAdapterKind> kind;
    return kind;
}

} // namespace

void AdvertisementSetting::OverrideKind(std::optional<AdvertisementAdapterKind> kind) {
    overriddenKind() = kind;
}

AdvertisementAdapterKind AdvertisementSetting::ConfiguredKind() {
    if (overriddenKind()) {
        return *overriddenKind();
    }
    const auto* setting = engine::assets::Resources::load<AdvertisementSetting>(kResourceName);
    return setting != nullptr ? setting->adapter : kDefaultAdapter;
}

std::unique_ptr<AdvertisementBase>
AdvertisementSetting::CreateAdapter(AdvertisementAdapterKind kind) {
    // Without a default label, compilers can warn when a new kind is not handled. None, or a value
    // outside the enumeration, ends in the null return.
    switch (kind) {
    case AdvertisementAdapterKind::Debug:
        return std::make_unique<DebugAdvertisementManager>();
    case AdvertisementAdapterKind::Simulated:
        return std::make_unique<SimulatedAdvertisementManager>();
    case AdvertisementAdapterKind::None:
        break;
    }
    return nullptr;
}

std::unique_ptr<AdvertisementBase> AdvertisementSetting::CreateConfiguredAdapter() {
    return CreateAdapter(ConfiguredKind());
}

} // namespace Corvane::Internal::Advertisement
