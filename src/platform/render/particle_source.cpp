/*
 * Turns the live particles of a world's active systems into world-space instances appended to the
 * frame. It first lists the tint and blending of each visible particle renderer in the world, then
 * matches systems to these looks by their shared game object. Particles simulated in local space
 * are moved and scaled by the system's transform; the positions of others are used as they are.
 * Without an effects service nothing is added.
 */
#include "platform/render/particle_source.h"

#include "platform/effects/effects_system.h"
#include "platform/effects/particle_system.h"
#include "platform/graphics/renderers.h"
#include "platform/render/frame_data.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/world.h"

namespace Engine::RenderDetail {
namespace {

struct Look {
    const GameObject* owner;
    Color tint;
    bool additive;
};

}  // namespace

void CollectParticles(World& world, FrameData& out) {
    const auto* effects = world.FindService<EffectsSystem>();
    if (effects == nullptr) return;
    // Looks by owner, gathered once a frame (a handful of entries; the list keeps its capacity).
    static std::vector<Look> looks;
    // The list is static, so it holds the previous call's owner pointers until cleared, and calls
    // must not overlap.
    looks.clear();
    for (const ParticleSystemRenderer* r : ParticleSystemRenderer::All()) {
        if (r->world() != &world || !r->isVisibleInScene()) continue;
        const Material* m = r->sharedMaterial();
        looks.push_back({r->gameObject(), m != nullptr ? m->color() : Color::white(), r->additive()});
    }
    for (const ParticleSystem* ps : effects->activeSystems()) {
        if (ps->particleCount() == 0) continue;
        Look look{nullptr, Color::white(), false};
        for (const Look& l : looks) {
            if (l.owner == ps->gameObject()) {
                look = l;
                break;
            }
        }
        const bool local = ps->main.simulationSpace == ParticleSystemSimulationSpace::Local;
        const Matrix4x4 toWorld = local ? ps->transform()->localToWorldMatrix() : Matrix4x4::identity();
        // A particle has a single size, so the length of the matrix's first column stands for the
        // whole scale: scale (2, 3, 1) doubles it.
        const float scale = local ? toWorld.GetColumn3(0).magnitude() : 1.0f;
        int index = 0;
        for (const Particle& p : ps->particles()) {
            const Vector3 w = local ? toWorld.MultiplyPoint3x4(p.position) : p.position;
            ParticleInstance q{};
            q.position[0] = w.x;
            q.position[1] = w.y;
            q.position[2] = w.z;
            q.position[3] = p.size * scale;
            const Color c = p.color * look.tint;
            q.color[0] = c.r;
            q.color[1] = c.g;
            q.color[2] = c.b;
            q.color[3] = c.a;
            // A fixed spin per particle breaks up the row of identical soft dots.
            q.rotation = static_cast<float>((index * 37) % 360) * 0.0174533f;
            q.additive = look.additive ? 1.0f : 0.0f;
            out.particles.push_back(q);
            ++index;
        }
    }
}

}  // namespace Engine::RenderDetail
