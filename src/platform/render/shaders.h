#pragma once
// GLSL sources of the scene renderer (OpenGL 3.3 core).
namespace Engine::RenderDetail::Shaders {
extern const char* const kSolidVertex;
extern const char* const kSolidFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kDecalVertex;
extern const char* const kDecalFragment;
extern const char* const kLineVertex;
extern const char* const kLineFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
}  // namespace Engine::RenderDetail::Shaders
