#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"

namespace Corvane::PomelSDK {

namespace Advertisement {
class AdvertisementManager;
}
namespace Analytics {
class AnalyticsManager;
}

// The kit's entry component, on its persistent "CorvaneSDK" object. On creation it adds the
// cross-promotion slot and the public advertisement and analytics managers to its object,
// publishes them, and initialises advertisement, then analytics.
class CorvaneSDK : public engine::core::Component {
public:
    CLIMB_REFLECTED(CorvaneSDK);

    static constexpr const char* kObjectName = "CorvaneSDK";

    static engine::object::Ref<CorvaneSDK> Instance() { return instance_; }
    static engine::object::Ref<Advertisement::AdvertisementManager> Advertisement() {
        return advertisement_;
    }
    static engine::object::Ref<Analytics::AnalyticsManager> Analytics() { return analytics_; }

protected:
    void onCreate() override;
    bool receivesFrameSteps() const override { return false; }

private:
    static inline engine::object::Ref<CorvaneSDK> instance_;
    static inline engine::object::Ref<Advertisement::AdvertisementManager> advertisement_;
    static inline engine::object::Ref<Analytics::AnalyticsManager> analytics_;
};

} // namespace Corvane::PomelSDK
