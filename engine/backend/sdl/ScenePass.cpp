/*
 * Draws one camera's scene with GL: opaque meshes first, then blended meshes and particles in
 * their given order. Each frame, draw() sets the fixed state and clears, then plan() turns the
 * draw items into batches, each a stretch of one shared instance buffer or of one particle quad
 * buffer, and uploads both. After that beginMeshes() sets the frame's uniforms and the batches are
 * issued. Blend, depth mask, culling, program, texture and vertex array are shadowed in members to
 * skip repeated GL calls, so those members must be reset wherever GL state changes behind them.
 */
#include "engine/backend/sdl/ScenePass.h"

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <fmt/core.h>
#include <functional>
#include <string>

namespace engine::backend::sdl {

namespace {

// The instance matrices fill consecutive locations, one per column: aModel takes 4 to 7 and
// aNormalMatrix 8 to 10. drawMeshes() points at them by the same numbers, so both have to change
// together.
constexpr const char* kMeshVertex = R"(#version 300 es
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
// Per instance (GpuMeshCache::kFirstInstanceLocation on).
layout(location = 4) in mat4 aModel;
layout(location = 8) in mat3 aNormalMatrix;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
out vec3 vWorld;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vNormal = aNormalMatrix * aNormal;
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * world;
}
)";

// Compiled once per variant: TEXTURED, LIT and FOG are 0 or 1 (see meshVariant).
constexpr const char* kMeshFragment = R"(
precision mediump float;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
in vec3 vWorld;
uniform vec4 uColor;
uniform sampler2D uTexture;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uCameraPosition;
uniform vec2 uFog; // start, end
uniform vec3 uFogColor;
out vec4 fragColor;
void main() {
    vec4 c = uColor * vColor;
#if TEXTURED
    c *= texture(uTexture, vUv);
#endif
#if LIT
    float diffuse = max(dot(normalize(vNormal), uToLight), 0.0);
    c.rgb *= uAmbient + uLightColor * diffuse;
#endif
#if FOG
    float d = length(vWorld - uCameraPosition);
    float f = clamp((uFog.y - d) / max(uFog.y - uFog.x, 0.0001), 0.0, 1.0);
    c.rgb = mix(uFogColor, c.rgb, f);
#endif
    fragColor = c;
}
)";

// With uSoft on, the quad becomes a round blob: r is 0 at its centre and 1 at the middle of an
// edge, and alpha fades from full at 0.4 to nothing at 1. The corners, where r is about 1.41, are
// fully transparent.
constexpr const char* kParticleFragment = R"(#version 300 es
precision mediump float;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform float uSoft;
out vec4 fragColor;
void main() {
    vec4 c = vColor * texture(uTexture, vUv);
    if (uSoft > 0.5) {
        float r = length(vUv * 2.0 - 1.0);
        c.a *= 1.0 - smoothstep(0.4, 1.0, r);
    }
    fragColor = c;
}
)";

// Floats per particle vertex: position, uv, colour.
constexpr int kParticleFloats = static_cast<int>(ColorVertexBuffers::kStride / sizeof(float));

// drawMeshes() sets exactly seven attribute pointers per batch; a different count in the cache
// would leave enabled arrays without a pointer or set pointers nobody enabled.
static_assert(GpuMeshCache::kInstanceLocations == 7, "aModel and aNormalMatrix take 4 + 3");

// Inverse transpose of the upper 3x3 of a column-major matrix: normals stay perpendicular
// under non-uniform scale.
std::array<float, 9> normalMatrix(const math::Matrix4x4& m) {
    // Names are row then column, so a01 is a[4] in the column-major array. For a scale of (2, 1,
    // 1) the determinant is 2 and the diagonal comes out as 0.5, 1, 1: normals shrink along the
    // stretched axis.
    const float* a = m.data();
    float a00 = a[0], a01 = a[4], a02 = a[8];
    float a10 = a[1], a11 = a[5], a12 = a[9];
    float a20 = a[2], a21 = a[6], a22 = a[10];
    float c00 = a11 * a22 - a12 * a21;
    float c01 = a12 * a20 - a10 * a22;
    float c02 = a10 * a21 - a11 * a20;
    float det = a00 * c00 + a01 * c01 + a02 * c02;
    // A matrix flattened to almost no volume has no inverse; the result is then all zeros instead
    // of infinities or NaNs.
    float inv = std::abs(det) > 1e-12f ? 1.0f / det : 0.0f;
    // Cofactor matrix / det is the inverse transpose; stored column-major.
    float c10 = a02 * a21 - a01 * a22;
    float c11 = a00 * a22 - a02 * a20;
    float c12 = a01 * a20 - a00 * a21;
    float c20 = a01 * a12 - a02 * a11;
    float c21 = a02 * a10 - a00 * a12;
    float c22 = a00 * a11 - a01 * a10;
    return {c00 * inv, c10 * inv, c20 * inv, c01 * inv, c11 * inv,
            c21 * inv, c02 * inv, c12 * inv, c22 * inv};
}

// Decodes the bits that meshVariant() packs: bit 0 is TEXTURED, bit 1 FOG, bit 2 LIT. The #version
// line has to come first in a GLSL ES 3.00 shader, so it is added here ahead of the defines. The
// body is passed as an argument, not as part of the format string, because fmt would read its
// braces as placeholders.
std::string meshFragmentSource(int variant) {
    return fmt::format("#version 300 es\n#define TEXTURED {}\n#define FOG {}\n#define LIT {}\n{}",
                       variant & 1, (variant >> 1) & 1, (variant >> 2) & 1, kMeshFragment);
}

} // namespace

// Compiles every variant up front, so a GL context must be current here and no shader is built in
// the middle of a frame.
ScenePass::ScenePass(GpuMeshCache& meshes, TextureCache& textures)
    : meshes_(meshes), textures_(textures),
      particleProgram_(ColorVertexBuffers::kVertexShader, kParticleFragment) {
    for (int v = 0; v < kMeshVariants; ++v) {
        auto& program = meshPrograms_[static_cast<std::size_t>(v)];
        program = std::make_unique<GlProgram>(kMeshVertex, meshFragmentSource(v).c_str());
        GLuint p = program->id();
        // The values are matched to the fields of MeshUniforms by position, so the order matters.
        // A uniform that a variant does not use, such as uFog without FOG, gets location -1, which
        // the glUniform calls silently ignore; beginMeshes() can therefore set all of them without
        // asking.
        meshUniforms_[static_cast<std::size_t>(v)] = {glGetUniformLocation(p, "uViewProjection"),
                                                      glGetUniformLocation(p, "uColor"),
                                                      glGetUniformLocation(p, "uToLight"),
                                                      glGetUniformLocation(p, "uLightColor"),
                                                      glGetUniformLocation(p, "uAmbient"),
                                                      glGetUniformLocation(p, "uCameraPosition"),
                                                      glGetUniformLocation(p, "uFog"),
                                                      glGetUniformLocation(p, "uFogColor"),
                                                      glGetUniformLocation(p, "uTexture")};
    }
    GLuint q = particleProgram_.id();
    particle_ = {glGetUniformLocation(q, "uMatrix"), glGetUniformLocation(q, "uTexture"),
                 glGetUniformLocation(q, "uSoft")};
}

// Touches GL only on a change, which holds as long as blending in this pass is switched only
// through here after draw() has set the starting state.
void ScenePass::setBlend(Blend blend) {
    if (blend == blend_) {
        return;
    }
    if (blend == Blend::None) {
        glDisable(GL_BLEND);
    } else {
        glEnable(GL_BLEND);
        if (blend == Blend::Alpha) {
            // Alpha uses GL_ONE for the source so that coverage accumulates properly in the
            // target: 0.5 drawn over 0 leaves 0.5, where GL_SRC_ALPHA would leave 0.25.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE,
                                GL_ONE_MINUS_SRC_ALPHA);
        } else {
            // Adds the colour scaled by its alpha and keeps the target's alpha as it was, so glow
            // does not make the target more opaque.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
        }
    }
    blend_ = blend;
}

void ScenePass::setDepthWrite(bool write) {
    if (write != depthWrite_) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite_ = write;
    }
}

void ScenePass::setCulling(bool cull) {
    if (cull != cull_) {
        cull ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
        cull_ = cull;
    }
}

void ScenePass::bindTexture(GLuint texture) {
    if (texture != texture_) {
        glBindTexture(GL_TEXTURE_2D, texture);
        texture_ = texture;
    }
}

// Index into meshPrograms_ and meshUniforms_: textured and lit without fog is 1 + 4 = 5. It reads
// fog_, so beginMeshes() must have run for this scene.
int ScenePass::meshVariant(bool textured, bool lit) const {
    return (textured ? 1 : 0) | (fog_ ? 2 : 0) | (lit ? 4 : 0);
}

void ScenePass::beginMeshes(const render::RenderScene& scene) {
    const render::FrameLighting& light = scene.lighting();
    fog_ = light.fog;
    // The shader wants the direction towards the light, hence the minus. Without a directional
    // light both this vector and the radiance are zero, which leaves only the ambient term in lit
    // variants.
    math::Vector3 toLight = light.hasDirectional ? -light.direction : math::Vector3{};
    math::Color radiance =
        light.hasDirectional ? light.color * light.intensity : math::Color{0, 0, 0, 1};
    math::Vector3 eye = scene.cameraPosition();
    // The frame's values go to every variant this pass can use.
    for (int v = 0; v < kMeshVariants; ++v) {
        // Fog is the same for the whole scene, so half of the variants cannot be chosen and are
        // skipped: with fog on, only 2, 3, 6 and 7 are filled in.
        if (((v >> 1) & 1) != (fog_ ? 1 : 0)) {
            continue;
        }
        const MeshUniforms& u = meshUniforms_[static_cast<std::size_t>(v)];
        glUseProgram(meshPrograms_[static_cast<std::size_t>(v)]->id());
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, scene.viewProjection().data());
        glUniform3f(u.toLight, toLight.x, toLight.y, toLight.z);
        glUniform3f(u.lightColor, radiance.r, radiance.g, radiance.b);
        glUniform3f(u.ambient, light.ambient.r, light.ambient.g, light.ambient.b);
        glUniform3f(u.cameraPosition, eye.x, eye.y, eye.z);
        glUniform2f(u.fog, light.fogStart, light.fogEnd);
        glUniform3f(u.fogColor, light.fogColor.r, light.fogColor.g, light.fogColor.b);
        // Samplers take a texture unit, not a texture name; unit 0 is the one draw() makes active
        // for bindTexture().
        glUniform1i(u.texture, 0);
    }
    // The loop leaves its last variant in use, so the tracker is cleared to make the first draw
    // select its program itself.
    program_ = 0;
}

// A renderer whose weights are all zero uses the shared mesh and can be instanced with plain ones.
// A bent one gets a copy keyed by its renderer, so it does not share a draw with other renderers.
// Batches keep the address of the result, so the cache entry has to live until the draws are
// issued.
const GpuMesh& ScenePass::gpuMesh(const render::DrawItem& item, std::uint64_t frame) {
    bool bent = std::any_of(item.blendWeights.begin(), item.blendWeights.end(),
                            [](float w) { return w != 0.0f; });
    return bent ? meshes_.blended(item.renderer, *item.mesh, item.blendWeights, frame)
                : meshes_.mesh(*item.mesh, frame);
}

// Appends to the shared instance list. Callers must add a batch's instances one after another,
// since a batch knows only its first instance and a count.
void ScenePass::addInstance(const render::DrawItem& item) {
    Instance& instance = instances_.emplace_back();
    const float* model = item.localToWorld.data();
    std::copy(model, model + 16, instance.model.begin());
    instance.normal = normalMatrix(item.localToWorld);
}

// Opaque items of one render queue and sorting order: each group sharing a mesh, sub-mesh and
// material is one draw, the groups in the order of their nearest members, each group's
// instances front to back.
void ScenePass::planOpaqueSection(std::span<const render::DrawItem> items, std::uint64_t frame) {
    keys_.clear();
    for (std::size_t i = 0; i < items.size(); ++i) {
        const render::DrawItem& item = items[i];
        if (item.mesh != nullptr && item.material != nullptr) {
            // The index within the section doubles as the distance rank, because the items arrive
            // nearest first.
            keys_.push_back({&gpuMesh(item, frame), item.subMesh, item.material,
                             static_cast<std::uint32_t>(i)});
        }
    }
    auto sameGroup = [](const GroupKey& a, const GroupKey& b) {
        return a.gpu == b.gpu && a.subMesh == b.subMesh && a.material == b.material;
    };
    // Brings equal mesh, sub-mesh and material together, with the nearest item leading each run.
    // The order between different groups is arbitrary here and is put right by the second sort.
    std::sort(keys_.begin(), keys_.end(), [](const GroupKey& a, const GroupKey& b) {
        if (a.gpu != b.gpu) {
            return a.gpu->vao < b.gpu->vao;
        }
        if (a.subMesh != b.subMesh) {
            return a.subMesh < b.subMesh;
        }
        if (a.material != b.material) {
            // std::less gives a total order even for pointers to unrelated objects, which a plain
            // < does not promise.
            return std::less<>{}(a.material, b.material);
        }
        return a.index < b.index;
    });
    // Example: items B, A, B from near to far may sort to keys A1, B0, B2, giving groups {0, 1}
    // and {1, 2}. The sort below puts B first because its nearest index is 0, so the instances end
    // up as B0, B2, A1.
    groups_.clear();
    for (std::size_t k = 0; k < keys_.size(); ++k) {
        if (k == 0 || !sameGroup(keys_[k - 1], keys_[k])) {
            groups_.push_back({static_cast<std::uint32_t>(k), 0});
        }
        ++groups_.back().count;
    }
    // A group's first key is its nearest member.
    std::sort(groups_.begin(), groups_.end(), [this](const Group& a, const Group& b) {
        return keys_[a.firstKey].index < keys_[b.firstKey].index;
    });
    for (const Group& group : groups_) {
        const GroupKey& first = keys_[group.firstKey];
        // The start must be read before the loop adds the group's instances. The batch points at
        // the nearest item, from which drawMeshes() takes the colour, material and sub-mesh for
        // the whole group; the pointer goes into the scene's own list, which must stay unchanged
        // until drawn.
        opaqueBatches_.push_back({&items[first.index], first.gpu,
                                  static_cast<std::uint32_t>(instances_.size()), group.count});
        for (std::uint32_t k = group.firstKey; k < group.firstKey + group.count; ++k) {
            addInstance(items[keys_[k].index]);
        }
    }
}

// Holds what decides how particles are drawn, so that planTransparent() can compare two items by
// it and drawParticles() can set state from it. Without a texture the white one stands in, and
// `textured` stays false so that the soft round shape is used.
ScenePass::ParticleLook ScenePass::particleLook(const render::DrawItem& item) {
    ParticleLook look;
    look.additive = item.material != nullptr &&
                    item.material->shader() == render::ShaderKind::ParticlesAdditive;
    look.textured = item.material != nullptr && item.material->hasTexture();
    look.texture = look.textured ? textures_.get(item.material->texture()) : textures_.white();
    return look;
}

void ScenePass::addParticles(const render::DrawItem& item, const math::Vector3& right,
                             const math::Vector3& up) {
    math::Color tint = item.material != nullptr ? item.color : math::Color::white;
    for (const render::Particle& p : item.particles) {
        math::Vector3 centre = item.localToWorld.multiplyPoint(p.position);
        // Half the size each way along the camera's axes makes the quad face the camera: size 2
        // reaches 1 unit to each side. The item's matrix moves the centre but does not scale the
        // quad.
        math::Vector3 r = right * (p.size * 0.5f);
        math::Vector3 u = up * (p.size * 0.5f);
        math::Color c{p.color.r * tint.r, p.color.g * tint.g, p.color.b * tint.b,
                      p.color.a * tint.a};
        // Corners go bottom left, top left, top right, bottom right; the uvs here and the index
        // pattern in uploadPlan() rely on that order.
        const math::Vector3 corners[4] = {centre - r - u, centre - r + u, centre + r + u,
                                          centre + r - u};
        const float uvs[4][2] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        for (int k = 0; k < 4; ++k) {
            const float v[kParticleFloats] = {
                corners[k].x, corners[k].y, corners[k].z, uvs[k][0], uvs[k][1], c.r, c.g, c.b, c.a};
            particleVertices_.insert(particleVertices_.end(), std::begin(v), std::end(v));
        }
    }
    // Counts quads over all systems of the frame; a new batch takes its start from this before its
    // own particles are added.
    particleQuads_ += static_cast<std::uint32_t>(item.particles.size());
}

// Blended items in their back-to-front order: an item joins the draw before it when that draws
// the same mesh, sub-mesh and material (or, for particles, looks the same).
void ScenePass::planTransparent(const render::RenderScene& scene, std::uint64_t frame) {
    const float* view = scene.view().data();
    // The camera's right and up axes in world space: the first two rows of the view matrix.
    math::Vector3 right{view[0], view[4], view[8]};
    math::Vector3 up{view[1], view[5], view[9]};
    for (const render::DrawItem& item : scene.transparent()) {
        // Looked up afresh for each item because push_back may move the vector's storage. Only the
        // last batch may grow, since joining an earlier one would break the back-to-front order:
        // A, A, B, A becomes three draws.
        Batch* last = transparentBatches_.empty() ? nullptr : &transparentBatches_.back();
        if (item.particleSystem != nullptr) {
            // An empty system adds no batch, so it does not split two systems around it that look
            // the same.
            if (item.particles.empty()) {
                continue;
            }
            auto quads = static_cast<std::uint32_t>(item.particles.size());
            // A null gpu marks a particle batch; draw() tells the two kinds apart by it.
            if (last != nullptr && last->gpu == nullptr &&
                particleLook(*last->item) == particleLook(item)) {
                last->count += quads;
            } else {
                transparentBatches_.push_back({&item, nullptr, particleQuads_, quads});
            }
            addParticles(item, right, up);
        } else if (item.mesh != nullptr && item.material != nullptr) {
            const GpuMesh& gpu = gpuMesh(item, frame);
            // Comparing addresses is enough, as the cache holds one entry per mesh or bent copy.
            // After a particle batch the pointer is null, so this fails and a new batch starts.
            if (last != nullptr && last->gpu == &gpu && last->item->subMesh == item.subMesh &&
                last->item->material == item.material) {
                ++last->count;
            } else {
                transparentBatches_.push_back(
                    {&item, &gpu, static_cast<std::uint32_t>(instances_.size()), 1});
            }
            addInstance(item);
        }
    }
}

// Rebuilds all batches for the frame. Opaque and blended meshes share one instance list, so the
// upload comes last, once both have been gathered.
void ScenePass::plan(const render::RenderScene& scene, std::uint64_t frame) {
    opaqueBatches_.clear();
    transparentBatches_.clear();
    instances_.clear();
    particleVertices_.clear();
    particleQuads_ = 0;
    std::span<const render::DrawItem> opaque = scene.opaque();
    // Cuts the opaque list into runs of equal render queue and sorting order. Grouping stays
    // inside a run, so instancing cannot move an item past one of another queue or order. Items
    // that belong together must already be adjacent in the list.
    for (std::size_t begin = 0; begin < opaque.size();) {
        std::size_t end = begin + 1;
        while (end < opaque.size() && opaque[end].renderQueue == opaque[begin].renderQueue &&
               opaque[end].sortingOrder == opaque[begin].sortingOrder) {
            ++end;
        }
        planOpaqueSection(opaque.subspan(begin, end - begin), frame);
        begin = end;
    }
    planTransparent(scene, frame);
    uploadPlan();
}

void ScenePass::uploadPlan() {
    // A still scene draws the same instances frame after frame: the buffer keeps them.
    std::size_t bytes = instances_.size() * sizeof(Instance);
    // Compares with the copy kept from the last upload. The check for zero bytes keeps possibly
    // null data pointers of empty vectors away from memcmp.
    bool same = instances_.size() == sentInstances_.size() &&
                (bytes == 0 || std::memcmp(instances_.data(), sentInstances_.data(), bytes) == 0);
    if (!same) {
        if (bytes > 0) {
            instanceBuffer_.upload(instances_.data(), bytes);
            uploadedBytes_ += bytes;
        }
        sentInstances_.assign(instances_.begin(), instances_.end());
    }
    // The index pattern is the same for any particles, so it is rebuilt only when more quads are
    // needed than ever before. At least doubling keeps that rare: with room for 100 and a need for
    // 150, it grows to 200 quads, or 1200 indices.
    if (particleQuads_ > quadIboCapacity_) {
        std::uint32_t capacity = std::max(particleQuads_, quadIboCapacity_ * 2);
        std::vector<std::uint32_t> indices(static_cast<std::size_t>(capacity) * 6);
        for (std::uint32_t q = 0; q < capacity; ++q) {
            const std::uint32_t base = q * 4;
            // Two triangles sharing the diagonal from corner 0 to corner 2; quad 1 gets 4, 5, 6
            // and 4, 6, 7.
            const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
            std::copy(std::begin(quad), std::end(quad), &indices[q * 6]);
        }
        particleBuffers_.uploadIndices(indices.data(), indices.size());
        uploadedBytes_ += indices.size() * sizeof(std::uint32_t);
        quadIboCapacity_ = capacity;
    }
    if (particleQuads_ > 0) {
        particleBuffers_.uploadVertices(particleVertices_.data(),
                                        particleVertices_.size() * sizeof(float));
        uploadedBytes_ += particleVertices_.size() * sizeof(float);
    }
    // Uploads changed the bound vertex array.
    vao_ = 0;
}

// Issues one batch as a single instanced draw. Needs uploadPlan() to have filled the instance
// buffer and beginMeshes() to have set the frame's uniforms.
void ScenePass::drawMeshes(const Batch& batch) {
    const render::DrawItem& item = *batch.item;
    if (batch.gpu->vao != vao_) {
        glBindVertexArray(batch.gpu->vao);
        vao_ = batch.gpu->vao;
    }
    // The vertex array's instance attributes read this batch's stretch of the instance buffer.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_.id());
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    // OpenGL ES 3.0 has no draw call with a base instance, so the batch's start is put into the
    // attribute offsets instead. glVertexAttribPointer stores them, with the buffer bound at that
    // moment, in the current vertex array; that is why both bindings come first and the pointers
    // are set for every batch.
    const std::size_t base = batch.first * sizeof(Instance);
    // One pointer per matrix column: column 2 goes to location 6 and starts 32 bytes into the
    // model matrix.
    for (GLuint c = 0; c < 4; ++c) {
        glVertexAttribPointer(GpuMeshCache::kFirstInstanceLocation + c, 4, GL_FLOAT, GL_FALSE,
                              stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, model) +
                                                            c * 4 * sizeof(float)));
    }
    for (GLuint c = 0; c < 3; ++c) {
        glVertexAttribPointer(GpuMeshCache::kFirstInstanceLocation + 4 + c, 3, GL_FLOAT, GL_FALSE,
                              stride,
                              reinterpret_cast<const void*>(base + offsetof(Instance, normal) +
                                                            c * 3 * sizeof(float)));
    }
    render::ShaderKind kind = item.material->shader();
    bool lit = kind == render::ShaderKind::Lit || kind == render::ShaderKind::Transparent;
    bool textured = item.material->hasTexture();
    int variant = meshVariant(textured, lit);
    GLuint program = meshPrograms_[static_cast<std::size_t>(variant)]->id();
    if (program != program_) {
        glUseProgram(program);
        program_ = program;
    }
    // Untextured variants do not sample, so the bound texture is left alone for a later draw that
    // may want it.
    if (textured) {
        bindTexture(textures_.get(item.material->texture()));
    }
    const MeshUniforms& u = meshUniforms_[static_cast<std::size_t>(variant)];
    // Uniform values belong to a program and stay from its previous draw, so the colour is set for
    // each batch even when the program is unchanged.
    glUniform4f(u.color, item.color.r, item.color.g, item.color.b, item.color.a);
    const render::SubMesh& sub = item.mesh->subMeshes()[static_cast<std::size_t>(item.subMesh)];
    // indexStart counts indices while GL wants a byte offset, hence the multiplication by the
    // index size.
    glDrawElementsInstanced(GL_TRIANGLES, static_cast<GLsizei>(sub.indexCount), GL_UNSIGNED_INT,
                            reinterpret_cast<const void*>(sub.indexStart * sizeof(std::uint32_t)),
                            static_cast<GLsizei>(batch.count));
    ++drawCalls_;
}

void ScenePass::drawParticles(const Batch& batch) {
    if (program_ != particleProgram_.id()) {
        glUseProgram(particleProgram_.id());
        program_ = particleProgram_.id();
    }
    if (vao_ != particleBuffers_.vertexArray()) {
        glBindVertexArray(particleBuffers_.vertexArray());
        vao_ = particleBuffers_.vertexArray();
    }
    ParticleLook look = particleLook(*batch.item);
    setBlend(look.additive ? Blend::Additive : Blend::Alpha);
    bindTexture(look.texture);
    glUniform1f(particle_.soft, look.textured ? 0.0f : 1.0f);
    // Each quad has six indices: a batch with first 3 and count 2 draws 12 indices from byte 72,
    // which address vertices 12 to 19.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.count * 6), GL_UNSIGNED_INT,
                   reinterpret_cast<const void*>(static_cast<std::size_t>(batch.first) * 6 *
                                                 sizeof(std::uint32_t)));
    ++drawCalls_;
}

// Draws the whole scene into the bound framebuffer, within the scene's pixel rectangle. The order
// of the steps matters: state, clear, plan, uniforms, opaque, blended, and last the state left for
// whoever draws next.
void ScenePass::draw(const render::RenderScene& scene, std::uint64_t frame) {
    drawCalls_ = 0;
    math::Rect rect = scene.pixelRect();
    auto x = static_cast<GLint>(std::lround(rect.x));
    auto y = static_cast<GLint>(std::lround(rect.y));
    auto w = static_cast<GLsizei>(std::lround(rect.width));
    auto h = static_cast<GLsizei>(std::lround(rect.height));
    glViewport(x, y, w, h);
    // Fixed state of the pass; the trackers below start from it.
    glEnable(GL_DEPTH_TEST);
    // Equal depth passes, so a surface drawn again at exactly the same depth still shows.
    glDepthFunc(GL_LEQUAL);
    // Must come before the clear, since glClear leaves depth untouched while the depth mask is
    // off.
    glDepthMask(GL_TRUE);
    depthWrite_ = true;
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the engine winds front faces clockwise
    cull_ = true;
    glDisable(GL_BLEND);
    blend_ = Blend::None;
    glActiveTexture(GL_TEXTURE0);
    // Zero here means unknown: nothing is unbound, but the first real texture or vertex array
    // differs from it and so gets bound.
    texture_ = 0;
    vao_ = 0;

    if (scene.clearMode() != render::CameraClearMode::Nothing) {
        // glClear ignores the viewport but obeys the scissor, so this keeps the clear inside the
        // rectangle and spares what is drawn around it.
        glEnable(GL_SCISSOR_TEST);
        glScissor(x, y, w, h);
        // Any clear mode other than Nothing and SolidColor resets only depth and keeps the colours
        // already there.
        GLbitfield bits = GL_DEPTH_BUFFER_BIT;
        if (scene.clearMode() == render::CameraClearMode::SolidColor) {
            math::Color c = scene.clearColor();
            glClearColor(c.r, c.g, c.b, c.a);
            bits |= GL_COLOR_BUFFER_BIT;
        }
        glClear(bits);
        glDisable(GL_SCISSOR_TEST);
    }

    plan(scene, frame);
    // glUniform calls act on the program in use, so it is selected first. This goes around
    // program_, which beginMeshes() resets straight after.
    glUseProgram(particleProgram_.id());
    glUniformMatrix4fv(particle_.viewProjection, 1, GL_FALSE, scene.viewProjection().data());
    glUniform1i(particle_.texture, 0);
    beginMeshes(scene);

    for (const Batch& batch : opaqueBatches_) {
        drawMeshes(batch);
    }
    // Blended items are still tested against opaque depth but do not write their own, so
    // overlapping ones do not cut holes in each other.
    setDepthWrite(false);
    for (const Batch& batch : transparentBatches_) {
        if (batch.gpu == nullptr) {
            // Particle quads are drawn whichever way they wind; a following mesh batch turns
            // culling on again.
            setCulling(false);
            drawParticles(batch);
        } else {
            setCulling(true);
            setBlend(batch.item->material->shader() == render::ShaderKind::ParticlesAdditive
                         ? Blend::Additive
                         : Blend::Alpha);
            drawMeshes(batch);
        }
    }
    setDepthWrite(true);
    setBlend(Blend::None);
    setCulling(true);
    // Unbinding keeps a later index buffer binding from being recorded in the vertex array of the
    // last batch.
    glBindVertexArray(0);
}

} // namespace engine::backend::sdl
