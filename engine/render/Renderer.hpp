#pragma once
// Draws a RenderFrame with OpenGL 3.3 core into the current context's back
// buffer: the opaque lit meshes (one instanced draw per mesh kind), then the
// world quads blended over them (depth tested, not written), then the
// translucent meshes blended over all of it (depth tested, not written), then
// the screen overlay. Quads go in runs, each by the program for its kind of
// quad (Shaders.hpp), in the order they were added. Without a camera only the
// overlay is drawn. Needs a current context (Window makes one).
//
// A render scale below 1 draws the scene (meshes and world quads) into a
// smaller picture, that part of the window's size, and stretches it over the
// window, as phone games do to hold their frame rate; the screen overlay is
// drawn at full size on top, so text and buttons stay sharp. A multisampled
// window (the browser page's antialiased canvas) is always drawn at full size,
// since a picture cannot be stretched onto it.
#include "engine/graphics/Bitmap.hpp"
#include "engine/graphics/FontAtlas.hpp"
#include "engine/graphics/MeshKind.hpp"
#include "engine/graphics/RenderFrame.hpp"
#include "engine/render/GlProgram.hpp"

#include <array>
#include <memory>
#include <string>

namespace Engine {

class Renderer {
public:
    // Builds the shaders and the six meshes; nullptr with the reason in `error` on failure.
    static std::unique_ptr<Renderer> Create(std::string& error);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Uploads the font whose atlas coordinates the frame's glyphs use.
    void SetFont(const FontAtlas& font);

    void Draw(const RenderFrame& frame);

    static constexpr float kSmallestRenderScale = 0.25f;
    // From kSmallestRenderScale to 1 (full size), clamped.
    void SetRenderScale(float scale);
    float RenderScale() const { return renderScale_; }
    // The scale chosen when none is given: full size up to kAutoScalePixels
    // (a 1280 x 720 window's worth); a larger window's scene is drawn with
    // about that many pixels, at kSmallestAutoScale at least.
    static constexpr float kAutoScalePixels = 1280.0f * 720.0f;
    static constexpr float kSmallestAutoScale = 0.5f;
    static float AutoRenderScale(Vec2 windowSize);

    // The pixels of the last drawn frame (call after Draw, before the buffers are swapped).
    Bitmap ReadFrame(int width, int height) const;

private:
    struct GpuMesh {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
        GLuint indices = 0;
        GLuint instances = 0;
        GLsizei indexCount = 0;
    };
    struct QuadBatch {
        GLuint vertexArray = 0;
        GLuint vertices = 0;
    };

    // The quad programs, each for the quads whose work it does (Shaders.hpp).
    enum QuadProgram : std::size_t { kPlainQuads, kGlyphQuads, kRadialQuads, kQuadProgramCount };
    using QuadPrograms = std::array<GlProgram, kQuadProgramCount>;

    Renderer(GlProgram mesh, QuadPrograms quads);
    void CreateMeshes();
    QuadBatch CreateBatch();
    void EnsureQuadIndices(std::size_t quads);
    using MeshLists = std::array<std::vector<MeshInstance>, kMeshKindCount>;
    void DrawMeshes(const RenderFrame& frame, const MeshLists& lists);
    void DrawQuads(QuadBatch& batch, const std::vector<QuadVertex>& quads, const Mat4& matrix);
    void DrawScene(const RenderFrame& frame);
    // The picture the scene is drawn into at a scale below 1, made or resized to width x height.
    void PrepareScaledTarget(GLsizei width, GLsizei height);

    GlProgram meshProgram_;
    QuadPrograms quadPrograms_;
    std::array<GpuMesh, kMeshKindCount> meshes_{};
    QuadBatch world_;
    QuadBatch overlay_;
    GLuint quadIndices_ = 0;
    std::size_t quadIndexCapacity_ = 0; // quads the index buffer covers
    GLuint fontTexture_ = 0;
    float renderScale_ = 1;
    GLuint scaledFramebuffer_ = 0;
    GLuint scaledColor_ = 0;
    GLuint scaledDepth_ = 0;
    GLsizei scaledWidth_ = 0, scaledHeight_ = 0;
    GLint defaultSamples_ = -1; // of the window's framebuffer, asked at the first draw
};

} // namespace Engine
