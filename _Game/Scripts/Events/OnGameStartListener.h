#pragma once

#include "_Game/Scripts/Events/VoidEventListener.h"

#include <string>

// Listener of the game manager's level-start channel; differs from a plain void listener only by
// the colour it shows in the editor's debugging aid.
class OnGameStartListener : public VoidEventListener {
public:
    CLIMB_REFLECTED(OnGameStartListener);

    std::string newColor = "34F541";

    void SetTextColor() override { textColor = newColor; }
};
