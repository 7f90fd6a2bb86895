#pragma once

namespace engine::object {
class Object;
}
class CheckPoint;
class LadderStep;

// The payload's name in the registered names of the generic channel and listener classes
// ("BaseEvent<float>", "BaseEventListener<CheckPoint>").
template <class T>
struct EventPayloadName;

template <>
struct EventPayloadName<engine::object::Object*> {
    static constexpr const char* kName = "object";
};
template <>
struct EventPayloadName<bool> {
    static constexpr const char* kName = "bool";
};
template <>
struct EventPayloadName<int> {
    static constexpr const char* kName = "int";
};
template <>
struct EventPayloadName<float> {
    static constexpr const char* kName = "float";
};
template <>
struct EventPayloadName<CheckPoint*> {
    static constexpr const char* kName = "CheckPoint";
};
template <>
struct EventPayloadName<LadderStep*> {
    static constexpr const char* kName = "LadderStep";
};
