#include "engine/physics/detail/RowSchedule.h"

#include <algorithm>
#include <cstddef>
#include <gtest/gtest.h>
#include <random>
#include <vector>

namespace engine::testing {
namespace {

using physics::detail::RowSchedule;
constexpr int kNone = RowSchedule::kNoBody;

struct Row {
    int a;
    int b;
};

std::vector<int> schedule(RowSchedule& schedule, const std::vector<Row>& rows, int bodies) {
    schedule.begin();
    for (const Row& row : rows) {
        schedule.add(row.a, row.b);
    }
    schedule.finish(static_cast<std::size_t>(bodies));
    return schedule.positions();
}

bool shareABody(const Row& x, const Row& y) {
    return x.a == y.a || (y.b != kNone && x.a == y.b) ||
           (x.b != kNone && (x.b == y.a || x.b == y.b));
}

// What a sweep in the schedule's order needs: every row once, rows on a common body in the
// order they were added, and runs that cover the order with rows of their own kind.
void expectSoundOrder(const RowSchedule& made, const std::vector<Row>& rows) {
    const std::vector<int>& position = made.positions();
    ASSERT_EQ(position.size(), rows.size());
    std::vector<int> rowAt(rows.size(), -1);
    for (std::size_t i = 0; i < rows.size(); ++i) {
        ASSERT_GE(position[i], 0);
        ASSERT_LT(position[i], static_cast<int>(rows.size()));
        ASSERT_EQ(rowAt[static_cast<std::size_t>(position[i])], -1) << "two rows in one place";
        rowAt[static_cast<std::size_t>(position[i])] = static_cast<int>(i);
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        for (std::size_t j = i + 1; j < rows.size(); ++j) {
            if (shareABody(rows[i], rows[j])) {
                EXPECT_LT(position[i], position[j]) << "rows " << i << " and " << j;
            }
        }
    }
    int covered = 0;
    for (const RowSchedule::Run& run : made.runs()) {
        EXPECT_EQ(run.begin, covered);
        EXPECT_LT(run.begin, run.end);
        for (int at = run.begin; at < run.end; ++at) {
            const Row& row = rows[static_cast<std::size_t>(rowAt[static_cast<std::size_t>(at)])];
            EXPECT_EQ(row.b != kNone, run.twoSided) << "place " << at;
        }
        covered = run.end;
    }
    EXPECT_EQ(covered, static_cast<int>(rows.size()));
}

TEST(RowSchedule, InterleavesTheRowsOfSeparateBodies) {
    // Three boxes on the floor with two points each: the first point of every box, then the
    // second.
    std::vector<Row> rows{{0, kNone}, {0, kNone}, {1, kNone}, {1, kNone}, {2, kNone}, {2, kNone}};
    RowSchedule made;
    EXPECT_EQ(schedule(made, rows, 3), (std::vector<int>{0, 3, 1, 4, 2, 5}));
    expectSoundOrder(made, rows);
    ASSERT_EQ(made.runs().size(), 1u);
}

TEST(RowSchedule, KeepsAChainInItsOrder) {
    // A stack: floor-0, 0-1, 1-2, each touching at two points.
    std::vector<Row> rows{{0, kNone}, {0, kNone}, {1, 0}, {1, 0}, {2, 1}, {2, 1}};
    RowSchedule made;
    EXPECT_EQ(schedule(made, rows, 3), (std::vector<int>{0, 1, 2, 3, 4, 5}));
    expectSoundOrder(made, rows);
    ASSERT_EQ(made.runs().size(), 2u);
    EXPECT_FALSE(made.runs()[0].twoSided);
    EXPECT_TRUE(made.runs()[1].twoSided);
}

TEST(RowSchedule, PutsTheRowsAgainstStaticObjectsFirstInEachWave) {
    // Body 0 on body 1, and body 2 on the floor: one wave of each kind, then the second points.
    std::vector<Row> rows{{0, 1}, {0, 1}, {2, kNone}, {2, kNone}};
    RowSchedule made;
    EXPECT_EQ(schedule(made, rows, 3), (std::vector<int>{1, 3, 0, 2}));
    expectSoundOrder(made, rows);
    EXPECT_EQ(made.runs().size(), 4u);
}

TEST(RowSchedule, RandomGroupsGetASoundOrder) {
    std::mt19937 random(7);
    RowSchedule made; // reused, as the solver reuses it
    for (int trial = 0; trial < 200; ++trial) {
        int bodies = 1 + static_cast<int>(random() % 12);
        std::size_t count = random() % 60;
        std::vector<Row> rows;
        for (std::size_t i = 0; i < count; ++i) {
            int a = static_cast<int>(random() % static_cast<unsigned>(bodies));
            int b = static_cast<int>(random() % static_cast<unsigned>(bodies + 1)) - 1;
            rows.push_back({a, b == a ? kNone : b});
        }
        SCOPED_TRACE(::testing::Message() << "trial " << trial);
        schedule(made, rows, bodies);
        expectSoundOrder(made, rows);
    }
}

} // namespace
} // namespace engine::testing
