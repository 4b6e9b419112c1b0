#include "app/MeshPipeline.h"

#include <cstddef>

namespace app {
namespace {

constexpr int FloatsPerInstance = 32; // world matrix, normal matrix (3 columns of 4), colour

constexpr const char* VertexSource = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in mat4 aWorld;
layout(location = 6) in vec4 aNormal0;
layout(location = 7) in vec4 aNormal1;
layout(location = 8) in vec4 aNormal2;
layout(location = 9) in vec4 aColour;
uniform mat4 uViewProjection;
out vec3 vNormal;
out vec4 vColour;
void main() {
    gl_Position = uViewProjection * (aWorld * vec4(aPosition, 1.0));
    vNormal = mat3(aNormal0.xyz, aNormal1.xyz, aNormal2.xyz) * aNormal;
    vColour = aColour;
}
)";

constexpr const char* FragmentSource = R"(#version 330 core
in vec3 vNormal;
in vec4 vColour;
uniform vec3 uTowardsLight;
uniform vec3 uLightColour;
uniform vec3 uSkyAmbient;
uniform vec3 uGroundAmbient;
out vec4 fragColour;
void main() {
    vec3 n = normalize(vNormal);
    float diffuse = max(dot(n, uTowardsLight), 0.0);
    // Soft shading: a sky-to-ground ambient plus a wrapped diffuse term.
    vec3 ambient = mix(uGroundAmbient, uSkyAmbient, n.y * 0.5 + 0.5);
    float wrapped = diffuse * 0.8 + max(dot(n, uTowardsLight) * 0.5 + 0.5, 0.0) * 0.2;
    vec3 lit = vColour.rgb * (ambient + uLightColour * wrapped);
    fragColour = vec4(min(lit, vec3(1.0)), vColour.a);
}
)";

void PackInstance(std::vector<float>& out, const MeshInstance& instance) {
    const Matrix4 normal = instance.World.NormalMatrix();
    out.insert(out.end(), instance.World.m.begin(), instance.World.m.end());
    for (int c = 0; c < 3; ++c) {
        for (int r = 0; r < 3; ++r)
            out.push_back(normal.At(r, c));
        out.push_back(0);
    }
    out.push_back(instance.Colour.r);
    out.push_back(instance.Colour.g);
    out.push_back(instance.Colour.b);
    out.push_back(instance.Colour.a);
}

} // namespace

MeshPipeline::MeshPipeline() : _program(BuildProgram("mesh", VertexSource, FragmentSource)) {
    _viewProjection = UniformLocation(_program, "uViewProjection");
    _towardsLight = UniformLocation(_program, "uTowardsLight");
    _lightColour = UniformLocation(_program, "uLightColour");
    _skyAmbient = UniformLocation(_program, "uSkyAmbient");
    _groundAmbient = UniformLocation(_program, "uGroundAmbient");

    for (std::size_t k = 0; k < _meshes.size(); ++k) {
        const MeshData data = BuildPrimitiveMesh(MeshKind(k));
        GpuMesh& mesh = _meshes[k];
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
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.Indices.Name());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.Indices.size() * sizeof(std::uint32_t)),
                     data.Indices.data(), GL_STATIC_DRAW);

        glBindBuffer(GL_ARRAY_BUFFER, mesh.Instances.Name());
        constexpr GLsizei stride = FloatsPerInstance * sizeof(float);
        for (GLuint i = 0; i < 8; ++i) {
            glEnableVertexAttribArray(2 + i);
            glVertexAttribPointer(2 + i, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(std::size_t(i) * 4 * sizeof(float)));
            glVertexAttribDivisor(2 + i, 1);
        }
        glBindVertexArray(0);
    }
}

void MeshPipeline::Draw(const MeshBatches& batches, const Matrix4& viewProjection, const Lighting& lighting) {
    glUseProgram(_program.Name());
    glUniformMatrix4fv(_viewProjection, 1, GL_FALSE, viewProjection.m.data());
    const engine::Vector3 l = lighting.TowardsLight.Normalized();
    glUniform3f(_towardsLight, l.x, l.y, l.z);
    glUniform3f(_lightColour, lighting.LightColour.r, lighting.LightColour.g, lighting.LightColour.b);
    glUniform3f(_skyAmbient, lighting.SkyAmbient.r, lighting.SkyAmbient.g, lighting.SkyAmbient.b);
    glUniform3f(_groundAmbient, lighting.GroundAmbient.r, lighting.GroundAmbient.g, lighting.GroundAmbient.b);

    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW); // the view flips z, so outward-wound triangles arrive clockwise
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);

    // Opaque instances of every kind first, then the translucent ones.
    bool anyBlended = false;
    for (std::size_t k = 0; k < _meshes.size(); ++k) {
        _opaque.clear();
        for (const MeshInstance& instance : batches.ByKind[k])
            if (instance.Colour.a >= 0.999f)
                PackInstance(_opaque, instance);
            else
                anyBlended = true;
        DrawKind(_meshes[k], _opaque, _opaque.size() / FloatsPerInstance);
    }
    if (anyBlended) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        glDepthMask(GL_FALSE);
        for (std::size_t k = 0; k < _meshes.size(); ++k) {
            _blended.clear();
            for (const MeshInstance& instance : batches.ByKind[k])
                if (instance.Colour.a < 0.999f && instance.Colour.a > 0)
                    PackInstance(_blended, instance);
            DrawKind(_meshes[k], _blended, _blended.size() / FloatsPerInstance);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    glBindVertexArray(0);
    glDisable(GL_CULL_FACE);
}

void MeshPipeline::DrawKind(GpuMesh& mesh, const std::vector<float>& data, std::size_t count) {
    if (count == 0)
        return;
    glBindBuffer(GL_ARRAY_BUFFER, mesh.Instances.Name());
    const auto bytes = GLsizeiptr(data.size() * sizeof(float));
    if (count > mesh.InstanceCapacity) {
        mesh.InstanceCapacity = count * 2;
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(mesh.InstanceCapacity * FloatsPerInstance * sizeof(float)),
                     nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
    glBindVertexArray(mesh.Array.Name());
    glDrawElementsInstanced(GL_TRIANGLES, mesh.IndexCount, GL_UNSIGNED_INT, nullptr, GLsizei(count));
}

} // namespace app
