#pragma once

#include "facades/LevelEvent.h"

#include <map>
#include <string_view>

namespace CorvaneTools::PomelManager {

// The toolkit's own analytics facade: design events and level / step objects that report
// straight to the analytics service (services::analytics::AnalyticsService), not through the
// publisher kit. Static; main thread only.
//
//   LevelEvent& level = Analytics::GetLevel(5);
//   level.ProgressionStart();                     // Start:Level_0005
//   level.GetStep(3).ProgressionFailed();         // Fail:Level_0005:Part_0003, then its time
class Analytics {
public:
    // Design event with that name (and value).
    static void CustomEvent(std::string_view eventName);
    static void CustomEvent(std::string_view eventName, float eventValue);

    // The registered level object of `index`, or a new one made with `id`. A later call with
    // another id returns the first object unchanged.
    static LevelEvent& GetLevel(int index, std::string_view id = {});

    // Every level object made so far, by level index; they live for the whole run.
    static inline std::map<int, LevelEvent> levelEvents;
};

} // namespace CorvaneTools::PomelManager
