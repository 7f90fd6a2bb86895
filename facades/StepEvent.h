#pragma once

#include <string>
#include <string_view>

namespace CorvaneTools::PomelManager {

class LevelEvent;

// The analytics of one step ("part") of a level: progression events under the level's and
// the step's labels ("Level_0005", "Part_0003") and step-scoped design events. Made and kept
// by its LevelEvent (LevelEvent::GetStep).
class StepEvent {
public:
    StepEvent(LevelEvent& level, int stepIndex);
    StepEvent(const StepEvent&) = delete;
    StepEvent& operator=(const StepEvent&) = delete;

    // Design event "<level>:<step>:<name>" (with the value).
    void CustomEvent(std::string_view name);
    void CustomEvent(std::string_view name, float value);
    // Progression Start with both labels; the step's play time starts now.
    void ProgressionStart();
    // Progression Complete / Fail with both labels, then ProgressionTime().
    void ProgressionComplete();
    void ProgressionFailed();
    // Design event "Time:<level>:<step>": session play time since the step's start.
    void ProgressionTime();
    // Design events "Reset:<level>:<step>" / "Skip:<level>:<step>".
    void Reset();
    void Skip();

    LevelEvent* levelEvent;
    std::string index; // "Part_" + four-digit step index
    float sessionPlaytimeStart = 0.0f;

private:
    std::string levelAndStep() const;
};

} // namespace CorvaneTools::PomelManager
