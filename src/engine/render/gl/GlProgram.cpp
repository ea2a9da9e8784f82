/*
 * Builds a shader program from two sources and sets its uniforms by name, remembering each
 * location after the first lookup. A failure to compile or link is logged and leaves the program
 * at 0 instead of throwing. The setters write to whichever program is in use, so this one must be
 * made current before they are called.
 */
#include "engine/render/gl/GlProgram.h"

#include <algorithm>
#include <glm/gtc/type_ptr.hpp>
#include <string_view>
#include <vector>

#include "engine/runtime/Logger.h"

namespace engine::gl {
namespace {

// Returns 0 after logging when the source does not compile; the caller tests for that before
// linking.
GLuint Compile(GLenum stage, const char* source) {
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok) return shader;
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zeroed byte, so the text is terminated even when the driver reports an empty
    // log.
    std::vector<char> log(static_cast<std::size_t>(std::max(length, 1)));
    glGetShaderInfoLog(shader, length, nullptr, log.data());
    Logger::LogError(std::string("Shader does not compile: ") + log.data());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

GlProgram::GlProgram(const char* vertexSource, const char* fragmentSource) {
    GLuint vertex = Compile(GL_VERTEX_SHADER, vertexSource);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before this test, so errors in both reach the log in one run.
    if (vertex && fragment) {
        program = glCreateProgram();
        glAttachShader(program, vertex);
        glAttachShader(program, fragment);
        glLinkProgram(program);
        GLint ok = GL_FALSE;
        glGetProgramiv(program, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetProgramInfoLog(program, sizeof log, nullptr, log);
            Logger::LogError(std::string("Shader program does not link: ") + log);
            glDeleteProgram(program);
            program = 0;
        }
    }
    // A shader attached to a program is only marked here and lives until the program goes; a 0
    // from a failed compile is ignored.
    glDeleteShader(vertex);
    glDeleteShader(fragment);
}

GlProgram::~GlProgram() { glDeleteProgram(program); }

GLint GlProgram::Location(const char* name) {
    auto it = locations.find(std::string_view(name));
    // A name the program does not use gives -1, which is remembered too; OpenGL silently ignores
    // uniform writes to -1.
    if (it == locations.end()) it = locations.emplace(name, glGetUniformLocation(program, name)).first;
    return it->second;
}

void GlProgram::Set(const char* name, int value) { glUniform1i(Location(name), value); }
void GlProgram::Set(const char* name, float value) { glUniform1f(Location(name), value); }
void GlProgram::Set(const char* name, const glm::vec2& value) {
    glUniform2fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec3& value) {
    glUniform3fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::vec4& value) {
    glUniform4fv(Location(name), 1, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat3& value) {
    // No transpose is needed, because glm stores matrices by column as OpenGL expects.
    glUniformMatrix3fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}
void GlProgram::Set(const char* name, const glm::mat4& value) {
    glUniformMatrix4fv(Location(name), 1, GL_FALSE, glm::value_ptr(value));
}

}  // namespace engine::gl
