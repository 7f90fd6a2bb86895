#pragma once

namespace CorvaneTools::Core::DesignPatterns {

// Common base of every event of the event bus. An event is a class; the bus holds one
// instance per class.
class BaseEventBusAction {
public:
    virtual ~BaseEventBusAction() = default;
    BaseEventBusAction(const BaseEventBusAction&) = delete;
    BaseEventBusAction& operator=(const BaseEventBusAction&) = delete;

protected:
    BaseEventBusAction() = default;
};

} // namespace CorvaneTools::Core::DesignPatterns
