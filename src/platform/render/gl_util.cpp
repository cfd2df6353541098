/*
 * Builds shader programs from source pairs and streams per-frame data into GL buffers. A program
 * is all or nothing: a failed compile or link is logged, its GL objects are deleted and 0 comes
 * back. A buffer is created once, then each frame runs Begin followed by appends, whose returned
 * offsets hold until the next Begin.
 */
#include "platform/render/gl_util.h"

#include <string>
#include <vector>

#include "platform/log/log.h"

namespace Engine::RenderDetail {
namespace {

// The compiler's or the linker's message about `id`, read through the matching pair of GL calls.
template <class GetParameter, class GetInfoLog>
std::string InfoLog(GLuint id, GetParameter getParameter, GetInfoLog getInfoLog) {
    GLint len = 0;
    getParameter(id, GL_INFO_LOG_LENGTH, &len);
    // The reported length counts the terminating NUL and is 0 when there is no log; the one zeroed
    // char then still reads as an empty string.
    std::vector<char> log(static_cast<std::size_t>(len > 1 ? len : 1));
    getInfoLog(id, len, nullptr, log.data());
    return log.data();
}

GLuint Compile(const char* name, GLenum type, const char* source) {
    const GLuint s = glCreateShader(type);
    glShaderSource(s, 1, &source, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (ok == 0) {
        Debug::LogError(std::string("renderer: shader ") + name + (type == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                        " failed: " + InfoLog(s, glGetShaderiv, glGetShaderInfoLog));
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GLuint LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource) {
    const GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexSource);
    const GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    // Both stages are compiled before either is checked, so one run logs the errors of both.
    if (vs == 0 || fs == 0) {
        if (vs != 0) glDeleteShader(vs);
        if (fs != 0) glDeleteShader(fs);
        return 0;
    }
    const GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked for deletion here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (ok == 0) {
        Debug::LogError(std::string("renderer: program ") + name + " failed to link: " + InfoLog(p, glGetProgramiv, glGetProgramInfoLog));
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

// The GL context must still be current here.
StreamBuffer::~StreamBuffer() {
    if (id_ != 0) glDeleteBuffers(1, &id_);
}

void StreamBuffer::Create(GLenum target) {
    target_ = target;
    glGenBuffers(1, &id_);
}

void StreamBuffer::Begin(std::size_t bytesNeeded) {
    glBindBuffer(target_, id_);
    // Capacity starts at 64 KiB, doubles until the request fits and never shrinks: 200000 bytes
    // gives 262144.
    if (bytesNeeded > capacity_) {
        capacity_ = capacity_ == 0 ? 64 * 1024 : capacity_;
        while (capacity_ < bytesNeeded) capacity_ *= 2;
    }
    glBufferData(target_, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    used_ = 0;
}

// Rounds the start up to a multiple of 16: with 180 bytes used, the block goes to 192. The 12
// skipped bytes count against the size given to Begin, since nothing here grows the storage.
std::size_t StreamBuffer::Append(const void* data, std::size_t bytes) {
    // Keep every block 16-byte aligned for attribute offsets.
    const std::size_t offset = (used_ + 15u) & ~std::size_t{15u};
    glBindBuffer(target_, id_);
    if (bytes > 0) glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    used_ = offset + bytes;
    return offset;
}

std::size_t StreamBuffer::Continue(const void* data, std::size_t bytes) {
    const std::size_t offset = used_;
    glBindBuffer(target_, id_);
    if (bytes > 0) glBufferSubData(target_, static_cast<GLintptr>(offset), static_cast<GLsizeiptr>(bytes), data);
    used_ = offset + bytes;
    return offset;
}

}  // namespace Engine::RenderDetail
