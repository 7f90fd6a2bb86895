#pragma once

#include "engine/math/Vector2.h"

namespace engine::math {

// Axis-aligned rectangle: corner (x, y) and size (width, height), with width and height
// expected to be non-negative. Edge membership is half-open: [xMin, xMax) x [yMin, yMax), so
// rectangles that share an edge never both contain a point on it.
struct Rect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    constexpr Rect() = default;
    constexpr Rect(float xValue, float yValue, float widthValue, float heightValue)
        : x(xValue), y(yValue), width(widthValue), height(heightValue) {}
    constexpr Rect(Vector2 position, Vector2 size)
        : x(position.x), y(position.y), width(size.x), height(size.y) {}

    static constexpr Rect minMaxRect(float xMin, float yMin, float xMax, float yMax) {
        return {xMin, yMin, xMax - xMin, yMax - yMin};
    }

    constexpr float xMin() const { return x; }
    constexpr float yMin() const { return y; }
    constexpr float xMax() const { return x + width; }
    constexpr float yMax() const { return y + height; }
    constexpr Vector2 position() const { return {x, y}; }
    constexpr Vector2 min() const { return {x, y}; }
    constexpr Vector2 max() const { return {x + width, y + height}; }
    constexpr Vector2 size() const { return {width, height}; }
    constexpr Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }

    // Edge setters move one edge and keep the opposite edge where it was.
    constexpr void setXMin(float value) {
        width = xMax() - value;
        x = value;
    }
    constexpr void setYMin(float value) {
        height = yMax() - value;
        y = value;
    }
    constexpr void setXMax(float value) { width = value - x; }
    constexpr void setYMax(float value) { height = value - y; }
    constexpr void setMin(Vector2 value) {
        setXMin(value.x);
        setYMin(value.y);
    }
    constexpr void setMax(Vector2 value) {
        setXMax(value.x);
        setYMax(value.y);
    }
    // Moves the rectangle, keeping its size.
    constexpr void setPosition(Vector2 value) {
        x = value.x;
        y = value.y;
    }
    constexpr void setCenter(Vector2 value) {
        x = value.x - width * 0.5f;
        y = value.y - height * 0.5f;
    }
    // Resizes about the (x, y) corner.
    constexpr void setSize(Vector2 value) {
        width = value.x;
        height = value.y;
    }

    constexpr bool contains(Vector2 point) const {
        return point.x >= xMin() && point.x < xMax() && point.y >= yMin() && point.y < yMax();
    }
    // True when the interiors intersect; rectangles that only touch do not overlap.
    constexpr bool overlaps(const Rect& other) const {
        return other.xMax() > xMin() && other.xMin() < xMax() && other.yMax() > yMin() &&
               other.yMin() < yMax();
    }

    constexpr bool operator==(const Rect&) const = default;
};

} // namespace engine::math
