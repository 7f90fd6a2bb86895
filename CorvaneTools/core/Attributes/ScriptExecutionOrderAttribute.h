#pragma once

namespace CorvaneTools::Core::Attributes {

// A component class's fixed execution order (lower runs its creation and per-frame steps
// earlier; classes without one run at 0). A class states it through its order constant:
//     static constexpr int kExecutionOrder = ScriptExecutionOrderAttribute(-1000).ExecutionOrder;
struct ScriptExecutionOrderAttribute {
    constexpr explicit ScriptExecutionOrderAttribute(int executionOrder)
        : ExecutionOrder(executionOrder) {}

    int ExecutionOrder;
};

} // namespace CorvaneTools::Core::Attributes
