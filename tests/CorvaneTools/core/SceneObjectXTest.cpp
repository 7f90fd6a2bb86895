/*
 * Checks static helpers that extend scene objects, components, transforms, references, timers,
 * cameras, rectangles and contacts. Small components defined here supply the data for the copy,
 * search and destroy tests: one mixes registered, unregistered and refusing members, one only
 * derives from it, and one is not registered at all. Objects come mostly from make(), which places
 * them in the fixture's scene. Tests that destroy something hold a Ref and step a frame, because
 * removal waits for the frame's end. The contact test needs no engine and fills its contact by
 * hand.
 */
#include "CorvaneTools/core/Extensions/SceneObjectX.h"

#include "CorvaneTools/core/Extensions/CameraX.h"
#include "CorvaneTools/core/Extensions/CollisionX.h"
#include "CorvaneTools/core/Extensions/ComponentX.h"
#include "CorvaneTools/core/Extensions/ObjectX.h"
#include "CorvaneTools/core/Extensions/RectTransformX.h"
#include "CorvaneTools/core/Extensions/TimeX.h"
#include "CorvaneTools/core/Extensions/TransformX.h"
#include "engine/reflect/Reflect.h"
#include "engine/support/EngineFixture.h"
#include "engine/time/Time.h"
#include "engine/ui/UiObjects.h"

#include <climits>
#include <gtest/gtest.h>
#include <stdexcept>
#include <string>
#include <vector>

namespace scene_object_x_test {

using namespace CorvaneTools::Core::Extensions;
using engine::core::Component;
using engine::core::SceneObject;
using engine::core::Transform;
using engine::log::ScopedLogCapture;
using engine::log::Severity;
using engine::math::Vector3;
using engine::object::Ref;

// Has a member for each way a copy can go: plain fields, a list, a property whose setter can
// throw, and one value that is not registered.
class Tuner : public Component {
public:
    CLIMB_REFLECTED(Tuner);

    int risky() const { return risky_; }
    // Refuses negative values, so that copying a negative one fails.
    void setRisky(int value) {
        if (value < 0) {
            throw std::invalid_argument("negative");
        }
        risky_ = value;
    }

    float speed = 1.0f;
    std::string label = "none";
    std::vector<int> steps;
    // Missing from the registration below, so a copy keeps its own default of 0.
    int unlisted = 0;
    // Public so that a test can store -1 directly, past the check in setRisky().
    int risky_ = 0;
};

// Adds no data of its own; it serves to tell an exact class match from mere inheritance.
class FineTuner : public Tuner {
public:
    CLIMB_REFLECTED(FineTuner);
};

// Has no CLIMB_REFLECT entry and is not passed to registerTypes, so a field copy finds no
// description of it.
class Unlisted : public Component {};

// The property "risky" stands ahead of "label" and "steps", so the failing-copy test can show that
// fields listed after a throwing setter are still copied.
CLIMB_REFLECT(Tuner) {
    type.base<Component>()
        .field("speed", &Tuner::speed)
        .property("risky", &Tuner::risky, &Tuner::setRisky)
        .field("label", &Tuner::label)
        .field("steps", &Tuner::steps);
}
CLIMB_REFLECT(FineTuner) {
    type.base<Tuner>();
}

class SceneObjectXTest : public engine::testing::EngineFixture {
protected:
    SceneObjectXTest() { engine::reflect::registerTypes<Tuner, FineTuner>(); }

    SceneObject& make(const char* name, Vector3 position = {}, Transform* parent = nullptr) {
        SceneObject& object = world().createSceneObject(name, &scene(), parent);
        object.transform().setPosition(position);
        return object;
    }
};

TEST_F(SceneObjectXTest, GetOrAddComponentAddsOnce) {
    SceneObject& object = make("a");
    Tuner& first = SceneObjectX::GetOrAddComponent<Tuner>(object);
    Tuner& second = SceneObjectX::GetOrAddComponent<Tuner>(object);
    EXPECT_EQ(&first, &second);
    // Equal addresses alone would not rule out a second, unused component, so the components are
    // counted too.
    std::vector<Tuner*> tuners;
    object.getComponents(tuners);
    EXPECT_EQ(tuners.size(), 1u);
}

TEST_F(SceneObjectXTest, CopyComponentCopiesTheRegisteredFields) {
    Tuner& source = make("source").addComponent<Tuner>();
    source.speed = 4.5f;
    source.label = "fast";
    source.steps = {1, 2, 3};
    source.setRisky(7);
    source.unlisted = 9;

    SceneObject& target = make("target");
    // The target has no Tuner yet: the call adds one, fills it from the source and returns the
    // target's own component.
    Tuner* copy = SceneObjectX::CopyComponent(target, source);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(target.getComponent<Tuner>(), copy);
    EXPECT_EQ(copy->speed, 4.5f);
    EXPECT_EQ(copy->label, "fast");
    EXPECT_EQ(copy->steps, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(copy->risky(), 7);
    EXPECT_EQ(copy->unlisted, 0) << "only registered fields are copied";

    source.steps.push_back(4);
    EXPECT_EQ(copy->steps.size(), 3u) << "lists are copied, not shared";
}

TEST_F(SceneObjectXTest, AFailingFieldCopyIsLoggedAndTheRestGoesOn) {
    Tuner& source = make("source").addComponent<Tuner>();
    // Writing the member directly gets -1 into the source; the copy then goes through setRisky()
    // on the target, which throws. The target's value stays 0.
    source.risky_ = -1;
    source.label = "after the failing one";
    Tuner& target = make("target").addComponent<Tuner>();

    ScopedLogCapture log;
    // One failed field does not fail the whole copy: the target is still returned, with a single
    // error logged.
    EXPECT_EQ(ComponentX::CopyFieldsOf(target, source), &target);
    EXPECT_EQ(log.messages(Severity::Error), (std::vector<std::string>{"GetCopyOf error"}));
    EXPECT_EQ(target.label, "after the failing one");
    EXPECT_EQ(target.risky(), 0);
}

TEST_F(SceneObjectXTest, CopyFieldsOfNeedsExactlyTheSameClass) {
    FineTuner& fine = make("fine").addComponent<FineTuner>();
    fine.speed = 8.0f;
    Tuner& plain = make("plain").addComponent<Tuner>();

    // Both arguments are seen as Tuner here, but fine is a FineTuner. The objects' actual classes
    // are compared, so the copy is refused with null and plain.speed keeps its default of 1.
    EXPECT_EQ(ComponentX::CopyFieldsOf<Tuner>(plain, fine), nullptr);
    EXPECT_EQ(plain.speed, 1.0f);
    // CopyComponent passes the same refusal on to its caller as null.
    EXPECT_EQ(SceneObjectX::CopyComponent<Tuner>(make("other"), fine), nullptr);

    FineTuner& fineCopy = make("copy").addComponent<FineTuner>();
    EXPECT_EQ(ComponentX::CopyFieldsOf(fineCopy, fine), &fineCopy);
    EXPECT_EQ(fineCopy.speed, 8.0f) << "inherited fields are copied too";
}

TEST_F(SceneObjectXTest, CopyFieldsOfAnUnregisteredClassSaysSo) {
    Unlisted& a = make("a").addComponent<Unlisted>();
    Unlisted& b = make("b").addComponent<Unlisted>();
    ScopedLogCapture log;
    // The classes match, so the result is the target and not null; the logged error is what tells
    // that no fields were copied.
    EXPECT_EQ(ComponentX::CopyFieldsOf(a, b), &a);
    EXPECT_EQ(log.count(Severity::Error), 1u);
    EXPECT_TRUE(log.contains(Severity::Error, "Unlisted is not registered"));
}

TEST_F(SceneObjectXTest, SetLayerReachesDescendantsOnlyWhenAsked) {
    SceneObject& root = make("root");
    SceneObject& child = make("child", {}, &root.transform());
    SceneObject& grandchild = make("grandchild", {}, &child.transform());

    // Without the third argument only the object itself changes, and the child keeps layer 0.
    SceneObjectX::SetLayer(root, 5);
    EXPECT_EQ(root.layer(), 5);
    EXPECT_EQ(child.layer(), 0);

    // With true the layer goes down the whole chain, not just to direct children.
    SceneObjectX::SetLayer(root, 8, true);
    EXPECT_EQ(root.layer(), 8);
    EXPECT_EQ(child.layer(), 8);
    EXPECT_EQ(grandchild.layer(), 8);
}

TEST_F(SceneObjectXTest, FindsTheClosestActiveComponent) {
    // No Tuner exists yet, so the search returns null.
    EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<Tuner>(Vector3::zero), nullptr);

    Tuner& far = make("far", {10, 0, 0}).addComponent<Tuner>();
    // Both tied objects are 3 away from the origin, and the one created first is expected to win.
    Tuner& tieFirst = make("tie first", {0, 3, 0}).addComponent<Tuner>();
    make("tie second", {0, -3, 0}).addComponent<Tuner>();
    // At distance 1 this would be the closest to the origin, but an inactive object is passed
    // over.
    SceneObject& hidden = make("hidden", {0, 1, 0});
    hidden.addComponent<Tuner>();
    hidden.setActive(false);

    EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<Tuner>(Vector3::zero), &tieFirst);
    // From (9, 0, 0) the far object is 1 away and the tied ones about 9.5, so the answer depends
    // on the given point.
    EXPECT_EQ(SceneObjectX::FindClosestObjectsOfType<Tuner>({9, 0, 0}), &far);
}

TEST_F(SceneObjectXTest, ChildrenHelpersSeeDirectChildrenOnly) {
    SceneObject& container = make("container");
    SceneObject& a = make("a", {}, &container.transform());
    SceneObject& b = make("b", {}, &container.transform());
    // b carries the component itself, while a only has a child that does. The typed helper
    // therefore returns b alone: a descendant's component does not count for a.
    b.addComponent<Tuner>();
    SceneObject& nested = make("nested", {}, &a.transform());
    nested.addComponent<Tuner>();

    EXPECT_EQ(TransformX::GetOnlyChildren(container.transform()),
              (std::vector<Transform*>{&a.transform(), &b.transform()}));
    EXPECT_EQ(TransformX::GetOnlyChildrenOfType<Tuner>(container.transform()),
              (std::vector<Transform*>{&b.transform()}));
}

TEST_F(SceneObjectXTest, SafeDestroyChildrenOfTypeDefersToTheEndOfTheFrame) {
    SceneObject& container = make("container");
    Ref<SceneObject> plain(make("plain", {}, &container.transform()));
    SceneObject& tuned = make("tuned", {}, &container.transform());
    tuned.addComponent<Tuner>();
    Ref<SceneObject> tunedRef(tuned);
    Ref<SceneObject> grandchild(make("grandchild", {}, &tuned.transform()));

    // Only children carrying a Tuner are chosen. The grandchild has none but goes with its parent,
    // and plain stays.
    TransformX::SafeDestroyChildrenOfType<Tuner>(container.transform());
    EXPECT_TRUE(tunedRef) << "still live until the end of the frame";
    frames(1);
    EXPECT_FALSE(tunedRef);
    EXPECT_FALSE(grandchild);
    EXPECT_TRUE(plain);

    // The untyped form takes whatever children are left, here just plain.
    TransformX::SafeDestroyChildren(container.transform());
    frames(1);
    EXPECT_FALSE(plain);
    EXPECT_EQ(container.transform().childCount(), 0);
}

TEST_F(SceneObjectXTest, SafeDestroyReturnsNone) {
    Ref<Tuner> tuner(make("a").addComponent<Tuner>());
    // The returned reference is empty at once, while tuner still points to the live component
    // until the frame ends. A caller can assign the result to its own variable to let go early.
    Ref<Tuner> cleared = ObjectX::SafeDestroy(tuner);
    EXPECT_FALSE(cleared);
    EXPECT_TRUE(tuner);
    frames(1);
    EXPECT_FALSE(tuner);
    EXPECT_FALSE(ObjectX::SafeDestroy(tuner)) << "a dead reference is left alone";
}

TEST_F(SceneObjectXTest, TimersReadTheGameClock) {
    // Moves the clock past half a second, so that the start time now - 0.5 used below is not
    // negative.
    frames(10);
    const float now = static_cast<float>(engine::time::Time::time());
    ASSERT_GT(now, 0.5f);
    // A timer started 0.5 s ago is up for a duration of 0.25 s but not for 0.75 s.
    EXPECT_TRUE(TimeX::IsTimeUp(now - 0.5f, 0.25f));
    EXPECT_FALSE(TimeX::IsTimeUp(now - 0.5f, 0.75f));
    // Progress is elapsed time over duration, held between 0 and 1: 0.5 / 2 = 0.25, 0.5 / 0.25 = 2
    // becomes 1, and a start one second ahead gives -1, which becomes 0.
    EXPECT_NEAR(TimeX::TimeProgression(now - 0.5f, 2.0f), 0.25f, 1e-4f);
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(now - 0.5f, 0.25f), 1.0f);
    EXPECT_FLOAT_EQ(TimeX::TimeProgression(now + 1.0f, 1.0f), 0.0f);
}

TEST_F(SceneObjectXTest, CameraCullingMaskBits) {
    engine::render::Camera& cam = make("camera").addComponent<engine::render::Camera>();
    cam.cullingMask = 0;
    // Showing adds bits to those already set, 0110 and 1000 giving 1110. Hiding clears just the
    // named bits: 1110 without 0011 leaves 1100, and bit 0, which was not set, does no harm.
    CameraX::LayerCullingShow(cam, 0b0110);
    CameraX::LayerCullingShow(cam, 0b1000);
    EXPECT_EQ(cam.cullingMask, 0b1110);
    CameraX::LayerCullingHide(cam, 0b0011);
    EXPECT_EQ(cam.cullingMask, 0b1100);
    EXPECT_TRUE(CameraX::LayerCullingIncludes(cam, 0b0100));
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, 0b0011));

    // The test reads the shared bits as a signed number: a shared bit 31 makes it negative.
    cam.cullingMask = -1;
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, INT_MIN));
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, INT_MIN | 1));
    // With bit 31 no longer in the camera's mask, the shared bits are just 1, which is positive.
    // One shared bit is enough, although two were asked for.
    cam.cullingMask = 1;
    EXPECT_TRUE(CameraX::LayerCullingIncludes(cam, INT_MIN | 1));
}

TEST_F(SceneObjectXTest, CameraCullingByLayerName) {
    // A name stands for a layer index, and the index for a bit: 5 gives 0b100000. "Default" is not
    // named here and works as layer 0, the bit the mask starts with.
    engine_.layerNames().setName(5, "UI");
    engine_.layerNames().setName(31, "Overlay");
    engine::render::Camera& cam = make("camera").addComponent<engine::render::Camera>();
    cam.cullingMask = 0b0001;
    CameraX::LayerCullingShow(cam, "UI");
    EXPECT_EQ(cam.cullingMask, 0b100001);
    EXPECT_TRUE(CameraX::LayerCullingIncludes(cam, "UI"));
    EXPECT_TRUE(CameraX::LayerCullingIncludes(cam, "Default"));
    CameraX::LayerCullingHide(cam, "Default");
    EXPECT_EQ(cam.cullingMask, 0b100000);
    CameraX::LayerCullingShow(cam, "Overlay");
    // Bits 31 and 5 together. The literal is unsigned and the mask a signed int, hence the cast.
    EXPECT_EQ(cam.cullingMask, static_cast<int>(0x80000020u));
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, "Overlay")) << "bit 31 reads as negative";

    // An unknown name touches no bit (not bit 31, as shifting by -1 would) and says so.
    ScopedLogCapture capture;
    // Starting from 0 shows that Show sets no bit, and starting from -1, with every bit set, that
    // Hide clears none.
    cam.cullingMask = 0;
    CameraX::LayerCullingShow(cam, "Nowhere");
    EXPECT_EQ(cam.cullingMask, 0);
    cam.cullingMask = -1;
    CameraX::LayerCullingHide(cam, "Nowhere");
    EXPECT_EQ(cam.cullingMask, -1);
    EXPECT_FALSE(CameraX::LayerCullingIncludes(cam, "Nowhere"));
    // Show, Hide and Includes were each called once with the unknown name, and each logged one
    // entry.
    ASSERT_EQ(capture.entries().size(), 3u);
    EXPECT_EQ(capture.entries()[0].severity, Severity::Error);
    EXPECT_EQ(capture.entries()[0].message, "Unable to find layer Nowhere!");
}

TEST_F(SceneObjectXTest, RectTransformEdgesMoveOneAtATime) {
    engine::ui::RectTransform& parent = engine::ui::createUiObject("parent");
    parent.setSizeDelta({400, 200});
    engine::ui::RectTransform& rt = engine::ui::createUiObject("child", &parent);
    // With the child stretched over its parent, the offsets are the distances between matching
    // edges. Right and top are kept as negative values in offsetMax, so SetRight(30) and
    // SetTop(40) read back as (-30, -40).
    rt.stretchToParent();
    RectTransformX::SetLeft(rt, 10);
    RectTransformX::SetBottom(rt, 20);
    RectTransformX::SetRight(rt, 30);
    RectTransformX::SetTop(rt, 40);
    EXPECT_EQ(rt.offsetMin(), engine::math::Vector2(10, 20));
    EXPECT_EQ(rt.offsetMax(), engine::math::Vector2(-30, -40));
    // Left edge 10 in from the parent's, right edge 30 in: 400 - 40 wide, 200 - 60 high.
    EXPECT_EQ(rt.rect().size(), engine::math::Vector2(360, 140));
    RectTransformX::SetTop(rt, 0);
    EXPECT_EQ(rt.offsetMin(), engine::math::Vector2(10, 20)) << "the other edges stay";
    // Only the height grows, to 200 - 20 - 0 = 180; the width stays 360.
    EXPECT_EQ(rt.rect().size(), engine::math::Vector2(360, 180));
}

TEST(CollisionXTest, AveragesTheContactPoints) {
    engine::physics::Contact contact;
    // Each entry begins with the point's position, followed by its normal. The positions average
    // to (6 / 3, 3 / 3, 0) = (2, 1, 0).
    contact.pointBuffer[0] = {{0, 0, 0}, {0, 1, 0}, 0};
    contact.pointBuffer[1] = {{2, 0, 0}, {1, 0, 0}, 0};
    contact.pointBuffer[2] = {{4, 3, 0}, {0, 1, 0}, 0};
    contact.pointCount = 3;
    EXPECT_EQ(CollisionX::GetAverageCenter(contact), Vector3(2, 1, 0));
    const Vector3 normal = CollisionX::GetAverageNormal(contact);
    EXPECT_NEAR(normal.magnitude(), 1.0f, 1e-6f);
    // The normals add up to (1, 2, 0). The result is scaled to length 1, so the direction is
    // checked by the ratio 2 / 1 and not by the raw sums.
    EXPECT_NEAR(normal.y / normal.x, 2.0f, 1e-5f);

    contact.pointCount = 0; // a contact's end has no points
    // The buffer still holds the three old points, but pointCount decides how many are read. With
    // none, both averages are the zero vector instead of a division by zero.
    EXPECT_EQ(CollisionX::GetAverageCenter(contact), Vector3::zero);
    EXPECT_EQ(CollisionX::GetAverageNormal(contact), Vector3::zero);
}

} // namespace scene_object_x_test
