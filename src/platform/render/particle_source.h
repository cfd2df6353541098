#pragma once
// Reads the live particles of every particle system of a world into camera-facing quads.
namespace Engine {
class World;
}

namespace Engine::RenderDetail {
struct FrameData;
void CollectParticles(World& world, FrameData& out);
}  // namespace Engine::RenderDetail
