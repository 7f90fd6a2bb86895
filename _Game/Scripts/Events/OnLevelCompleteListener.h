#pragma once

#include "_Game/Scripts/Events/VoidEventListener.h"

#include <string>

// Listener of the game manager's level-complete channel; differs from a plain void listener only by
// the colour it shows in the editor's debugging aid.
class OnLevelCompleteListener : public VoidEventListener {
public:
    CLIMB_REFLECTED(OnLevelCompleteListener);

    std::string newColor = "FFA400";

    void SetTextColor() override { textColor = newColor; }
};
