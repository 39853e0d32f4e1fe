/*
 * Creates the GL objects once, then for each frame streams instance and quad data into them and
 * issues the draws. Draw picks the target and viewport, DrawScene orders the passes, and
 * DrawMeshes and DrawQuads do the work for whichever list they are given. Both quad batches share
 * one index buffer, which must be large enough before either is drawn. The passes also share GL's
 * blend, depth and culling switches, so each relies on the state the one before it left; keep that
 * in mind when reordering them.
 */
#include "engine/render/Renderer.hpp"

#include "engine/graphics/MeshGeometry.hpp"
#include "engine/render/Shaders.hpp"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <utility>
#include <vector>

namespace Engine {

namespace {

// Describes one float attribute of the buffer now bound to GL_ARRAY_BUFFER and records it in the
// bound vertex array, so both must be bound first. A divisor of 0 steps the attribute per vertex,
// 1 per instance.
void Attribute(GLuint location, GLint components, GLsizei stride, std::size_t offset, GLuint divisor = 0) {
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(offset));
    glVertexAttribDivisor(location, divisor);
}

// Replaces a stream buffer's content; orphans the old storage so that the driver need not wait for it.
template <class T> void Stream(GLuint buffer, const std::vector<T>& data) {
    glBindBuffer(GL_ARRAY_BUFFER, buffer);
    auto bytes = static_cast<GLsizeiptr>(data.size() * sizeof(T));
    glBufferData(GL_ARRAY_BUFFER, bytes, nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, data.data());
}

// Colour blends over what is there; the window's alpha stays opaque.
void BlendOver() {
    glEnable(GL_BLEND);
    // A source alpha of 0.25 gives a quarter of the new colour plus three quarters of the old; the
    // last two factors keep the target's own alpha.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
}

Vec3 Rgb(const Color& color) { return {color.r, color.g, color.b}; }

} // namespace

std::unique_ptr<Renderer> Renderer::Create(std::string& error) {
    auto mesh = GlProgram::Build("mesh", Shaders::kMeshVertex, Shaders::kMeshFragment, error);
    if (!mesh) return nullptr;
    QuadPrograms quads;
    const std::pair<const char*, const char*> variants[kQuadProgramCount] = {
        {"quad", ""}, {"glyph quad", Shaders::kGlyphQuads}, {"radial quad", Shaders::kRadialQuads}};
    for (std::size_t i = 0; i < kQuadProgramCount; ++i) {
        auto built = GlProgram::Build(variants[i].first, Shaders::kQuadVertex, Shaders::kQuadFragment, error,
                                      variants[i].second);
        // Programs built so far are owned by locals, so returning here frees them; Build has
        // already filled in the error.
        if (!built) return nullptr;
        quads[i] = std::move(*built);
    }
    // The constructor is private, which rules out make_unique.
    return std::unique_ptr<Renderer>(new Renderer(std::move(*mesh), std::move(quads)));
}

Renderer::Renderer(GlProgram mesh, QuadPrograms quads)
    : meshProgram_(std::move(mesh)), quadPrograms_(std::move(quads)) {
    CreateMeshes();
    // Must come before CreateBatch, which ties this buffer to each batch's vertex array.
    glGenBuffers(1, &quadIndices_);
    world_ = CreateBatch();
    overlay_ = CreateBatch();
    // Until a font arrives, glyphs sample an empty texture.
    const std::uint8_t none = 0;
    glGenTextures(1, &fontTexture_);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    // Rows of one-byte pixels are packed tightly; GL otherwise expects each row to start at a
    // multiple of 4 bytes.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, 1, 1, 0, GL_RED, GL_UNSIGNED_BYTE, &none);
    // GL's default minifying filter wants mipmaps; with only one level and that filter the texture
    // would be incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
}

Renderer::~Renderer() {
    // Needs the context the objects were made in to be current; the programs delete themselves
    // after this body has run.
    for (GpuMesh& mesh : meshes_) {
        glDeleteVertexArrays(1, &mesh.vertexArray);
        const GLuint buffers[] = {mesh.vertices, mesh.indices, mesh.instances};
        glDeleteBuffers(3, buffers);
    }
    for (QuadBatch* batch : {&world_, &overlay_}) {
        glDeleteVertexArrays(1, &batch->vertexArray);
        glDeleteBuffers(1, &batch->vertices);
    }
    glDeleteBuffers(1, &quadIndices_);
    glDeleteTextures(1, &fontTexture_);
    if (scaledFramebuffer_) {
        glDeleteFramebuffers(1, &scaledFramebuffer_);
        const GLuint pictures[] = {scaledColor_, scaledDepth_};
        glDeleteRenderbuffers(2, pictures);
    }
}

void Renderer::SetRenderScale(float scale) {
    // NaN would pass through clamp unchanged, so anything not finite becomes full size.
    renderScale_ = std::isfinite(scale) ? std::clamp(scale, kSmallestRenderScale, 1.0f) : 1.0f;
}

float Renderer::AutoRenderScale(Vec2 windowSize) {
    const float pixels = windowSize.x * windowSize.y;
    // Written as a negated test so that NaN also ends up at full size.
    if (!(pixels > kAutoScalePixels)) return 1;
    // The scale applies to both sides, hence the root: 1920 x 1080 has 2.25 times the pixels,
    // giving 1 / 1.5 = 0.667 and a scene of 1280 x 720. For 3840 x 2160 the root is 0.333, which
    // is raised to 0.5.
    return std::max(std::sqrt(kAutoScalePixels / pixels), kSmallestAutoScale);
}

void Renderer::PrepareScaledTarget(GLsizei width, GLsizei height) {
    // The objects are made on first use, so a renderer kept at full size never allocates them.
    if (!scaledFramebuffer_) {
        glGenFramebuffers(1, &scaledFramebuffer_);
        glGenRenderbuffers(1, &scaledColor_);
        glGenRenderbuffers(1, &scaledDepth_);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, scaledFramebuffer_);
    // The framebuffer is already bound by now, as the caller expects, and only a new size costs
    // new storage. The stored size starts at 0 x 0, so the first call always gets past this.
    if (width == scaledWidth_ && height == scaledHeight_) return;
    scaledWidth_ = width;
    scaledHeight_ = height;
    glBindRenderbuffer(GL_RENDERBUFFER, scaledColor_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, scaledDepth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, width, height);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, scaledColor_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, scaledDepth_);
    glBindRenderbuffer(GL_RENDERBUFFER, 0);
}

void Renderer::CreateMeshes() {
    // The kind's number is also its place in meshes_ and in the frame's mesh lists.
    for (std::size_t kind = 0; kind < kMeshKindCount; ++kind) {
        MeshGeometry geometry = BuildMeshGeometry(static_cast<MeshKind>(kind));
        GpuMesh& mesh = meshes_[kind];
        mesh.indexCount = static_cast<GLsizei>(geometry.indices.size());
        glGenVertexArrays(1, &mesh.vertexArray);
        glBindVertexArray(mesh.vertexArray);

        glGenBuffers(1, &mesh.vertices);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.vertices.size() * sizeof(MeshVertex)),
                     geometry.vertices.data(), GL_STATIC_DRAW);
        Attribute(Shaders::kMeshPosition, 3, sizeof(MeshVertex), offsetof(MeshVertex, position));
        Attribute(Shaders::kMeshNormal, 3, sizeof(MeshVertex), offsetof(MeshVertex, normal));

        glGenBuffers(1, &mesh.indices);
        // The vertex array remembers this binding, so drawing needs only the vertex array bound.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh.indices);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(geometry.indices.size() * sizeof(std::uint16_t)),
                     geometry.indices.data(), GL_STATIC_DRAW);

        // One instance: model matrix (4 columns), normal matrix (3 columns), colour.
        glGenBuffers(1, &mesh.instances);
        glBindBuffer(GL_ARRAY_BUFFER, mesh.instances);
        constexpr GLsizei stride = sizeof(MeshInstance);
        // A matrix attribute takes one location per column, so the four columns use kMeshModel to
        // kMeshModel + 3, each starting one Vec4 further into the instance.
        for (GLuint column = 0; column < 4; ++column)
            Attribute(Shaders::kMeshModel + column, 4, stride,
                      offsetof(MeshInstance, meshToWorld) + column * sizeof(Vec4), 1);
        for (GLuint column = 0; column < 3; ++column)
            Attribute(Shaders::kMeshNormalMatrix + column, 3, stride,
                      offsetof(MeshInstance, normalToWorld) + column * sizeof(Vec3), 1);
        Attribute(Shaders::kMeshColor, 4, stride, offsetof(MeshInstance, color), 1);
    }
    // Unbinding keeps later element buffer bindings from changing the last mesh's vertex array.
    glBindVertexArray(0);
}

Renderer::QuadBatch Renderer::CreateBatch() {
    QuadBatch batch;
    glGenVertexArrays(1, &batch.vertexArray);
    glBindVertexArray(batch.vertexArray);
    glGenBuffers(1, &batch.vertices);
    glBindBuffer(GL_ARRAY_BUFFER, batch.vertices);
    constexpr GLsizei stride = sizeof(QuadVertex);
    // Locations 0 to 4 have to match the inputs of the quad vertex shader; change both together.
    Attribute(0, 3, stride, offsetof(QuadVertex, position));
    Attribute(1, 2, stride, offsetof(QuadVertex, uv));
    Attribute(2, 4, stride, offsetof(QuadVertex, color));
    Attribute(3, 2, stride, offsetof(QuadVertex, shape));
    Attribute(4, 1, stride, offsetof(QuadVertex, radialFill));
    // Recorded in the vertex array, so it must happen before the unbind. The buffer is still
    // empty; EnsureQuadIndices fills it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndices_);
    glBindVertexArray(0);
    return batch;
}

void Renderer::EnsureQuadIndices(std::size_t quads) {
    if (quads <= quadIndexCapacity_) return;
    // Doubling keeps rebuilds rare: 3000 quads take the capacity from 1024 through 2048 to 4096.
    std::size_t capacity = quadIndexCapacity_ ? quadIndexCapacity_ : 1024;
    while (capacity < quads) capacity *= 2;
    std::vector<std::uint32_t> indices;
    indices.reserve(capacity * 6);
    // Two triangles share the diagonal from corner 0 to corner 2; quad 2 gets 8, 9, 10 and 8, 10,
    // 11.
    for (std::uint32_t quad = 0; quad < capacity; ++quad)
        for (std::uint32_t corner : {0u, 1u, 2u, 0u, 2u, 3u}) indices.push_back(quad * 4 + corner);
    // The element buffer belongs to both batches' vertex arrays; bind it through one of them.
    glBindVertexArray(world_.vertexArray);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
                 indices.data(), GL_STATIC_DRAW);
    glBindVertexArray(0);
    quadIndexCapacity_ = capacity;
}

void Renderer::SetFont(const FontAtlas& font) {
    glBindTexture(GL_TEXTURE_2D, fontTexture_);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // Refills the placeholder's texture under the same name, so what is bound or stored elsewhere
    // stays valid.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, font.Width(), font.Height(), 0, GL_RED, GL_UNSIGNED_BYTE,
                 font.Pixels().data());
    // Built from the level just uploaded, so it must follow the upload; the filter set next reads
    // these levels.
    glGenerateMipmap(GL_TEXTURE_2D);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Without clamping, filtering at an edge would mix in pixels from the opposite side.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

void Renderer::DrawScene(const RenderFrame& frame) {
    glClearColor(frame.background.r, frame.background.g, frame.background.b, 1);
    // glClear obeys the depth mask, so with writing off the depth buffer would keep the last
    // frame's values.
    glDepthMask(GL_TRUE);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    if (!frame.hasCamera) return;
    DrawMeshes(frame, frame.meshes);
    glEnable(GL_DEPTH_TEST);
    // Quads are still hidden by nearer meshes but do not hide one another, so overlapping
    // see-through ones all show.
    glDepthMask(GL_FALSE);
    DrawQuads(world_, frame.worldQuads, frame.camera.ViewProjection());
    // Faded scenery stands between the camera and the world behind it:
    // blended last, over everything, depth tested but not written.
    BlendOver();
    DrawMeshes(frame, frame.translucentMeshes);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

void Renderer::Draw(const RenderFrame& frame) {
    // The overlay pass of the last frame may have left blending on, and the opaque meshes expect
    // it off.
    glDisable(GL_BLEND);
    // An iconified window has no pixels to draw into.
    if (frame.viewportSize.x < 1 || frame.viewportSize.y < 1) return;
    const auto width = static_cast<GLsizei>(frame.viewportSize.x);
    const auto height = static_cast<GLsizei>(frame.viewportSize.y);
    // Four vertices make a quad. The larger list decides, since both batches use the same indices,
    // and growing has to be done before any draw.
    EnsureQuadIndices(std::max(frame.worldQuads.size(), frame.overlayQuads.size()) / 4);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, fontTexture_);

    // Rounds to the nearest pixel, halves upward: a width of 375 at 0.5 gives 188. The lower limit
    // keeps a tiny window from giving a side of 0.
    const auto scaledWidth = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(width * renderScale_)));
    const auto scaledHeight = std::max<GLsizei>(1, static_cast<GLsizei>(std::lround(height * renderScale_)));
    if (defaultSamples_ < 0) {
        // GL_SAMPLES describes the bound framebuffer, so the window's has to be bound for the
        // question.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glGetIntegerv(GL_SAMPLES, &defaultSamples_);
    }
    // A multisampled window (the browser's antialiased canvas) cannot take a blit: full size there.
    if (renderScale_ < 1 && frame.hasCamera && defaultSamples_ == 0) {
        PrepareScaledTarget(scaledWidth, scaledHeight);
        glViewport(0, 0, scaledWidth, scaledHeight);
        DrawScene(frame);
        glBindFramebuffer(GL_READ_FRAMEBUFFER, scaledFramebuffer_);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        // Copies colour alone: the overlay needs no depth, and GL allows linear filtering only for
        // colour.
        glBlitFramebuffer(0, 0, scaledWidth, scaledHeight, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_LINEAR);
        // Binds the window for both reading and drawing again, as the overlay and ReadFrame need.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, width, height);
    } else {
        glViewport(0, 0, width, height);
        DrawScene(frame);
    }
    // The overlay is layered by order alone, whatever depths the scene left.
    glDisable(GL_DEPTH_TEST);
    // Maps overlay positions in window pixels, with (0, 0) at the bottom left, to the full window
    // even when the scene was scaled.
    DrawQuads(overlay_, frame.overlayQuads,
              glm::ortho(0.0f, frame.viewportSize.x, 0.0f, frame.viewportSize.y, -1.0f, 1.0f));
    glBindVertexArray(0);
}

// Leaves blending and the depth mask as the caller set them, which lets the opaque and the
// translucent pass share this code.
void Renderer::DrawMeshes(const RenderFrame& frame, const MeshLists& lists) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    // Our meshes wind outward by the cross product; in a left-handed world that is clockwise on screen.
    glFrontFace(GL_CW);
    meshProgram_.Use();
    Mat4 viewProjection = frame.camera.ViewProjection();
    glUniformMatrix4fv(meshProgram_.Uniform("uViewProjection"), 1, GL_FALSE, &viewProjection[0][0]);
    Vec3 direction = frame.light.direction;
    Vec3 light = Rgb(frame.light.color) * frame.light.intensity;
    Vec3 ambient = Rgb(frame.light.ambient);
    glUniform3fv(meshProgram_.Uniform("uLightDirection"), 1, &direction.x);
    glUniform3fv(meshProgram_.Uniform("uLightColor"), 1, &light.x);
    glUniform3fv(meshProgram_.Uniform("uAmbient"), 1, &ambient.x);
    for (std::size_t kind = 0; kind < kMeshKindCount; ++kind) {
        const auto& instances = lists[kind];
        if (instances.empty()) continue;
        const GpuMesh& mesh = meshes_[kind];
        glBindVertexArray(mesh.vertexArray);
        // New storage goes under the same buffer name, so the attributes set up in CreateMeshes
        // still point at it.
        Stream(mesh.instances, instances);
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_SHORT, nullptr,
                                static_cast<GLsizei>(instances.size()));
    }
    // Quads are drawn with culling off, so either winding shows.
    glDisable(GL_CULL_FACE);
}

void Renderer::DrawQuads(QuadBatch& batch, const std::vector<QuadVertex>& quads, const Mat4& matrix) {
    if (quads.empty()) return;
    BlendOver();
    glBindVertexArray(batch.vertexArray);
    Stream(batch.vertices, quads);
    // Judges a quad by its first corner, so all four corners must agree on shape and fill. The
    // glyph test comes first: a glyph stays a glyph whatever its radialFill.
    auto programOf = [&](std::size_t quad) {
        const QuadVertex& corner = quads[quad * 4];
        if (static_cast<QuadShape>(std::lround(corner.shape.x)) == QuadShape::Glyph) return kGlyphQuads;
        return corner.radialFill < 1 ? kRadialQuads : kPlainQuads;
    };
    // Runs of quads of one program, in the order they were added, so that blending stays as it was.
    std::array<bool, kQuadProgramCount> prepared{};
    const std::size_t count = quads.size() / 4;
    for (std::size_t first = 0; first < count;) {
        const QuadProgram kind = programOf(first);
        std::size_t end = first + 1;
        while (end < count && programOf(end) == kind) ++end;
        const GlProgram& program = quadPrograms_[kind];
        program.Use();
        // A program keeps its uniforms between uses, so once per call is enough; not longer,
        // because the world and the overlay pass different matrices.
        if (!prepared[kind]) {
            glUniformMatrix4fv(program.Uniform("uMatrix"), 1, GL_FALSE, &matrix[0][0]);
            glUniform1i(program.Uniform("uFont"), 0);
            prepared[kind] = true;
        }
        // The offset is in bytes. For plain, plain, glyph, glyph, glyph, plain there are three
        // draws; the second has first = 2 and end = 5, so it draws 18 indices starting at byte 2 *
        // 6 * 4 = 48.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>((end - first) * 6), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(first * 6 * sizeof(std::uint32_t)));
        first = end;
    }
}

Bitmap Renderer::ReadFrame(int width, int height) const {
    Bitmap image;
    // A size without pixels gives an empty bitmap and no GL calls.
    if (width <= 0 || height <= 0) return image;
    image.width = width;
    image.height = height;
    std::size_t row = static_cast<std::size_t>(width) * 4;
    std::vector<std::uint8_t> bottomUp(row * height);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    image.rgba.resize(bottomUp.size());
    // GL delivers the bottom row first and the bitmap is filled top row first: with a height of 3,
    // row 0 comes from row 2.
    for (int y = 0; y < height; ++y)
        std::memcpy(image.rgba.data() + static_cast<std::size_t>(y) * row,
                    bottomUp.data() + static_cast<std::size_t>(height - 1 - y) * row, row);
    return image;
}

} // namespace Engine
