#include "engine/render/GlProgram.hpp"

#include <string_view>
#include <vector>

namespace Engine {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    else glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> log(static_cast<std::size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) glGetProgramInfoLog(object, length, nullptr, log.data());
    else glGetShaderInfoLog(object, length, nullptr, log.data());
    return std::string(log.data());
}

#ifdef __EMSCRIPTEN__
// The sources are written for OpenGL 3.3 core; WebGL 2 takes the same GLSL
// under the OpenGL ES 3.0 version line and default precisions.
constexpr std::string_view kDesktopVersionLine = "#version 330 core\n";
constexpr const char* kEsPrologue = "#version 300 es\nprecision highp float;\nprecision highp int;\n";

void SetSource(GLuint shader, const char* source) {
    std::string_view text(source);
    if (text.starts_with(kDesktopVersionLine)) text.remove_prefix(kDesktopVersionLine.size());
    const char* parts[] = {kEsPrologue, text.data()};
    glShaderSource(shader, 2, parts, nullptr);
}
#else
void SetSource(GLuint shader, const char* source) { glShaderSource(shader, 1, &source, nullptr); }
#endif

GLuint Compile(GLenum stage, const char* source, const std::string& name, std::string& error) {
    GLuint shader = glCreateShader(stage);
    SetSource(shader, source);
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
                                          std::string& error) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource, name, error);
    if (!vertex) return std::nullopt;
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource, name, error);
    if (!fragment) {
        glDeleteShader(vertex);
        return std::nullopt;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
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
        other.id_ = 0;
    }
    return *this;
}

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

} // namespace Engine
