#pragma once
// Draws a RenderFrame with OpenGL 3.3 core into the current context's back
// buffer: the opaque lit meshes (one instanced draw per mesh kind), then the
// world quads blended over them (depth tested, not written), then the
// translucent meshes blended over all of it (depth tested, not written), then
// the screen overlay. Without a camera only the overlay is drawn. Needs a current
// context (Window makes one).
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

    Renderer(GlProgram mesh, GlProgram quad);
    void CreateMeshes();
    QuadBatch CreateBatch();
    void EnsureQuadIndices(std::size_t quads);
    using MeshLists = std::array<std::vector<MeshInstance>, kMeshKindCount>;
    void DrawMeshes(const RenderFrame& frame, const MeshLists& lists);
    void DrawQuads(QuadBatch& batch, const std::vector<QuadVertex>& quads, const Mat4& matrix);

    GlProgram meshProgram_;
    GlProgram quadProgram_;
    std::array<GpuMesh, kMeshKindCount> meshes_{};
    QuadBatch world_;
    QuadBatch overlay_;
    GLuint quadIndices_ = 0;
    std::size_t quadIndexCapacity_ = 0; // quads the index buffer covers
    GLuint fontTexture_ = 0;
};

} // namespace Engine
