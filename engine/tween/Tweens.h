#pragma once

#include "engine/core/Transform.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/object/Object.h"
#include "engine/tween/TweenBuilder.h"
#include "engine/tween/TweenManager.h"

namespace engine::tween {

enum class Axis { X, Y, Z };

// The running engine's tween manager, and shortcuts that tween common properties of scene
// objects. Every shortcut targets the object it animates: its tweens die with it and
// killTweensOf(object) stops them.
class Tweens {
public:
    static TweenManager& manager();
    static TweenManager* install(TweenManager* manager);

    static TargetId targetOf(const object::Object& object) { return object.id().packed(); }
    // True while the object a target id names still exists.
    static bool isTargetLive(TargetId target);

    // For a scene object, also the tweens of its components (the shortcuts target those).
    static std::size_t killTweensOf(const object::Object& object, bool complete = false);

    // World position.
    static TweenBuilder<math::Vector3> move(core::Transform& transform, math::Vector3 end,
                                            float duration);
    // One axis of the world position.
    static TweenBuilder<float> moveAxis(core::Transform& transform, Axis axis, float end,
                                        float duration);
    static TweenBuilder<math::Vector3> moveLocal(core::Transform& transform, math::Vector3 end,
                                                 float duration);
    static TweenBuilder<math::Vector3> scale(core::Transform& transform, math::Vector3 end,
                                             float duration);

    // Alpha of anything with color()/setColor() (text labels, images).
    template <class Graphic>
    requires requires(Graphic& g) { g.setColor(g.color()); }
    static TweenBuilder<float> fade(Graphic& graphic, float end, float duration) {
        Graphic* g = &graphic;
        return manager()
            .to<float>([g] { return g->color().a; },
                       [g](float a) {
                           math::Color c = g->color();
                           c.a = a;
                           g->setColor(c);
                       },
                       end, duration)
            .target(targetOf(graphic));
    }
    // Alpha of anything with alpha()/setAlpha() (canvas groups).
    template <class Group>
    requires requires(Group& g) { g.setAlpha(g.alpha()); }
    static TweenBuilder<float> fade(Group& group, float end, float duration) {
        Group* g = &group;
        return manager()
            .to<float>([g] { return g->alpha(); }, [g](float a) { g->setAlpha(a); }, end, duration)
            .target(targetOf(group));
    }
};

} // namespace engine::tween
