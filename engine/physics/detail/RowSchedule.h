#pragma once

#include <cstddef>
#include <vector>

namespace engine::physics::detail {

// The order in which a sweep visits its rows. A Gauss-Seidel sweep is a chain: each row reads the
// velocities the rows before it changed. Two rows on different bodies commute, though, so only the
// order of rows that share a body matters. The schedule keeps that order for every such pair and
// interleaves the rest, which gives the same sweep bit for bit while the processor overlaps
// neighbouring rows instead of waiting on each in turn.
//
// Rows go into waves: a row's wave is one past the last wave of a row on either of its bodies.
// Rows of one wave share no body. The order is wave by wave, each wave with its rows against
// static objects first, and otherwise in the order the rows were added.
class RowSchedule {
public:
    static constexpr int kNoBody = -1;

    // Rows of one kind, next to each other in the order.
    struct Run {
        int begin;
        int end;
        bool twoSided;
    };

    // Room for that many rows and bodies before anything grows.
    void reserve(std::size_t rows, std::size_t bodies);
    // Starts a schedule.
    void begin() { rows_.clear(); }
    // The next row, on body `a` and on body `b` or, against a static object, kNoBody.
    void add(int a, int b) { rows_.push_back({a, b}); }
    // Orders the rows added since begin(), on bodies 0 to bodyCount - 1.
    void finish(std::size_t bodyCount);

    // Where each row goes in the sweep order, and that order cut into runs of rows of one kind,
    // so that a sweep can work each run without asking every row which kind it is.
    const std::vector<int>& positions() const { return positions_; }
    const std::vector<Run>& runs() const { return runs_; }

private:
    struct Bodies {
        int a;
        int b;
    };

    std::vector<Bodies> rows_;
    std::vector<int> nextWave_;  // per body: the first wave a further row on it may take
    std::vector<int> slotOf_;    // per row: twice its wave, plus one for a row on two bodies
    std::vector<int> slotStart_; // per wave and kind: its rows, then where they begin
    std::vector<int> positions_;
    std::vector<Run> runs_;
};

} // namespace engine::physics::detail
