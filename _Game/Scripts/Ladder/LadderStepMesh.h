#pragma once

#include "engine/render/Mesh.h"

// The ladder step's mesh: a rung along x with a bracket at each end and 20 spikes folded inside
// the rung. A mesh asset of this type builds its geometry when it loads.
class LadderStepMesh : public engine::render::Mesh {
public:
    CLIMB_REFLECTED(LadderStepMesh);

    // Blend shapes, by index: a downward bend of the rung, a swelling of the rung, and the
    // spikes of a danger step pushed out of the rung.
    static constexpr int kBendShape = 0;
    static constexpr int kSwellShape = 1;
    static constexpr int kSpikesShape = 2;

    // A new step mesh asset in the current world.
    static LadderStepMesh& create(float length = 1.6f, float rungRadius = 0.06f);

    float length = 1.6f;
    float rungDiameter = 0.12f;
    int segments = 12; // around the rung

    void rebuild() override;

protected:
    void onEnable() override;
};
