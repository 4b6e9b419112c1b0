// Draws one frame into an offscreen framebuffer: the meshes, trails and debug lines, then the screen-space
// overlay (world-space texts, the canvas). The framebuffer is shown in the window or read back for a
// screenshot. On a large target the 3D scene is drawn at a lower resolution and scaled up, the overlay
// always at full resolution, so texts stay sharp.
#pragma once

#include "app/ColourPipeline.h"
#include "app/GlObjects.h"
#include "app/MeshPipeline.h"
#include "app/QuadPipeline.h"
#include "app/Screenshot.h"
#include "app/SpriteTextures.h"
#include "app/TextRenderer.h"

#include <memory>
#include <string>
#include <vector>

namespace app {

/// Everything one frame draws, in pixels of the drawable area.
struct FrameDrawing {
    int Width = 540, Height = 960;
    engine::Color Background{0.53f, 0.75f, 0.9f, 1};
    engine::Matrix4x4 ViewProjection = engine::Matrix4x4::Identity();
    /// The projection's vertical focal length (its (1, 1) element): a world unit at depth 1 is this times
    /// half the height in pixels. 0 (unknown) draws the round meshes at their finest.
    float FocalLength = 0;
    Lighting Light;
    MeshBatches Meshes;
    std::vector<ColourVertex> Lines;     // pairs
    std::vector<ColourVertex> Triangles; // triples (trails)
    std::vector<Quad> Overlay;           // drawn in order, over the scene

    void Clear() {
        Meshes.Clear();
        Lines.clear();
        Triangles.clear();
        Overlay.clear();
    }
};

/// The fraction of a `width` x `height` target's resolution the 3D scene is drawn at: 1 up to
/// MaxScenePixels pixels, less above, so that the scene never has more pixels than that.
float SceneScaleFor(int width, int height);
/// The most pixels the 3D scene is drawn with: a 1080 x 1920 phone screen's worth. Drawn smaller there, the
/// scene looks softer and, lit per vertex, saves no time on the software renderer: its cost at that size is
/// in clearing, the overlay and presenting.
inline constexpr int MaxScenePixels = 1080 * 1920;

class Renderer {
public:
    /// Builds the pipelines and opens the default font (needs a current GL 3.3 context); sprites and fonts
    /// of content are found under `contentDir`.
    explicit Renderer(std::string contentDir = {}, std::string fontPath = DefaultFontPath);

    /// Draws `frame` into the offscreen framebuffer (resized to the frame's size when it changed).
    void Draw(const FrameDrawing& frame);
    /// Copies the last frame to the window's framebuffer, `width` x `height` pixels.
    void Present(int width, int height);
    /// What the last Draw gave the GL.
    const DrawCounts& Counts() const { return _counts; }
    /// The last frame's pixels.
    Image ReadBack();

    TextRenderer& Text() { return _text; }
    SpriteTextures& Sprites() { return _sprites; }

private:
    struct Target {
        GlFramebuffer Framebuffer;
        GlRenderbuffer Colour, Depth;
        int Width = 0, Height = 0;

        /// (Re)creates the target at that size when it differs.
        void Ensure(int width, int height);
    };

    MeshPipeline _meshes;
    ColourPipeline _unlit;
    QuadPipeline _quads;
    TextRenderer _text;
    SpriteTextures _sprites;
    Target _target; // the frame, at full resolution
    Target _scene;  // the 3D scene, when drawn at a lower resolution
    DrawCounts _counts;
};

} // namespace app
