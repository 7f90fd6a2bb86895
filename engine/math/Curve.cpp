/*
 * Keeps the keys in a vector sorted by time and evaluates the curve by binary search followed by
 * cubic interpolation. The constructors and factories insert through addKey, which is what
 * establishes the order and the unique times that evaluate and smoothTangents rely on.
 */
#include "engine/math/Curve.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine::math {

namespace {

bool earlier(const CurveKey& key, float time) {
    return key.time < time;
}

float hermite(const CurveKey& a, const CurveKey& b, float time) {
    const float span = b.time - a.time;
    // An infinite tangent has to be caught before the blend, where it would produce infinity or
    // NaN.
    if (std::isinf(a.outTangent) || std::isinf(b.inTangent) || span <= 0.0f) {
        return a.value;
    }
    const float s = (time - a.time) / span;
    const float s2 = s * s;
    const float s3 = s2 * s;
    const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
    const float h10 = s3 - 2.0f * s2 + s;
    const float h01 = -2.0f * s3 + 3.0f * s2;
    const float h11 = s3 - s2;
    // Tangents are per time unit while s runs from 0 to 1, hence the factor span. From (0, 0) to
    // (2, 10) with flat tangents, time 0.5 gives s = 0.25, h01 = 0.15625 and a value of 1.5625.
    return h00 * a.value + h10 * a.outTangent * span + h01 * b.value + h11 * b.inTangent * span;
}

} // namespace

Curve::Curve(std::initializer_list<CurveKey> keys) : Curve(std::span(keys.begin(), keys.size())) {}

// Input may be unsorted; of several keys with the same time, the last one wins.
Curve::Curve(std::span<const CurveKey> keys) {
    keys_.reserve(keys.size());
    for (const CurveKey& key : keys) {
        addKey(key);
    }
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
    // With t0 == t1 the second key replaces the first, leaving a single key with value v1.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return Curve{{t0, v0, slope, slope}, {t1, v1, slope, slope}};
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
    return Curve{{t0, v0, 0.0f, 0.0f}, {t1, v1, 0.0f, 0.0f}};
}

Curve Curve::constant(float t0, float t1, float v) {
    return Curve{{t0, v, 0.0f, 0.0f}, {t1, v, 0.0f, 0.0f}};
}

float Curve::evaluate(float time) const {
    if (keys_.empty()) {
        return 0.0f;
    }
    // The negated comparison also sends NaN to the first key.
    if (!(time > keys_.front().time)) {
        return keys_.front().value;
    }
    if (time >= keys_.back().time) {
        return keys_.back().value;
    }
    // First key at or after `time`; it has a predecessor because time > front().time.
    const auto next = std::lower_bound(keys_.begin(), keys_.end(), time, earlier);
    // An exact hit must return the key's own value: after a step segment, hermite would still give
    // the left key's value here.
    if (next->time == time) {
        return next->value;
    }
    return hermite(*(next - 1), *next, time);
}

int Curve::addKey(const CurveKey& key) {
    const auto at = std::lower_bound(keys_.begin(), keys_.end(), key.time, earlier);
    if (at != keys_.end() && at->time == key.time) {
        *at = key;
        return static_cast<int>(at - keys_.begin());
    }
    // Taken before the insert, which may reallocate and invalidate the iterator.
    const auto index = at - keys_.begin();
    keys_.insert(at, key);
    return static_cast<int>(index);
}

// Landing on another key's time replaces that key, so the count drops by one: with keys at 0, 1
// and 2, moving index 0 to time 2 leaves two keys and returns 1.
int Curve::moveKey(int index, const CurveKey& key) {
    removeKey(index);
    return addKey(key);
}

void Curve::removeKey(int index) {
    assert(index >= 0 && index < keyCount());
    keys_.erase(keys_.begin() + index);
}

float Curve::startTime() const {
    return keys_.empty() ? 0.0f : keys_.front().time;
}

float Curve::endTime() const {
    return keys_.empty() ? 0.0f : keys_.back().time;
}

void Curve::smoothTangents(int index) {
    assert(index >= 0 && index < keyCount());
    if (keys_.size() < 2) {
        keys_[0].inTangent = keys_[0].outTangent = 0.0f;
        return;
    }
    const auto i = static_cast<std::size_t>(index);
    // At either end the key stands in for its missing neighbour. Keys (0, 0), (1, 5), (3, 6) give
    // slopes 5, 2 and 0.5. The divisor can't be zero, since times are unique and before and after
    // differ. The slope is not updated when neighbours change later.
    const CurveKey& before = keys_[i == 0 ? 0 : i - 1];
    const CurveKey& after = keys_[std::min(i + 1, keys_.size() - 1)];
    const float slope = (after.value - before.value) / (after.time - before.time);
    keys_[i].inTangent = slope;
    keys_[i].outTangent = slope;
}

} // namespace engine::math
