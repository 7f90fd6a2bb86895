#pragma once

#include "engine/math/CurveKey.h"

#include <initializer_list>
#include <span>
#include <vector>

namespace engine::math {

// Keyframed float curve, as authored in an editor (animation channels, easing profiles,
// difficulty ramps).
//
// Between neighbouring keys the curve is a cubic Hermite spline using the left key's
// outTangent and the right key's inTangent, both scaled by the segment length. If either of
// those tangents is infinite the segment is a step that holds the left key's value. Before the
// first key and after the last key the curve holds the end values. A single key gives a
// constant, an empty curve evaluates to 0. Keys are always sorted by time with unique times.
class Curve {
public:
    Curve() = default;
    Curve(std::initializer_list<CurveKey> keys);
    explicit Curve(std::span<const CurveKey> keys);

    // Straight line from (t0, v0) to (t1, v1).
    static Curve linear(float t0, float v0, float t1, float v1);
    // S-shaped ease from (t0, v0) to (t1, v1): flat at both ends.
    static Curve easeInOut(float t0, float v0, float t1, float v1);
    // Constant value v over [t0, t1].
    static Curve constant(float t0, float t1, float v);

    // Value at `time`. Does not allocate.
    float evaluate(float time) const;

    // Inserts a key keeping the keys sorted; replaces a key at exactly the same time.
    // Returns the key's index.
    int addKey(const CurveKey& key);
    // Key with flat (zero) tangents.
    int addKey(float time, float value) { return addKey(CurveKey{time, value, 0.0f, 0.0f}); }
    // Replaces key `index` (its time may change; it is re-sorted). Returns its new index.
    int moveKey(int index, const CurveKey& key);
    void removeKey(int index);
    void clear() { keys_.clear(); }

    std::span<const CurveKey> keys() const { return keys_; }
    int keyCount() const { return static_cast<int>(keys_.size()); }
    const CurveKey& key(int index) const { return keys_[static_cast<std::size_t>(index)]; }

    // Time of the first / last key (0 for an empty curve).
    float startTime() const;
    float endTime() const;
    // endTime() - startTime().
    float length() const { return endTime() - startTime(); }

    // Sets both tangents of key `index` to the slope between its neighbours (one-sided at the
    // ends), giving a smooth, Catmull-Rom-like curve through it.
    void smoothTangents(int index);

    bool operator==(const Curve&) const = default;

private:
    std::vector<CurveKey> keys_;
};

} // namespace engine::math
