/*
 * Registers MeshFilter for reflection, with its mesh read and written through the accessor pair.
 */
#include "engine/render/MeshFilter.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"

namespace engine::render {

CLIMB_REFLECT(MeshFilter) {
    type.base<core::Component>().property("mesh", &MeshFilter::mesh, &MeshFilter::setMesh);
}

} // namespace engine::render
