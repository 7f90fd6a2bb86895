#pragma once

namespace CorvaneTools::TouchInput {

// An execution order carried as an attribute value.
class ScriptOrder {
public:
    explicit constexpr ScriptOrder(int _order) : order(_order) {}

    int order;
};

} // namespace CorvaneTools::TouchInput
