#pragma once
// Draws a gathered frame with OpenGL 3.3 into its own off-screen target, so a window can show
// it and a screenshot can read it back. Needs a current GL context for its whole life.
#include <epoxy/gl.h>

#include <cstdint>
#include <vector>

#include "platform/render/frame_data.h"
#include "platform/render/gl_util.h"

namespace Engine::RenderDetail {

struct DrawStats {
    int drawCalls = 0;
    int instances = 0;
};

class SceneRenderer {
public:
    SceneRenderer() = default;
    ~SceneRenderer();
    SceneRenderer(const SceneRenderer&) = delete;
    SceneRenderer& operator=(const SceneRenderer&) = delete;

    // Compiles the programs and uploads the meshes; false (with an error logged) if that fails.
    bool Initialize();
    // Makes sure the target is `width` x `height`.
    void Resize(int width, int height);
    // Draws the frame into the target (left bound for whatever draws on top: the UI).
    void Draw(const FrameData& frame);
    // Binds the target for further drawing.
    void BindTarget() const;
    // Copies the target to the default framebuffer of the window.
    void Present(int windowWidth, int windowHeight) const;
    // Reads the target back, rows from the top, RGBA8.
    void ReadPixels(std::vector<std::uint8_t>& rgba) const;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const DrawStats& stats() const { return stats_; }

private:
    // Uniform locations, looked up once when the programs are linked.
    struct Locations {
        GLint viewProj = -1, invViewProj = -1, cameraPos = -1, fog = -1, fogRange = -1, fogColor = -1;
        GLint lightDir = -1, lightColor = -1, ambient = -1, skyTop = -1, skyHorizon = -1, skyGround = -1;
        GLint camRight = -1, camUp = -1, viewport = -1, pixelWorld = -1, outlinePass = -1, depth = -1;
        void Resolve(GLuint program);
    };
    struct MeshRange {
        GLint baseVertex = 0;
        GLsizei indexCount = 0;
        std::size_t indexOffset = 0;  // bytes
    };
    void SetCommonUniforms(const Locations& at, const FrameData& frame) const;
    void DrawSky(const FrameData& frame);
    void DrawSolidPass(const FrameData& frame, int pass, std::size_t* offsets);
    void DrawOutlines(const FrameData& frame, int pass, const std::size_t* offsets);
    void DrawDecals(const FrameData& frame, std::size_t offset);
    void DrawLines(const FrameData& frame, std::size_t offset);
    void DrawParticles(const FrameData& frame, std::size_t offset);
    // The instanced quad mesh, blended: lines and particles.
    void DrawBlendedQuads(std::size_t count);
    void BindSolidInstances(std::size_t offset) const;

    GLuint solidProgram_ = 0;
    GLuint skyProgram_ = 0;
    GLuint decalProgram_ = 0;
    GLuint lineProgram_ = 0;
    GLuint particleProgram_ = 0;
    Locations solidAt_, skyAt_, decalAt_, lineAt_, particleAt_;
    GLuint meshVbo_ = 0;
    GLuint meshIbo_ = 0;
    GLuint solidVao_ = 0;
    GLuint decalVao_ = 0;
    GLuint lineVao_ = 0;
    GLuint particleVao_ = 0;
    GLuint emptyVao_ = 0;
    StreamBuffer instances_;
    MeshRange meshes_[kMeshCount];

    GLuint fbo_ = 0;
    GLuint decalFbo_ = 0;  // same colour, no depth: decals read the depth as a texture
    GLuint colorTex_ = 0;
    GLuint depthTex_ = 0;
    int width_ = 0;
    int height_ = 0;
    DrawStats stats_;
};

}  // namespace Engine::RenderDetail
