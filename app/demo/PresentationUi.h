#pragma once

#include "TriggerBurst.h"
#include "_Game/Scripts/Ladder/LadderStepMesh.h"
#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace engine::ui {
class Text;
}

namespace demo {

// The presentation demo's screen: a title label, a panel fading in and out that reports the
// trigger volume, a button firing the particle burst, a slider bending the spiked ladder step
// and a corner badge. Built in code when the scene starts (UI objects need rectangles, which
// scene files do not describe).
class PresentationUi : public engine::core::Component {
public:
    CLIMB_REFLECTED(PresentationUi);
    engine::object::Ref<engine::render::ParticleSystem> burst;
    engine::object::Ref<TriggerBurst> trigger;
    engine::object::Ref<engine::render::SkinnedMeshRenderer> spikes;
    int spikesShape = LadderStepMesh::kSpikesShape;
    float panelFade = 1.5f;

protected:
    void onStart() override;
    void onUpdate() override;

private:
    engine::ui::Text* status_ = nullptr;
    int shownInside_ = -1;
    int shownEntered_ = -1;
};

} // namespace demo
