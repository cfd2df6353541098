#pragma once
// Small helpers over raw OpenGL (through epoxy) for the renderer's own use.
#include <epoxy/gl.h>

#include <string>

namespace Engine::RenderDetail {

// Compiles and links a vertex + fragment program; on failure logs the driver's message and
// returns 0.
[[nodiscard]] GLuint LinkProgram(const char* name, const char* vertexSource, const char* fragmentSource);

// A growable buffer that is refilled every frame.
class StreamBuffer {
public:
    StreamBuffer() = default;
    ~StreamBuffer();
    StreamBuffer(const StreamBuffer&) = delete;
    StreamBuffer& operator=(const StreamBuffer&) = delete;

    void Create(GLenum target);
    // Starts a frame: orphans the storage so the driver need not wait for the last frame.
    void Begin(std::size_t bytesNeeded);
    // Appends `bytes` and returns their offset in the buffer.
    std::size_t Append(const void* data, std::size_t bytes);
    // Appends `bytes` right after the previous block, with no padding, so that the two read as
    // one array of instances; returns their offset.
    std::size_t Continue(const void* data, std::size_t bytes);
    [[nodiscard]] GLuint id() const { return id_; }

private:
    GLuint id_ = 0;
    GLenum target_ = GL_ARRAY_BUFFER;
    std::size_t capacity_ = 0;
    std::size_t used_ = 0;
};

}  // namespace Engine::RenderDetail
