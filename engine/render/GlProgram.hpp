#pragma once
// A linked GLSL program of a vertex and a fragment shader.
#include "engine/render/Gl.hpp"

#include <optional>
#include <string>

namespace Engine {

class GlProgram {
public:
    // Compiles and links; on failure returns nullopt with the driver's log in `error`, naming `name`.
    // `defines` (lines of "#define ...") go at the top of both sources, after their version line.
    static std::optional<GlProgram> Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                                          std::string& error, const char* defines = "");
    GlProgram() = default; // none yet (a slot to move a built one into)
    GlProgram(GlProgram&& other) noexcept : id_(other.id_) { other.id_ = 0; }
    GlProgram& operator=(GlProgram&& other) noexcept;
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    ~GlProgram();

    GLuint Id() const { return id_; }
    void Use() const { glUseProgram(id_); }
    GLint Uniform(const char* name) const { return glGetUniformLocation(id_, name); }

private:
    explicit GlProgram(GLuint id) : id_(id) {}
    GLuint id_ = 0;
};

} // namespace Engine
