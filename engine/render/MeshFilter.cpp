#include "engine/render/MeshFilter.h"

#include "engine/reflect/Reflect.h"
#include "engine/render/Mesh.h"
#include "engine/render/ReflectBases.h"

namespace engine::render {

CLIMB_REFLECT(MeshFilter) {
    detail::reflectComponentBase(type);
    type.property("mesh", &MeshFilter::mesh, &MeshFilter::setMesh);
}

} // namespace engine::render
