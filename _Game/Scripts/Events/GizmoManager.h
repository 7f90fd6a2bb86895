#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/object/Ref.h"

#include <map>
#include <string>

// What remains at run time of the editor's channel debugging aid: it records where listeners
// sit, by listener name. Nothing in the game fills or reads the map, and nothing is drawn.
class GizmoManager : public engine::core::Component {
public:
    CLIMB_REFLECTED(GizmoManager);

    static inline engine::object::Ref<GizmoManager> instance;
    // Listener name -> its transform; names are unique keys (the first entry for a name stays).
    static inline std::map<std::string, engine::object::Ref<engine::core::Transform>>
        eventTransforms;

    void AddEventTransform(engine::core::Transform& t, const std::string& name);

protected:
    bool receivesFrameSteps() const override { return false; }
    void onCreate() override;
    void onDestroy() override;
};
