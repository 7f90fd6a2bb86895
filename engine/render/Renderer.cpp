/*
 * Keeps a renderer's material slots and its place in the list of enabled renderers. A slot holds
 * an assigned material and, after material() is called, a private copy; usingOwn picks which of
 * the two is drawn. Enabling puts the renderer in a list shared by the whole program, disabling or
 * destruction takes it out, and onDestroy() gives up the private copies. Bounds start from the
 * mesh the derived class supplies.
 */
#include "engine/render/Renderer.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/reflect/Reflect.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <stdexcept>

namespace engine::render {

namespace {

std::vector<Renderer*>& registry() {
    static std::vector<Renderer*> renderers;
    return renderers;
}

} // namespace

Renderer::~Renderer() {
    // A renderer deleted without its disable step (a world torn down mid-way) leaves the list.
    removeFromRegistry();
}

object::Ref<Material> Renderer::sharedMaterial(int index) const {
    if (index < 0 || index >= materialCount()) {
        return {};
    }
    const Slot& s = slots_[static_cast<std::size_t>(index)];
    return s.usingOwn ? s.own : s.shared;
}

// Grows the slots on demand: index 2 on a renderer without slots makes three, the first two empty.
// Growing can move the slots, so don't keep the returned reference across another call.
Renderer::Slot& Renderer::slot(int index) {
    if (index < 0) {
        throw std::out_of_range("material slot index is negative");
    }
    if (index >= materialCount()) {
        slots_.resize(static_cast<std::size_t>(index) + 1);
    }
    return slots_[static_cast<std::size_t>(index)];
}

void Renderer::setSharedMaterial(object::Ref<Material> material, int index) {
    Slot& s = slot(index);
    s.shared = material;
    s.usingOwn = false;
}

std::vector<object::Ref<Material>> Renderer::sharedMaterials() const {
    std::vector<object::Ref<Material>> list;
    list.reserve(slots_.size());
    for (int i = 0; i < materialCount(); ++i) {
        list.push_back(sharedMaterial(i));
    }
    return list;
}

void Renderer::setSharedMaterials(std::vector<object::Ref<Material>> materials) {
    // Slots about to be cut off release their copies while they still exist. Going from three
    // materials to one releases slots 1 and 2.
    for (std::size_t i = materials.size(); i < slots_.size(); ++i) {
        releaseOwn(slots_[i]);
    }
    slots_.resize(materials.size());
    for (std::size_t i = 0; i < materials.size(); ++i) {
        slots_[i].shared = materials[i];
        slots_[i].usingOwn = false;
    }
}

Material& Renderer::material(int index) {
    Slot& s = slot(index);
    if (s.usingOwn) {
        if (Material* own = s.own.get()) {
            return *own;
        }
    }
    // Also reached when usingOwn is set but the copy has been destroyed; get() is then null and a
    // new one is made.
    Material* own = s.own.get();
    if (own == nullptr) {
        own = &core::World::current().createDataAsset<Material>();
        own->notifyLoaded();
        s.own = own;
    }
    if (const Material* shared = s.shared.get()) {
        own->copyFrom(*shared);
        own->setName(shared->name() + " (Instance)");
    } else {
        // Copying a default material wipes edits left in a reused copy.
        own->copyFrom(Material{});
        own->setName("Default (Instance)");
    }
    s.usingOwn = true;
    return *own;
}

bool Renderer::hasOwnMaterial(int index) const {
    return index >= 0 && index < materialCount() &&
           slots_[static_cast<std::size_t>(index)].usingOwn &&
           slots_[static_cast<std::size_t>(index)].own.isLive();
}

const Material* Renderer::drawMaterial(int index) const {
    if (index < 0 || index >= materialCount()) {
        return nullptr;
    }
    const Slot& s = slots_[static_cast<std::size_t>(index)];
    // A destroyed copy yields null here, with no fallback to the shared material.
    return s.usingOwn ? s.own.get() : s.shared.get();
}

Bounds Renderer::localBounds() const {
    const Mesh* mesh = drawMesh();
    return mesh ? drawBounds(*mesh) : Bounds{};
}

Bounds Renderer::drawBounds(const Mesh& mesh) const {
    return mesh.bounds();
}

Bounds Renderer::bounds() const {
    return localBounds().transformed(transform().localToWorldMatrix());
}

std::span<Renderer* const> Renderer::all() {
    // The span views the live list, so enabling or disabling a renderer during a walk can
    // invalidate or reorder it.
    return registry();
}

void Renderer::onEnable() {
    addToRegistry();
}

void Renderer::onDisable() {
    removeFromRegistry();
}

void Renderer::addToRegistry() {
    if (registryIndex_ == kNotListed) {
        registryIndex_ = registry().size();
        registry().push_back(this);
    }
}

void Renderer::removeFromRegistry() {
    if (registryIndex_ == kNotListed) {
        return;
    }
    std::vector<Renderer*>& list = registry();
    // The last entry fills the gap, so no search is needed. With A, B, C listed, removing A moves
    // C to 0 and updates its index. If this renderer is last, its own index is rewritten here, so
    // kNotListed must be stored afterwards.
    list[registryIndex_] = list.back();
    list[registryIndex_]->registryIndex_ = registryIndex_;
    list.pop_back();
    registryIndex_ = kNotListed;
}

void Renderer::releaseOwn(Slot& s) {
    if (Material* own = s.own.get()) {
        if (core::World* world = core::World::currentOrNull()) {
            world->destroy(*own);
        }
    }
    s.own.reset();
    s.usingOwn = false;
}

void Renderer::onDestroy() {
    for (Slot& s : slots_) {
        releaseOwn(s);
    }
}

CLIMB_REFLECT(Renderer) {
    type.base<core::Component>()
        .property("materials", &Renderer::sharedMaterials, &Renderer::setSharedMaterials)
        .field("castShadows", &Renderer::castShadows)
        .field("receiveShadows", &Renderer::receiveShadows)
        .field("sortingOrder", &Renderer::sortingOrder);
}

} // namespace engine::render
