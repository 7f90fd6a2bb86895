/*
 * Checks the transform hierarchy: how poses combine through parents, what reparenting keeps, how
 * siblings are ordered and how the matrices undo each other. Each test makes named objects in the
 * fixture's scene and links them through their transforms. Expected positions are worked out by
 * hand and compared with a small tolerance.
 */
#include "../support/EngineFixture.h"

#include <gtest/gtest.h>

using namespace engine::core;
using namespace engine::object;
using engine::math::Quaternion;
using engine::math::Vector3;
using engine::testing::EngineFixture;

namespace {

// The tolerance is absolute and applies to each component, since a 90 degree turn in floats rarely
// gives exact zeros and ones.
void expectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-4f);
    EXPECT_NEAR(actual.y, expected.y, 1e-4f);
    EXPECT_NEAR(actual.z, expected.z, 1e-4f);
}

class TransformTest : public EngineFixture {
protected:
    Transform& make(const char* name) { return SceneObject::create(name).transform(); }
};

TEST_F(TransformTest, WorldPoseComposesThroughParents) {
    Transform& parent = make("parent");
    Transform& child = make("child");
    // With false the child keeps its local pose. It is attached before the parent moves, so its
    // world pose has to follow the later changes.
    child.setParent(&parent, false);
    parent.setPosition({1, 2, 3});
    parent.setRotation(Quaternion::euler(0, 90, 0));
    parent.setLocalScale({2, 2, 2});
    child.setLocalPosition({0, 0, 1});
    // Forward of a parent turned 90 degrees about y is +x; scaled by 2.
    expectNear(child.position(), {3, 2, 3});
    expectNear(child.inverseTransformPoint(child.position()), {0, 0, 0});
    // The way back: {3, 2, 3} minus the position {1, 2, 3} is {2, 0, 0}, turning back gives {0, 0,
    // 2}, and dividing by the scale gives {0, 0, 1}.
    expectNear(parent.inverseTransformPoint({3, 2, 3}), {0, 0, 1});
    expectNear(child.forward(), {1, 0, 0});
    expectNear(child.lossyScale(), {2, 2, 2});
    // A direction is only rotated and keeps its length, while a vector is scaled too and comes out
    // as {2, 0, 0}. Neither adds the parent's position.
    expectNear(parent.transformDirection({0, 0, 1}), {1, 0, 0});
    expectNear(parent.transformVector({0, 0, 1}), {2, 0, 0});
}

TEST_F(TransformTest, ReparentingKeepsWorldPoseOrLocalPoseOnRequest) {
    Transform& parent = make("parent");
    parent.setPosition({10, 0, 0});
    // The parent is both moved and turned, so keeping the world pose and keeping the local pose
    // give different results.
    parent.setRotation(Quaternion::euler(0, 0, 90));
    for (bool keepWorld : {true, false}) {
        Transform& child = make("child");
        child.setPosition({1, 1, 1});
        child.setParent(&parent, keepWorld);
        if (keepWorld) {
            expectNear(child.position(), {1, 1, 1});
        } else {
            expectNear(child.localPosition(), {1, 1, 1});
        }
        child.setParent(nullptr, true);
        EXPECT_EQ(child.parent(), nullptr);
    }
}

TEST_F(TransformTest, RefusesCyclesAndKeepsChildOrder) {
    Transform& root = make("root");
    Transform& a = make("a");
    Transform& b = make("b");
    Transform& c = make("c");
    for (Transform* t : {&a, &b, &c}) {
        t->setParent(&root);
    }
    // The root is already the parent of a, so this would close a loop; the call returns false.
    EXPECT_FALSE(root.setParent(&a));
    EXPECT_EQ(b.siblingIndex(), 1);
    c.setAsFirstSibling();
    EXPECT_EQ(&root.child(0), &c);
    EXPECT_EQ(&root.child(1), &a);
    a.setAsLastSibling();
    EXPECT_EQ(&root.child(2), &a);
    // An index past the end means the last place. The order goes from a, b, c to c, a, b, then c,
    // b, a, and here back to c, a, b.
    b.setSiblingIndex(99);
    EXPECT_EQ(b.siblingIndex(), 2);
    Transform& grand = make("grand");
    grand.setParent(&b);
    EXPECT_EQ(root.find("b/grand"), &grand);
    EXPECT_EQ(root.find("b/none"), nullptr);
    EXPECT_TRUE(grand.isChildOf(root));
    EXPECT_EQ(&grand.root(), &root);
}

TEST_F(TransformTest, RootsOfSceneHaveSiblingOrderToo) {
    Transform& a = make("a");
    Transform& b = make("b");
    EXPECT_EQ(a.siblingIndex(), 0);
    // Without a parent, the sibling order is the order of the scene's root objects.
    b.setAsFirstSibling();
    EXPECT_EQ(scene().rootObjects().front(), &b.sceneObject());
}

TEST_F(TransformTest, MatricesInvertEachOther) {
    Transform& t = make("t");
    t.setPosition({1, -2, 5});
    t.setRotation(Quaternion::euler(30, 40, 50));
    // Unequal scales together with a rotation matter here: an inverse that undid the steps in the
    // wrong order would not return p.
    t.setLocalScale({1, 2, 3});
    Vector3 p{0.5f, 0.25f, -4};
    expectNear(t.worldToLocalMatrix().multiplyPoint3x4(t.localToWorldMatrix().multiplyPoint3x4(p)),
               p);
}

} // namespace
