// Draws the primitive meshes instanced, one draw call per mesh kind and level of detail, under one
// directional light with ambient; and the sprites as unlit, two-sided quads. Each round mesh is drawn at the
// coarsest level whose outline stays within a fraction of a pixel of its finest at its size on screen.
#pragma once

#include "app/DrawCounts.h"
#include "app/GlObjects.h"
#include "app/PrimitiveMeshes.h"
#include "engine/math/Color.h"
#include "engine/math/Matrix4x4.h"

#include <algorithm>
#include <array>
#include <vector>

namespace app {

struct MeshInstance {
    engine::Matrix4x4 World;
    engine::Color Colour;
};

struct Lighting {
    engine::Vector3 TowardsLight{0.3f, 0.8f, -0.5f}; // world direction towards the light
    engine::Color LightColour{0.62f, 0.6f, 0.56f};
    engine::Color SkyAmbient{0.52f, 0.54f, 0.58f};
    engine::Color GroundAmbient{0.36f, 0.35f, 0.34f};
};

/// The instances of one frame, by mesh kind.
struct MeshBatches {
    std::array<std::vector<MeshInstance>, engine::PrimitiveMeshCount> ByKind;
    std::vector<MeshInstance> Sprites;

    void Add(engine::PrimitiveMesh kind, const engine::Matrix4x4& world, engine::Color colour) {
        ByKind[std::size_t(kind)].push_back({world, colour});
    }
    void Clear() {
        for (auto& list : ByKind)
            list.clear();
        Sprites.clear();
    }
};

class MeshPipeline {
public:
    /// Builds the meshes and the program (needs a current GL context).
    MeshPipeline();

    /// Draws every batch; opaque ones first, then those with alpha below 1 (blended, no depth writes).
    /// `targetHeight` is the target's height in pixels, and `focalLength` the projection's vertical focal
    /// length (its (1, 1) element); 0 draws every mesh at its finest.
    void Draw(const MeshBatches& batches, const engine::Matrix4x4& viewProjection, const Lighting& lighting,
              float focalLength, int targetHeight, DrawCounts& counts);

    /// How far, in pixels of a target `targetHeight` pixels high, a round mesh's outline may stray from the
    /// true shape: a pixel, and on a taller (denser) screen as much as a pixel of a 1280-row one (1.5 at
    /// 1080 x 1920), which side-by-side screenshots show to look the same.
    static float DetailTolerance(int targetHeight) { return std::max(1.0f, float(targetHeight) / 1280.0f); }

private:
    struct GpuMesh {
        GlVertexArray Array;
        GlBuffer Vertices, Indices, Instances;
        GLsizei IndexCount = 0;
        std::size_t InstanceCapacity = 0;
    };
    // The sprites' quad comes after the levels of every kind.
    static constexpr std::size_t SpriteMesh = engine::PrimitiveMeshCount * DetailLevels;
    static constexpr std::size_t MeshIndex(std::size_t kind, std::size_t level) {
        return kind * DetailLevels + level;
    }

    void Upload(GpuMesh& mesh, const MeshData& data);
    /// The level of detail of an instance of mesh `kind` placed by `world`.
    std::size_t LevelOf(std::size_t kind, const engine::Matrix4x4& world) const;
    void Pack(std::vector<float>& packed, const MeshInstance& instance) const;
    void DrawPacked(std::size_t mesh, const std::vector<float>& packed, DrawCounts& counts);
    void DrawList(std::size_t kind, const std::vector<MeshInstance>& instances, bool blended,
                  DrawCounts& counts);

    GlProgram _program;
    GLint _viewProjection = -1, _towardsLight = -1, _lightColour = -1, _skyAmbient = -1, _groundAmbient = -1,
          _lit = -1;
    std::array<GpuMesh, SpriteMesh + 1> _meshes;
    std::array<std::vector<float>, DetailLevels> _packed;
    // This frame's view, for the levels of detail.
    engine::Matrix4x4 _frameViewProjection = engine::Matrix4x4::Identity();
    float _pixelsPerUnit = 0;
    float _tolerance = 1;
};

} // namespace app
