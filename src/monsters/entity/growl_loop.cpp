/*
 * Keeps one endless coroutine running that looks up the monster's target afresh after each wait;
 * where a health component exists, Start connects StopGrowl to its zero-health event before
 * launching the loop.
 */
#include "monsters/entity/growl_loop.h"

#include "monsters/damage_interfaces.h"
#include "monsters/entity/monster.h"
#include "platform/audio/audio.h"
#include "platform/random/random.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void GrowlLoop::Start() {
    if (IHaveHealth* health = GetComponent<IHaveHealth>()) {
        health->GetZeroHealthEvent().AddListener(this, &GrowlLoop::StopGrowl);
    }
    StartCoroutine(Growl(), "Growl");
}

void GrowlLoop::StopGrowl() { StopAllCoroutines(); }

Engine::Routine GrowlLoop::Growl() {
    for (;;) {
        co_await Engine::Wait::Seconds(Engine::Random::Range(2.0f, 3.0f));
        const Monster* monster = GetComponent<Monster>();
        const Engine::GameObject* player = monster != nullptr ? monster->Target.get() : nullptr;
        // With no monster or no target the round ends uncounted and the loop goes back to its
        // wait, so it never spins.
        if (player == nullptr) continue;
        ++growls_;
        if (Engine::AudioSystem* audio = Engine::AudioSystem::CurrentOrNull()) {
            audio->FireCustomEvent("SFX_NamedMonsterGrowl", player->transform()->position());
        }
    }
}

}  // namespace VeldmarkStudio::Brannock
