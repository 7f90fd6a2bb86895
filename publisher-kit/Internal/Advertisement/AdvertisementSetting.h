#pragma once

#include "engine/core/DataAsset.h"
#include "publisher-kit/Internal/Advertisement/AdvertisementAdapterKind.h"

#include <memory>
#include <optional>

namespace Corvane::Internal::Advertisement {

class AdvertisementBase;

// Which adapter the kit's internal advertisement manager is built with, from the packaged
// resource "CorvaneAdvertisement" (an app overrides it with its own resource). Without the
// resource the debug adapter is used.
class AdvertisementSetting : public engine::core::DataAsset {
public:
    CLIMB_REFLECTED(AdvertisementSetting);

    static constexpr const char* kResourceName = "CorvaneAdvertisement";
    static constexpr AdvertisementAdapterKind kDefaultAdapter = AdvertisementAdapterKind::Debug;

    AdvertisementAdapterKind adapter = kDefaultAdapter;

    // The adapter kind of the run: the override when one is set, else the one the resource
    // names (the default when absent).
    static AdvertisementAdapterKind ConfiguredKind();
    // A run's own choice over the resource (the app's command line); none gives the choice back
    // to the resource. Takes effect when the internal manager is next built.
    static void OverrideKind(std::optional<AdvertisementAdapterKind> kind);
    // A new adapter of that kind; none for None.
    static std::unique_ptr<AdvertisementBase> CreateAdapter(AdvertisementAdapterKind kind);
    static std::unique_ptr<AdvertisementBase> CreateConfiguredAdapter();
};

} // namespace Corvane::Internal::Advertisement
