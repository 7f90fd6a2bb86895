/*
 * Checks a component that copies its own scene object and keeps copies given back in a pool for
 * reuse. The fixture builds a list with one source row, whose class counts the clone and unclone
 * hooks and exposes the link to its source and its pool size. The tests take rows through cloning,
 * giving back and reuse, then through the irregular paths: giving back the source, giving back
 * twice, copying a copy, destroying the source and cloning an object with a plain transform.
 */
#include "CorvaneTools/core/DesignPatterns/Prototype.h"

#include "engine/reflect/Reflect.h"
#include "engine/support/EngineFixture.h"
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace corvane_prototype_tests {

using CorvaneTools::Core::DesignPatterns::Prototype;
using engine::core::SceneObject;
using engine::math::Vector2;
using engine::math::Vector3;
using engine::object::Ref;
using engine::ui::RectTransform;

// A list row: counts its hooks and carries one editor-set field.
class Row : public Prototype<Row> {
public:
    CLIMB_REFLECTED(Row);

    std::string label;
    int cloned = 0;
    int uncloned = 0;

    // source() is the row this one was copied from directly, which for a copy of a copy is not the
    // original; pooled() counts the copies waiting in this row's own pool.
    Row* source() { return clonedFrom.get(); }
    std::size_t pooled() const { return poolClones.size(); }

protected:
    void OnClone() override { ++cloned; }
    void OnUnclone() override { ++uncloned; }
};
CLIMB_REFLECT(Row) {
    type.base<Prototype<Row>>().field("label", &Row::label);
}

namespace {

class PrototypeTest : public engine::testing::EngineFixture {
protected:
    PrototypeTest() {
        engine::reflect::registerTypes<RectTransform, Row>();
        SceneObject& list =
            world().createSceneObject("List", nullptr, nullptr, std::make_unique<RectTransform>());
        list_ = &list.transform();
        SceneObject& row =
            world().createSceneObject("Row", nullptr, list_, std::make_unique<RectTransform>());
        auto& rect = static_cast<RectTransform&>(row.transform());
        // The layout that the placement test reads back from a copy: anchored along the list's top
        // edge, 20 narrower than the list and 48 high.
        rect.setAnchors(Vector2(0.0f, 1.0f), Vector2(1.0f, 1.0f));
        rect.setPivot(Vector2(0.5f, 1.0f));
        rect.setSizeDelta(Vector2(-20.0f, 48.0f));
        rect.setLocalScale(Vector3(1.0f, 2.0f, 1.0f));
        source_ = &row.addComponent<Row>();
        source_->label = "Title";
        // After this frame the source has hidden itself, so each test starts from an inactive
        // source.
        frames(1);
    }

    // Counts the source as well, so three copies make 4 rows.
    int rowsUnderList() const { return list_->childCount(); }

    engine::core::Transform* list_;
    Row* source_;
};

TEST_F(PrototypeTest, SourceHidesItselfBeforeTheFirstFrame) {
    EXPECT_TRUE(source_->IsOriginal());
    EXPECT_EQ(&source_->Original(), source_);
    EXPECT_FALSE(source_->sceneObject().activeSelf());
}

TEST_F(PrototypeTest, CloneIsPlacedLikeItsSourceUnderTheSameParent) {
    Row& clone = source_->Clone();
    EXPECT_NE(&clone, source_);
    EXPECT_EQ(clone.source(), source_);
    EXPECT_FALSE(clone.IsOriginal());
    EXPECT_EQ(&clone.Original(), source_);
    EXPECT_EQ(clone.transform().parent(), list_);
    EXPECT_EQ(clone.label, "Title");
    EXPECT_EQ(clone.cloned, 1);
    // The source is inactive by now, so a copy has to be switched on and not take over that state.
    EXPECT_TRUE(clone.sceneObject().activeInHierarchy());

    const auto* rect = RectTransform::of(clone.transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(rect->anchorMin(), Vector2(0.0f, 1.0f));
    EXPECT_EQ(rect->anchorMax(), Vector2(1.0f, 1.0f));
    EXPECT_EQ(rect->pivot(), Vector2(0.5f, 1.0f));
    EXPECT_EQ(rect->sizeDelta(), Vector2(-20.0f, 48.0f));
    EXPECT_EQ(rect->localScale(), Vector3(1.0f, 2.0f, 1.0f));

    // A copy is not a source: it stays shown past its first frame.
    frames(2);
    EXPECT_TRUE(clone.sceneObject().activeSelf());
}

TEST_F(PrototypeTest, GivenBackCopiesAreReusedLastFirst) {
    Row& a = source_->Clone();
    Row& b = source_->Clone();
    Row& c = source_->Clone();
    const int rows = rowsUnderList();
    for (Row* given : {&a, &b, &c}) {
        given->Unclone();
        EXPECT_FALSE(given->sceneObject().activeSelf());
        EXPECT_EQ(given->uncloned, 1);
    }
    EXPECT_EQ(source_->pooled(), 3u);

    // The pool works as a stack: a, b and c went in, so c, b and a come out.
    EXPECT_EQ(&source_->Clone(), &c);
    EXPECT_EQ(&source_->Clone(), &b);
    EXPECT_EQ(&source_->Clone(), &a);
    EXPECT_EQ(rowsUnderList(), rows) << "no new object while copies were given back";
    for (Row* reused : {&a, &b, &c}) {
        // The hook runs for a new copy and again on reuse, and a reused row keeps its counter: 1 +
        // 1 = 2.
        EXPECT_EQ(reused->cloned, 2);
        EXPECT_TRUE(reused->sceneObject().activeSelf());
    }
    EXPECT_NE(&source_->Clone(), &a) << "pool empty again: a new copy";
    EXPECT_EQ(rowsUnderList(), rows + 1);
}

TEST_F(PrototypeTest, UncloneDoesNothingForTheSourceOrTwiceForACopy) {
    // The source is no copy, so it neither runs the hook nor enters its own pool.
    source_->Unclone();
    EXPECT_EQ(source_->uncloned, 0);
    EXPECT_EQ(source_->pooled(), 0u);

    Row& copy = source_->Clone();
    copy.Unclone();
    // Pooling the same row twice would let two later Clone() calls hand out one object.
    copy.Unclone();
    EXPECT_EQ(copy.uncloned, 1);
    EXPECT_EQ(source_->pooled(), 1u);
}

TEST_F(PrototypeTest, CopiesOfCopiesLeadBackToTheSource) {
    Row& first = source_->Clone();
    Row& second = first.Clone();
    // The chain is second, first, source_: source() gives the next link, Original() the end.
    EXPECT_EQ(second.source(), &first);
    EXPECT_EQ(&second.Original(), source_);

    // Given back, it goes to the source's pool.
    second.Unclone();
    EXPECT_EQ(source_->pooled(), 1u);
    EXPECT_EQ(first.pooled(), 0u);
}

TEST_F(PrototypeTest, DestroyingTheSourceTakesItsPooledCopiesAlong) {
    // One copy stays in use and one is given back, so a single destruction shows both outcomes.
    Row& shown = source_->Clone();
    Row& given = source_->Clone();
    given.Unclone();
    // A Ref turns false once its object is destroyed, so it can still be tested after the frame,
    // when a plain reference might dangle.
    Ref<Row> shownRef(shown);
    Ref<Row> givenRef(given);
    world().destroy(source_->sceneObject());
    frames(1);
    EXPECT_FALSE(givenRef);
    EXPECT_TRUE(shownRef);
    EXPECT_TRUE(shownRef->IsOriginal()) << "its source is gone";
}

TEST_F(PrototypeTest, PlainTransformCannotBeCloned) {
    // Created without the RectTransform that the fixture's rows are given, so Clone() refuses with
    // an exception.
    SceneObject& plain = SceneObject::create("Plain");
    Row& row = plain.addComponent<Row>();
    EXPECT_THROW(row.Clone(), std::logic_error);
}

} // namespace
} // namespace corvane_prototype_tests
