#pragma once

#include "engine/core/Component.h"
#include "engine/object/Ref.h"
#include "engine/reflect/Reflected.h"
#include "engine/render/Bounds.h"

#include <cstdint>
#include <span>
#include <vector>

namespace engine::render {

class Material;
class Mesh;

// Base of everything drawn with a mesh and materials. Material slot i draws sub-mesh i; a
// sub-mesh without a live material is not drawn.
//
// Materials are shared: setSharedMaterial(m) makes the renderer draw the asset m, and edits of
// m reach every renderer drawing it. material(i) is the renderer's own copy: the first call
// copies the slot's shared material into a material only this renderer uses, later calls
// return that same copy, so edits through it change this renderer alone. Assigning a material
// again (setSharedMaterial or setMaterial) goes back to drawing the assigned asset; the next
// material() call refreshes the renderer's copy from it (the copy object is reused, not made
// anew). Own copies are destroyed with the renderer.
class Renderer : public core::Component {
public:
    CLIMB_REFLECTED(Renderer);

    ~Renderer() override;

    // --- materials
    int materialCount() const { return static_cast<int>(slots_.size()); }
    // What slot `index` draws with: the own copy once material() made one, else the assigned
    // asset. Empty when the slot does not exist or holds nothing.
    object::Ref<Material> sharedMaterial(int index = 0) const;
    void setSharedMaterial(object::Ref<Material> material, int index = 0);
    // Same as setSharedMaterial: the renderer never edits an assigned material in place.
    void setMaterial(object::Ref<Material> material, int index = 0) {
        setSharedMaterial(material, index);
    }
    std::vector<object::Ref<Material>> sharedMaterials() const;
    void setSharedMaterials(std::vector<object::Ref<Material>> materials);
    // The renderer's own copy of slot `index` (made on first use; a slot without a material
    // gets a default white one).
    Material& material(int index = 0);
    bool hasOwnMaterial(int index = 0) const;
    // The material slot `index` draws with, or null.
    const Material* drawMaterial(int index) const;

    // --- drawing
    bool castShadows = true;
    bool receiveShadows = true;
    // Orders renderers within a render queue before distance does: lower draws first.
    int sortingOrder = 0;

    // The mesh to draw (for a skinned renderer the unblended source mesh), or null.
    virtual const Mesh* drawMesh() const = 0;
    // Blend-shape weights (0..100 per shape of drawMesh()), empty when not skinned.
    virtual std::span<const float> drawBlendWeights() const { return {}; }
    // Box around what the renderer can draw, in its local space and in the world.
    Bounds localBounds() const;
    Bounds bounds() const;
    // The local box for drawing `mesh` (the drawMesh()).
    virtual Bounds drawBounds(const Mesh& mesh) const;

    // Renderers that are enabled on active scene objects, in no particular order.
    static std::span<Renderer* const> all();

    // Called by RenderScene before reading a renderer; keeps derived data in step.
    virtual void prepareDraw() {}

protected:
    Renderer() = default;
    bool receivesFrameSteps() const override { return false; }
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

private:
    struct Slot {
        object::Ref<Material> shared;
        object::Ref<Material> own; // the renderer's copy, kept for reuse once made
        bool usingOwn = false;
    };
    Slot& slot(int index);
    void addToRegistry();
    void removeFromRegistry();
    void releaseOwn(Slot& slot);

    std::vector<Slot> slots_;
    std::size_t registryIndex_ = kNotListed;
    static constexpr std::size_t kNotListed = static_cast<std::size_t>(-1);
};

} // namespace engine::render
