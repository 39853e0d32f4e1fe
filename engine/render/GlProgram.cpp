/*
 * Turns a pair of GLSL sources into one linked program, or into an error text. Build compiles the
 * vertex stage, then the fragment stage, links both and frees what it made on each way out. The
 * finished GlProgram owns its id, 0 meaning none, and deletes it when destroyed or overwritten, so
 * the GL context must still be current then.
 */
#include "engine/render/GlProgram.hpp"

#include <string_view>
#include <vector>

namespace Engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    // The length counts the closing zero; with no log it may be 0, and the one spare byte then
    // gives an empty string.
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

// The sources are written for OpenGL 3.3 core and begin with its version
// line; WebGL 2 takes the same GLSL under the OpenGL ES 3.0 version line and
// default precisions. A program's defines come right after the version line,
// the first place GLSL allows them.
constexpr std::string_view kVersionLine = "#version 330 core\n";
#ifdef __EMSCRIPTEN__
constexpr const char* kPrologue = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
#else
constexpr const char* kPrologue = "#version 330 core\n";
#endif

void SetSource(GLuint shader, const char* source, const char* defines) {
    std::string_view text(source);
    if (text.starts_with(kVersionLine)) text.remove_prefix(kVersionLine.size());
    // The null lengths below make GL read each part up to its closing zero; text.data() still ends
    // in one because only the front was cut off.
    const char* parts[] = {kPrologue, defines, text.data()};
    glShaderSource(shader, 3, parts, nullptr);
}

GLuint Compile(GLenum stage, const char* source, const char* defines, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    SetSource(shader, source, defines);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = name + (stage == GL_VERTEX_SHADER ? " vertex" : " fragment") + " shader: " + InfoLog(shader, false);
    glDeleteShader(shader);
    return 0;
}

} // namespace

std::optional<GlProgram> GlProgram::Build(const std::string& name, const char* vertexSource, const char* fragmentSource,
                                          std::string& error, const char* defines) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, defines, name, error);
    if (!vertex) return std::nullopt;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, defines, name, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return std::nullopt;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does, so this one
    // place serves success and failure alike.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = name + " program: " + InfoLog(program, true);
        glDeleteProgram(program);
        return std::nullopt;
    }
    return GlProgram(program);
}

GlProgram& GlProgram::operator=(GlProgram&& other) noexcept {
    if (this != &other) {
        if (id_) glDeleteProgram(id_);
        id_ = other.id_;
        // Leaves 0 behind so that one object alone deletes the program.
        other.id_ = 0;
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

} // namespace Engine
