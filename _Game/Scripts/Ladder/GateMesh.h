#pragma once

#include "engine/render/Mesh.h"

// The gate's mesh: two horizontal doors closing a rectangular opening in a frame, sliding apart
// along x. A mesh asset of this type builds its geometry when it loads.
class GateMesh : public engine::render::Mesh {
public:
    CLIMB_REFLECTED(GateMesh);

    // Blend shape: both doors slid open (100 = open, 0 = closed).
    static constexpr int kOpenShape = 0;

    // A new gate mesh asset in the current world.
    static GateMesh& create(float width = 2.0f, float depth = 1.2f);

    float width = 2.0f;     // of the opening
    float thickness = 0.1f; // of the doors
    float depth = 1.2f;     // of the opening

    void rebuild() override;

protected:
    void onEnable() override;
};
