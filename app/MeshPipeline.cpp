/*
 * Draws a frame's mesh instances with one instanced call per mesh and level of detail that has
 * any. The constructor uploads every mesh once; each frame then only sends per-instance floats.
 * Draw stores the frame's view scale, makes an opaque and a blended pass, and has each list sorted
 * by level into shared scratch arrays, which are packed, uploaded and drawn before the next list
 * reuses them. The float layout written by the packing, the attribute pointers and the shader's
 * inputs must change together.
 */
#include "app/MeshPipeline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace app {
namespace {

// 16 + 12 + 4 = 32 floats, which is eight vec4 attributes at locations 2 to 9; the world matrix
// alone takes 2 to 5.
constexpr int FloatsPerInstance = 32; // world matrix, normal matrix (3 columns of 4), colour

// The wrapped term is 1 for a normal facing the light, 0.1 for one at right angles and 0 for one
// facing away, so shading fades past the edge instead of stopping there. With uLit at 0 the final
// mix returns the instance's colour untouched.
constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aWorld;
layout(location = 6) in vec4 aNormal0;
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProjection;
uniform vec3 uTowardsLight;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
uniform float uLit;
out vec4 vColour;
void main() {
    gl_Position = uViewProjection * (aWorld * vec4(aPosition, 1.0));
    vec3 n = normalize(mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal);
    float facing = dot(n, uTowardsLight);
    // Soft shading: a sky-to-ground ambient plus a slightly wrapped diffuse term.
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float wrapped = max(facing, 0.0) * 0.8 + max(facing * 0.5 + 0.5, 0.0) * 0.2;
    // Lit per vertex: on these low-poly shapes it looks the same as per pixel, and the software renderer's
    // cost is in its pixels.
    vec3 lit = aColour.rgb * (ambient + uLightColour * wrapped);
    vColour = vec4(mix(aColour.rgb, min(lit, vec3(1.0)), uLit), aColour.a);
}
)";

constexpr const char* FragmentSource = R"(#version 330 core
in vec4 vColour;
out vec4 fragColour;
void main() {
    fragColour = vColour;
}
)";

// Chooses the pass: an instance goes to the opaque one or the blended one, never both. The
// threshold just under 1 lets an alpha that is off by a rounding error still count as opaque.
bool IsOpaque(const MeshInstance& instance) {
    return instance.Colour.a >= 0.999f;
}

// The length of a column's upper three elements is the scale the matrix applies along that local
// axis.
float ColumnLength(const engine::Matrix4x4& m, int column) {
    return std::sqrt(m(0, column) * m(0, column) + m(1, column) * m(1, column) + m(2, column) * m(2, column));
}

} // namespace

MeshPipeline::MeshPipeline() : _program(BuildProgram("mesh", VertexSource, FragmentSource)) {
    _viewProjection = UniformLocation(_program, "uViewProjection");
    _towardsLight = UniformLocation(_program, "uTowardsLight");
    _lightColour = UniformLocation(_program, "uLightColour");
    _skyAmbient = UniformLocation(_program, "uSkyAmbient");
    _groundAmbient = UniformLocation(_program, "uGroundAmbient");
    _lit = UniformLocation(_program, "uLit");
    // Kinds without detail levels fill only their level 0 slot; their other slots stay empty,
    // which is fine because LevelOf returns 0 for them.
    for (std::size_t k = 0; k < engine::PrimitiveMeshCount; ++k)
        for (std::size_t level = 0; level < DetailLevels; ++level)
            if (level == 0 || HasDetailLevels(engine::PrimitiveMesh(k)))
                Upload(_meshes[MeshIndex(k, level)], BuildPrimitiveMesh(engine::PrimitiveMesh(k), level));
    Upload(_meshes[SpriteMesh], BuildQuadMesh());
}

void MeshPipeline::Upload(GpuMesh& mesh, const MeshData& data) {
    mesh.Array = MakeVertexArray();
    mesh.Vertices = MakeBuffer();
    mesh.Indices = MakeBuffer();
    mesh.Instances = MakeBuffer();
    mesh.IndexCount = GLsizei(data.Indices.size());

    glBindVertexArray(mesh.Array.Name());
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Vertices.Name());
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.Vertices.size() * sizeof(MeshVertex)), data.Vertices.data(),
                 GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, Normal)));
    // Unlike the array buffer binding, the index buffer binding is stored in the vertex array, so
    // this must happen while that array is bound.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices.Name());
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.Indices.size() * sizeof(std::uint32_t)),
                 data.Indices.data(), GL_STATIC_DRAW);

    // The pointers below refer to the instance buffer while it is still without storage;
    // DrawPacked allocates it on first use under the same name.
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Instances.Name());
    constexpr GLsizei stride = FloatsPerInstance * sizeof(float);
    for (GLuint i = 0; i < 8; ++i) {
        glEnableVertexAttribArray(2 + i);
        glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<void*>(std::size_t(i) * 4 * sizeof(float)));
        // A divisor of 1 advances the attribute once per instance rather than once per vertex.
        glVertexAttribDivisor(2 + i, 1);
    }
    glBindVertexArray(0);
}

void MeshPipeline::Draw(const MeshBatches& batches, const engine::Matrix4x4& viewProjection,
                        const Lighting& lighting, float focalLength, int targetHeight, DrawCounts& counts) {
    // LevelOf reads these frame values, so they are set before any list is drawn. With a focal
    // length of 2 and a height of 1280, one unit at depth 1 covers 2 * 1280 * 0.5 = 1280 pixels.
    _frameViewProjection = viewProjection;
    // One world unit at depth 1, in pixels.
    _pixelsPerUnit = focalLength * float(targetHeight) * 0.5f;
    _tolerance = DetailTolerance(targetHeight);
    glUseProgram(_program.Name());
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.Data());
    // The shader uses the dot product with this vector as a cosine, which needs unit length.
    const engine::Vector3 l = lighting.TowardsLight.Normalized();
    glUniform3f(_towardsLight, l.x, l.y, l.z);
    glUniform3f(_lightColour, lighting.LightColour.r, lighting.LightColour.g, lighting.LightColour.b);
    glUniform3f(_skyAmbient, lighting.SkyAmbient.r, lighting.SkyAmbient.g, lighting.SkyAmbient.b);
    glUniform3f(_groundAmbient, lighting.GroundAmbient.r, lighting.GroundAmbient.g, lighting.GroundAmbient.b);

    glEnable(GL_DEPTH_TEST);
    glFrontFace(GL_CW); // the view flips z, so outward-wound triangles arrive clockwise
    glCullFace(GL_BACK);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Opaque first, then the translucent ones over them without writing depth.
    for (bool blended : {false, true}) {
        if (blended) {
            glEnable(GL_BLEND);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        // Set again in each pass because the sprites at the end of the previous one turned culling
        // off.
        glEnable(GL_CULL_FACE);
        glUniform1f(_lit, 1);
        for (std::size_t k = 0; k < engine::PrimitiveMeshCount; ++k)
            DrawList(k, batches.ByKind[k], blended, counts);
        glDisable(GL_CULL_FACE); // sprites show from both sides
        glUniform1f(_lit, 0);
        DrawList(SpriteMesh, batches.Sprites, blended, counts);
    }
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glBindVertexArray(0);
}

std::size_t MeshPipeline::LevelOf(std::size_t kind, const engine::Matrix4x4& world) const {
    if (!HasDetailLevels(engine::PrimitiveMesh(kind)))
        return 0;
    // A focal length of 0 ends here, at the last level, which is the finest.
    if (_pixelsPerUnit <= 0)
        return DetailLevels - 1;
    // The depth of the object's origin (clip w) and the radius of its round cross-section (the mesh's
    // radius 0.5 scaled by the longest of its axes around y; a sphere's by all three).
    const engine::Matrix4x4& vp = _frameViewProjection;
    const float depth = vp(3, 0) * world(0, 3) + vp(3, 1) * world(1, 3) + vp(3, 2) * world(2, 3) + vp(3, 3);
    float scale = std::max(ColumnLength(world, 0), ColumnLength(world, 2));
    if (engine::PrimitiveMesh(kind) == engine::PrimitiveMesh::Sphere)
        scale = std::max(scale, ColumnLength(world, 1));
    // An origin at or behind the eye would give a huge or negative size in the division below,
    // though part of the object may still be in view, so it gets the finest level.
    if (depth <= 1e-3f)
        return DetailLevels - 1;
    // The first argument is the radius in pixels: a scale of 2 with 1280 pixels per unit at depth
    // 10 gives 0.5 * 2 * 1280 / 10 = 128.
    return DetailLevelFor(0.5f * scale * _pixelsPerUnit / depth, _tolerance);
}

void MeshPipeline::Pack(std::vector<float>& packed, const MeshInstance& instance) const {
    // The inverse transpose keeps normals perpendicular to the surface under uneven scaling, where
    // the world matrix itself would tilt them.
    const engine::Matrix4x4 normal = instance.World.Inverse().Transpose();
    packed.insert(packed.end(), instance.World.M.begin(), instance.World.M.end());
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            packed.push_back(normal(r, c));
        // Pads each column to the four floats its attribute reads; the shader ignores the fourth.
        packed.push_back(0);
    }
    packed.insert(packed.end(), {instance.Colour.r, instance.Colour.g, instance.Colour.b, instance.Colour.a});
}

void MeshPipeline::DrawList(std::size_t kind, const std::vector<MeshInstance>& instances, bool blended,
                            DrawCounts& counts) {
    // Clearing keeps the vectors' capacity, so later lists and frames can reuse the memory.
    for (auto& packed : _packed)
        packed.clear();
    const bool sprites = kind == SpriteMesh;
    for (const MeshInstance& instance : instances) {
        // Skips instances belonging to the other pass, and fully transparent ones in both.
        if (IsOpaque(instance) == blended || instance.Colour.a <= 0)
            continue;
        Pack(_packed[sprites ? 0 : LevelOf(kind, instance.World)], instance);
    }
    if (sprites) {
        DrawPacked(SpriteMesh, _packed[0], counts);
        return;
    }
    for (std::size_t level = 0; level < DetailLevels; ++level)
        DrawPacked(MeshIndex(kind, level), _packed[level], counts);
}

void MeshPipeline::DrawPacked(std::size_t meshIndex, const std::vector<float>& packed, DrawCounts& counts) {
    const std::size_t count = packed.size() / FloatsPerInstance;
    if (count == 0)
        return;
    GpuMesh& mesh = _meshes[meshIndex];
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Instances.Name());
    // Growing to twice the need avoids reallocating for small increases: 10 instances reserve room
    // for 20, so 15 next time fit as they are.
    if (count > mesh.InstanceCapacity) {
        mesh.InstanceCapacity = count * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.InstanceCapacity * FloatsPerInstance * sizeof(float)),
                     nullptr, GL_STREAM_DRAW);
    }
    // A mesh can be drawn in both passes of a frame, overwriting this buffer in between. The GL
    // runs commands in order, so the earlier draw still uses its own data.
    glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(packed.size() * sizeof(float)), packed.data());
    glBindVertexArray(mesh.Array.Name());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
    // Counts indices times instances: 36 indices drawn for 10 instances add 360.
    counts.Add(static_cast<long long>(mesh.IndexCount) * static_cast<long long>(count));
}

} // namespace app
