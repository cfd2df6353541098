/*
 * Draws one collected frame with OpenGL into a private colour and depth target, which Present
 * copies to the window or ReadPixels copies to memory. Initialize must succeed before the first
 * Draw: it links the programs and packs the meshes into shared buffers. Draw then fits the target
 * to the frame, reserves one instance buffer, and runs the passes in a fixed order: sky,
 * receivers, decals, opaque, transparent, additive, lines, particles. The passes share GL state,
 * so each puts back the blending, culling and depth settings it changes. All of it, the destructor
 * included, needs the GL context to be current.
 */
#include "platform/render/scene_renderer.h"

#include <cmath>
#include <cstddef>

#include "platform/log/log.h"
#include "platform/render/meshes.h"
#include "platform/render/shaders.h"

namespace Engine::RenderDetail {
namespace {

const void* Offset(std::size_t bytes) { return reinterpret_cast<const void*>(bytes); }  // NOLINT: GL takes offsets as pointers

void Uniform3(GLint at, Vector3 v) { glUniform3f(at, v.x, v.y, v.z); }
void Uniform3(GLint at, Color c) { glUniform3f(at, c.r, c.g, c.b); }
// GL_FALSE means no transposing: the 16 floats are handed over as they lie in memory, and GL takes
// each group of four as a column.
void UniformMatrix(GLint at, const Matrix4x4& m) { glUniformMatrix4fv(at, 1, GL_FALSE, &m.m[0][0]); }

// Instanced float attributes: `count` consecutive vec4 (or smaller) slots.
void InstanceAttrib(GLuint location, GLint components, GLsizei stride, std::size_t offset) {
    // The attribute is tied to whatever GL_ARRAY_BUFFER is bound at this moment and is recorded in
    // the bound VAO, so callers bind the VAO and the instance buffer first.
    glEnableVertexAttribArray(location);
    glVertexAttribPointer(location, components, GL_FLOAT, GL_FALSE, stride, Offset(offset));
    // A divisor of 1 moves the attribute on once per instance instead of once per vertex, so every
    // vertex of a mesh copy sees the same values.
    glVertexAttribDivisor(location, 1);
}

}  // namespace

SceneRenderer::~SceneRenderer() {
    const GLuint programs[] = {solidProgram_, skyProgram_, decalProgram_, lineProgram_, particleProgram_};
    for (GLuint p : programs) {
        if (p != 0) glDeleteProgram(p);
    }
    const GLuint vaos[] = {solidVao_, decalVao_, lineVao_, particleVao_, emptyVao_};
    // GL ignores names that are 0 in these calls, so the vertex arrays and buffers need no test of
    // their own.
    glDeleteVertexArrays(5, vaos);
    glDeleteBuffers(1, &meshVbo_);
    glDeleteBuffers(1, &meshIbo_);
    if (fbo_ != 0) glDeleteFramebuffers(1, &fbo_);
    if (decalFbo_ != 0) glDeleteFramebuffers(1, &decalFbo_);
    if (colorTex_ != 0) glDeleteTextures(1, &colorTex_);
    if (depthTex_ != 0) glDeleteTextures(1, &depthTex_);
}

bool SceneRenderer::Initialize() {
    solidProgram_ = LinkProgram("solid", Shaders::kSolidVertex, Shaders::kSolidFragment);
    skyProgram_ = LinkProgram("sky", Shaders::kSkyVertex, Shaders::kSkyFragment);
    decalProgram_ = LinkProgram("decal", Shaders::kDecalVertex, Shaders::kDecalFragment);
    lineProgram_ = LinkProgram("line", Shaders::kLineVertex, Shaders::kLineFragment);
    particleProgram_ = LinkProgram("particle", Shaders::kParticleVertex, Shaders::kParticleFragment);
    // One missing program fails the whole start. Those that did link are deleted by the
    // destructor.
    if (solidProgram_ == 0 || skyProgram_ == 0 || decalProgram_ == 0 || lineProgram_ == 0 || particleProgram_ == 0) return false;
    solidAt_.Resolve(solidProgram_);
    skyAt_.Resolve(skyProgram_);
    decalAt_.Resolve(decalProgram_);
    lineAt_.Resolve(lineProgram_);
    particleAt_.Resolve(particleProgram_);

    // Every mesh in one vertex and one index buffer.
    const std::vector<MeshData> all = MakeAllMeshes();
    std::vector<MeshVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Mesh constants such as kMeshBox index meshes_, so MakeAllMeshes must return at least
    // kMeshCount meshes in the order of those constants.
    for (int i = 0; i < kMeshCount; ++i) {
        // Both offsets are taken before the mesh is appended, so they mark its start. Indices stay
        // local to their mesh, and the draw call adds baseVertex. If the first mesh had 24
        // vertices and 36 indices, the second would get baseVertex 24 and a byte offset of 36 * 4
        // = 144.
        meshes_[i].baseVertex = static_cast<GLint>(vertices.size());
        meshes_[i].indexOffset = indices.size() * sizeof(std::uint32_t);
        meshes_[i].indexCount = static_cast<GLsizei>(all[static_cast<std::size_t>(i)].indices.size());
        vertices.insert(vertices.end(), all[static_cast<std::size_t>(i)].vertices.begin(), all[static_cast<std::size_t>(i)].vertices.end());
        indices.insert(indices.end(), all[static_cast<std::size_t>(i)].indices.begin(), all[static_cast<std::size_t>(i)].indices.end());
    }
    glGenBuffers(1, &meshVbo_);
    glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)), vertices.data(), GL_STATIC_DRAW);
    glGenBuffers(1, &meshIbo_);
    instances_.Create(GL_ARRAY_BUFFER);

    // Each kind of instance has its own VAO, because the attributes from location 2 up are laid
    // out differently for each. Locations 0 and 1 hold the mesh data, are the same in all four,
    // and are set once here; the instance attributes are pointed again for every draw.
    GLuint* vaos[] = {&solidVao_, &decalVao_, &lineVao_, &particleVao_};
    for (GLuint* vao : vaos) {
        glGenVertexArrays(1, vao);
        glBindVertexArray(*vao);
        glBindBuffer(GL_ARRAY_BUFFER, meshVbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), Offset(3 * sizeof(float)));
        // The index buffer binding is part of the VAO, so each VAO has to bind it. The data is
        // uploaded only once, on the first round, when solidVao_ is the one bound.
        if (*vao == solidVao_) {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)), indices.data(),
                         GL_STATIC_DRAW);
        } else {
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, meshIbo_);
        }
    }
    // A core profile refuses to draw with no VAO bound, even when no attributes are used. The sky
    // pass binds this one.
    glGenVertexArrays(1, &emptyVao_);
    // Unbound so that a later index buffer binding cannot change the last VAO by accident.
    glBindVertexArray(0);
    return true;
}

// Called on every Draw, so an unchanged size returns at once. Otherwise the storage is replaced
// under the same texture names, which are created only the first time. Sizes are raised to at
// least 1, because a framebuffer with an empty attachment is not complete and height_ is used as a
// divisor.
void SceneRenderer::Resize(int width, int height) {
    if (width == width_ && height == height_ && fbo_ != 0) return;
    width_ = width > 0 ? width : 1;
    height_ = height > 0 ? height : 1;
    if (fbo_ == 0) {
        glGenFramebuffers(1, &fbo_);
        glGenFramebuffers(1, &decalFbo_);
        glGenTextures(1, &colorTex_);
        glGenTextures(1, &depthTex_);
    }
    glBindTexture(GL_TEXTURE_2D, colorTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width_, height_, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, width_, height_, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    // The decal pass samples this texture. Nearest filtering keeps each sample a depth that was
    // really drawn; blending across an edge would give a depth where no surface is.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
    // An incomplete target is logged but does not stop the run.
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) Debug::LogError("renderer: frame target incomplete");
    // The second framebuffer shares the colour texture but has no depth attached, which lets
    // DrawDecals read the depth texture while it draws.
    glBindFramebuffer(GL_FRAMEBUFFER, decalFbo_);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colorTex_, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void SceneRenderer::BindTarget() const {
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    // The viewport is not part of the framebuffer, and other drawing may have changed it, so it is
    // set together with the binding.
    glViewport(0, 0, width_, height_);
}

// One set of names serves all the programs. A uniform that a program does not have gives -1, and
// GL silently ignores a write to location -1, so SetCommonUniforms can set everything without
// asking which program it has.
void SceneRenderer::Locations::Resolve(GLuint p) {
    viewProj = glGetUniformLocation(p, "uViewProj");
    invViewProj = glGetUniformLocation(p, "uInvViewProj");
    cameraPos = glGetUniformLocation(p, "uCameraPos");
    fog = glGetUniformLocation(p, "uFog");
    fogRange = glGetUniformLocation(p, "uFogRange");
    fogColor = glGetUniformLocation(p, "uFogColor");
    lightDir = glGetUniformLocation(p, "uLightDir");
    lightColor = glGetUniformLocation(p, "uLightColor");
    ambient = glGetUniformLocation(p, "uAmbient");
    skyTop = glGetUniformLocation(p, "uSkyTop");
    skyHorizon = glGetUniformLocation(p, "uSkyHorizon");
    skyGround = glGetUniformLocation(p, "uSkyGround");
    camRight = glGetUniformLocation(p, "uCamRight");
    camUp = glGetUniformLocation(p, "uCamUp");
    viewport = glGetUniformLocation(p, "uViewport");
    pixelWorld = glGetUniformLocation(p, "uPixelWorld");
    outlinePass = glGetUniformLocation(p, "uOutlinePass");
    depth = glGetUniformLocation(p, "uDepth");
}

// Writes go to the program in use, so glUseProgram must come first and `at` must belong to that
// same program. The values stay with the program until they are set again.
void SceneRenderer::SetCommonUniforms(const Locations& at, const FrameData& f) const {
    const RenderSettingsState& s = f.settings;
    UniformMatrix(at.viewProj, f.camera.viewProjection);
    UniformMatrix(at.invViewProj, f.camera.inverseViewProjection);
    Uniform3(at.cameraPos, f.camera.position);
    // The shader gets the fog mode as a float: 0 for linear, 1 for exponential and 2 for any other
    // mode. Whether fog is on at all travels separately in the first component.
    const float mode = s.fogMode == FogMode::Linear ? 0.0f : (s.fogMode == FogMode::Exponential ? 1.0f : 2.0f);
    glUniform4f(at.fog, s.fog ? 1.0f : 0.0f, s.fogDensity, mode, 0.0f);
    glUniform2f(at.fogRange, s.fogStartDistance, s.fogEndDistance);
    Uniform3(at.fogColor, s.fogColor);
    Uniform3(at.lightDir, f.lightDirection);
    // Colour and intensity are multiplied here, so the shader receives one ready value; red 0.5 at
    // intensity 2 is sent as 1.0.
    const Color lc{f.lightColor.r * f.lightIntensity, f.lightColor.g * f.lightIntensity, f.lightColor.b * f.lightIntensity, 1};
    Uniform3(at.lightColor, lc);
    const Color amb{s.ambientLight.r * s.ambientIntensity, s.ambientLight.g * s.ambientIntensity, s.ambientLight.b * s.ambientIntensity, 1};
    Uniform3(at.ambient, amb);
    Uniform3(at.skyTop, s.skyTopColor);
    Uniform3(at.skyHorizon, s.skyHorizonColor);
    Uniform3(at.skyGround, s.skyGroundColor);
    Uniform3(at.camRight, f.camera.right);
    Uniform3(at.camUp, f.camera.up);
    glUniform2f(at.viewport, static_cast<float>(width_), static_cast<float>(height_));
    // The height one pixel covers at distance 1, taking the field of view as vertical and in
    // degrees. For 60 degrees and 720 rows it is 2 * tan(30°) / 720, about 0.0016; at distance 10
    // a pixel covers ten times that.
    const float pixelWorld = 2.0f * std::tan(f.camera.fieldOfView * 0.5f * 3.14159265f / 180.0f) / static_cast<float>(height_);
    glUniform1f(at.pixelWorld, pixelWorld);
}

// `offset` is the byte position of the batch in the instance buffer, and solidVao_ must be bound.
// A matrix takes one location per vector: 2 to 5 for the model, 6 to 8 for the normal matrix,
// which is read as three groups of three floats without padding. The locations must agree with the
// solid vertex shader, and the members with SolidInstance.
void SceneRenderer::BindSolidInstances(std::size_t offset) const {
    constexpr GLsizei stride = sizeof(SolidInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    for (GLuint c = 0; c < 4; ++c) InstanceAttrib(2 + c, 4, stride, offset + offsetof(SolidInstance, model) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 3; ++c) InstanceAttrib(6 + c, 3, stride, offset + offsetof(SolidInstance, normal) + c * 3 * sizeof(float));
    InstanceAttrib(9, 4, stride, offset + offsetof(SolidInstance, color));
    InstanceAttrib(10, 4, stride, offset + offsetof(SolidInstance, outline));
    InstanceAttrib(11, 4, stride, offset + offsetof(SolidInstance, params));
    InstanceAttrib(12, 4, stride, offset + offsetof(SolidInstance, texture));
    InstanceAttrib(13, 4, stride, offset + offsetof(SolidInstance, emission));
}

// Draws a single triangle without any vertex data, so the vertex shader has to produce the
// positions itself. With depth testing and writing off, the cleared depth is kept and everything
// drawn later covers the sky.
void SceneRenderer::DrawSky(const FrameData& f) {
    glUseProgram(skyProgram_);
    SetCommonUniforms(skyAt_, f);
    glBindVertexArray(emptyVao_);
    glDepthMask(GL_FALSE);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats_.drawCalls;
    glEnable(GL_CULL_FACE);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

// Draws one pass with one instanced call per mesh that has instances. The shared uniforms must
// already be set on solidProgram_. The byte offset of each batch is left in `offsets`, which
// DrawOutlines needs; meshes without instances are skipped and keep their old entry.
void SceneRenderer::DrawSolidPass(const FrameData& f, int pass, std::size_t* offsets) {
    glUseProgram(solidProgram_);
    glUniform1f(solidAt_.outlinePass, 0.0f);
    glBindVertexArray(solidVao_);
    for (int mesh = 0; mesh < kMeshCount; ++mesh) {
        const SolidBatch& b = f.solids[static_cast<std::size_t>(pass)][static_cast<std::size_t>(mesh)];
        const std::size_t n = b.size();
        if (n == 0) continue;
        // Outlined instances first, so the hull pass can draw just that prefix. One draw reads
        // both lists as a single array, so the plain ones must follow with no padding between.
        offsets[mesh] = instances_.Append(b.outlined.data(), b.outlined.size() * sizeof(SolidInstance));
        instances_.Continue(b.plain.data(), b.plain.size() * sizeof(SolidInstance));
        BindSolidInstances(offsets[mesh]);
        const MeshRange& r = meshes_[mesh];
        // `n` covers both lists. With 3 outlined and 5 plain instances this call draws 8, and
        // DrawOutlines later draws only the first 3 from the same offset.
        glDrawElementsInstancedBaseVertex(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT, Offset(r.indexOffset), static_cast<GLsizei>(n),
                                          r.baseVertex);
        ++stats_.drawCalls;
        stats_.instances += static_cast<int>(n);
    }
}

// Must follow DrawSolidPass for the same pass in the same frame, because it reads the instances
// that call uploaded and uploads none itself. They were counted there too, so only the draw calls
// are added to the stats.
void SceneRenderer::DrawOutlines(const FrameData& f, int pass, const std::size_t* offsets) {
    glUseProgram(solidProgram_);
    glUniform1f(solidAt_.outlinePass, 1.0f);
    glBindVertexArray(solidVao_);
    // With front faces culled only the far side of each hull is drawn. The depth already written
    // by the solid draw hides it behind the object, leaving just a rim around the edge.
    glCullFace(GL_FRONT);
    for (int mesh = 0; mesh < kMeshCount; ++mesh) {
        const SolidBatch& b = f.solids[static_cast<std::size_t>(pass)][static_cast<std::size_t>(mesh)];
        if (b.outlined.empty() || mesh == kMeshPlane) continue;  // a flat plane has no silhouette to outline
        BindSolidInstances(offsets[mesh]);
        const MeshRange& r = meshes_[mesh];
        glDrawElementsInstancedBaseVertex(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT, Offset(r.indexOffset),
                                          static_cast<GLsizei>(b.outlined.size()), r.baseVertex);
        ++stats_.drawCalls;
    }
    glCullFace(GL_BACK);
}

// Runs between the receivers and the opaque pass, so the depth it reads holds receivers only and
// the decals do not land on objects drawn later. Sampling a texture that is attached to the bound
// framebuffer gives undefined results, which is the reason for switching to decalFbo_.
void SceneRenderer::DrawDecals(const FrameData& f, std::size_t offset) {
    if (f.decals.empty()) return;
    // Read the receivers' depth as a texture while drawing into the colour only.
    glBindFramebuffer(GL_FRAMEBUFFER, decalFbo_);
    glUseProgram(decalProgram_);
    SetCommonUniforms(decalAt_, f);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, depthTex_);
    glUniform1i(decalAt_.depth, 0);
    glBindVertexArray(decalVao_);
    constexpr GLsizei stride = sizeof(DecalInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    // Two 4x4 matrices fill locations 2 to 9, four each. The numbers overlap those of solid
    // instances, which does no harm because decalVao_ keeps its own set.
    for (GLuint c = 0; c < 4; ++c) InstanceAttrib(2 + c, 4, stride, offset + offsetof(DecalInstance, volume) + c * 4 * sizeof(float));
    for (GLuint c = 0; c < 4; ++c) InstanceAttrib(6 + c, 4, stride, offset + offsetof(DecalInstance, worldToLocal) + c * 4 * sizeof(float));
    InstanceAttrib(10, 4, stride, offset + offsetof(DecalInstance, color));
    InstanceAttrib(11, 4, stride, offset + offsetof(DecalInstance, shape));
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glCullFace(GL_FRONT);  // back faces, so it still works with the camera inside the slab
    glEnable(GL_BLEND);
    // The source colour counts as already multiplied by its alpha, so it is added as it is and
    // only the background is scaled.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    const MeshRange& r = meshes_[kMeshBox];
    glDrawElementsInstancedBaseVertex(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT, Offset(r.indexOffset),
                                      static_cast<GLsizei>(f.decals.size()), r.baseVertex);
    ++stats_.drawCalls;
    glDisable(GL_BLEND);
    glCullFace(GL_BACK);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    // The depth texture is let go before fbo_ is bound again, since the following passes test and
    // write that same texture.
    glBindTexture(GL_TEXTURE_2D, 0);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
}

void SceneRenderer::DrawLines(const FrameData& f, std::size_t offset) {
    if (f.lines.empty()) return;
    glUseProgram(lineProgram_);
    SetCommonUniforms(lineAt_, f);
    glBindVertexArray(lineVao_);
    constexpr GLsizei stride = sizeof(LineInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    InstanceAttrib(2, 4, stride, offset + offsetof(LineInstance, p0));
    InstanceAttrib(3, 4, stride, offset + offsetof(LineInstance, p1));
    InstanceAttrib(4, 4, stride, offset + offsetof(LineInstance, c0));
    InstanceAttrib(5, 4, stride, offset + offsetof(LineInstance, c1));
    // A single float per line. Under the blending in DrawBlendedQuads a fragment with alpha 0
    // leaves the background whole and is simply added, so glowing and ordinary lines can share one
    // draw call.
    InstanceAttrib(6, 1, stride, offset + offsetof(LineInstance, additive));
    DrawBlendedQuads(f.lines.size());
}

void SceneRenderer::DrawParticles(const FrameData& f, std::size_t offset) {
    if (f.particles.empty()) return;
    glUseProgram(particleProgram_);
    SetCommonUniforms(particleAt_, f);
    glBindVertexArray(particleVao_);
    constexpr GLsizei stride = sizeof(ParticleInstance);
    glBindBuffer(GL_ARRAY_BUFFER, instances_.id());
    InstanceAttrib(2, 4, stride, offset + offsetof(ParticleInstance, position));
    InstanceAttrib(3, 4, stride, offset + offsetof(ParticleInstance, color));
    // Reads two floats, rotation and whatever lies right after it in ParticleInstance, so the
    // order of those members matters.
    InstanceAttrib(4, 2, stride, offset + offsetof(ParticleInstance, rotation));
    DrawBlendedQuads(f.particles.size());
}

// Shared ending of DrawLines and DrawParticles, which must already have bound their program, VAO
// and instance attributes. Depth testing stays on, so solid objects still hide the quads behind
// them.
void SceneRenderer::DrawBlendedQuads(std::size_t count) {
    const MeshRange& r = meshes_[kMeshQuad];
    // Premultiplied blending over the scene, both faces, without writing depth.
    glDisable(GL_CULL_FACE);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDrawElementsInstancedBaseVertex(GL_TRIANGLES, r.indexCount, GL_UNSIGNED_INT, Offset(r.indexOffset),
                                      static_cast<GLsizei>(count), r.baseVertex);
    ++stats_.drawCalls;
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
}

void SceneRenderer::Draw(const FrameData& f) {
    stats_ = {};
    // Comes before any uniforms are set, because the viewport and pixel-size uniforms are worked
    // out from width_ and height_.
    Resize(f.width, f.height);
    BindTarget();

    // One upload buffer for the whole frame, sized for every block plus alignment.
    std::size_t bytes = f.lines.size() * sizeof(LineInstance) + f.decals.size() * sizeof(DecalInstance) +
                        f.particles.size() * sizeof(ParticleInstance) + 64;
    // Every batch is counted with some slack of its own, while decals, lines and particles share
    // the extra 64 bytes above. A new kind of instance appended later in Draw has to be added to
    // this sum.
    for (const auto& pass : f.solids) {
        for (const auto& b : pass) bytes += b.size() * sizeof(SolidInstance) + 32;
    }
    instances_.Begin(bytes);

    // The UI layer draws in the same context between two frames, so blending, depth and culling
    // are set afresh and not assumed.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // outward triangles wind clockwise on screen in this left-handed world
    glClearColor(0, 0, 0, 1);
    // glClear obeys the depth mask. A pass that ended with depth writes off would leave the last
    // frame's depth in place here, so each one turns them on again.
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawSky(f);

    glUseProgram(solidProgram_);
    // Set once for all the solid passes of the frame, since the values stay with the program while
    // others are in use.
    SetCommonUniforms(solidAt_, f);
    std::size_t offsets[kPassCount][kMeshCount] = {};
    // Ground and props first: projectors land on them only.
    DrawSolidPass(f, kPassReceivers, offsets[kPassReceivers]);
    DrawOutlines(f, kPassReceivers, offsets[kPassReceivers]);
    const std::size_t decalOffset = instances_.Append(f.decals.data(), f.decals.size() * sizeof(DecalInstance));
    DrawDecals(f, decalOffset);

    glUseProgram(solidProgram_);
    // Drawn after the decals, so these objects cover decals on the ground behind them and receive
    // none themselves.
    DrawSolidPass(f, kPassOpaque, offsets[kPassOpaque]);
    DrawOutlines(f, kPassOpaque, offsets[kPassOpaque]);

    // See-through things last, without writing depth.
    glEnable(GL_BLEND);
    glDepthMask(GL_FALSE);
    // Ordinary alpha blending with colours not yet multiplied: at alpha 0.25 the result is a
    // quarter of the new colour and three quarters of the old. These passes get no outlines.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    DrawSolidPass(f, kPassTransparent, offsets[kPassTransparent]);
    // The background is kept whole and the colour times its alpha is added, so the result can only
    // get brighter, and the order of the additive instances does not matter unless the colour
    // reaches its limit.
    glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    DrawSolidPass(f, kPassAdditive, offsets[kPassAdditive]);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    // Lines and particles come last and test against the depth of the solid passes. Transparent
    // objects wrote no depth, so they do not hide lines or particles behind them.
    const std::size_t lineOffset = instances_.Append(f.lines.data(), f.lines.size() * sizeof(LineInstance));
    DrawLines(f, lineOffset);
    const std::size_t particleOffset = instances_.Append(f.particles.data(), f.particles.size() * sizeof(ParticleInstance));
    DrawParticles(f, particleOffset);

    glBindVertexArray(0);
    glUseProgram(0);
}

// Stretches the target over the whole window, so a size that differs still fills it. Both sides
// have their rows bottom-up and no flip is needed. The window's framebuffer is left bound, so
// drawing into the scene target again takes a BindTarget.
void SceneRenderer::Present(int windowWidth, int windowHeight) const {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, width_, height_, 0, 0, windowWidth, windowHeight, GL_COLOR_BUFFER_BIT, GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void SceneRenderer::ReadPixels(std::vector<std::uint8_t>& rgba) const {
    const auto w = static_cast<std::size_t>(width_);
    const auto h = static_cast<std::size_t>(height_);
    rgba.resize(w * h * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
    // Rows are packed without padding, matching the w * h * 4 bytes reserved above.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL rows run bottom-up; images run top-down.
    std::vector<std::uint8_t> row(w * 4);
    // Swaps rows from the outside in. With 5 rows, 0 changes places with 4 and 1 with 3, and the
    // middle row stays; h / 2 = 2 rounds down for exactly that reason.
    for (std::size_t y = 0; y < h / 2; ++y) {
        std::uint8_t* a = rgba.data() + y * w * 4;
        std::uint8_t* b = rgba.data() + (h - 1 - y) * w * 4;
        std::copy(a, a + w * 4, row.data());
        std::copy(b, b + w * 4, a);
        std::copy(row.data(), row.data() + w * 4, b);
    }
    // Blending also changes the alpha stored in the target: alpha 0.5 drawn over 1 in the
    // transparent pass gives 0.5 * 0.5 + 1 * 0.5 = 0.75. Setting each fourth byte to 255 keeps
    // such spots from being see-through in the saved image.
    for (std::size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255;
}

}  // namespace Engine::RenderDetail
