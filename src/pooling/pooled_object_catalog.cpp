/*
 * Maps class names to functions that add the matching component, and builds particle effect
 * templates on top of that table. Both public functions go through Find, so one new catalog row
 * makes a class available to both. The table is constant and lives as long as the program, which
 * is why Find can hand out plain pointers into it.
 */
#include "pooling/pooled_object_catalog.h"

#include <array>
#include <utility>

#include "platform/effects/particle_system.h"
#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "pooling/i_am_cube.h"
#include "pooling/pooled_effect.h"

namespace VeldmarkStudio::Brannock {

namespace {

struct Entry {
    std::string_view name;
    Engine::Component* (*add)(Engine::GameObject&);
    bool particlesOnFirstChild;
};

template <class T>
Engine::Component* Add(Engine::GameObject& o) {
    return o.AddComponent<T>();
}

constexpr std::array kCatalog{
    Entry{"MuzzleFlare", Add<MuzzleFlare>, false},
    Entry{"BulletShell", Add<BulletShell>, false},
    Entry{"DespwanMe", Add<DespwanMe>, false},
    Entry{"Walk", Add<Walk>, false},
    Entry{"SparkExplosion", Add<SparkExplosion>, false},
    Entry{"GroundRockHit", Add<GroundRockHit>, true},
    Entry{"BloodDropImpact", Add<BloodDropImpact>, false},
    Entry{"Impact", Add<Impact>, false},
    Entry{"BloodFountain", Add<BloodFountain>, false},
    Entry{"IAmCube", Add<IAmCube>, false},
};

// Compares the whole name, case included, so "DespwanMe" is found under exactly that spelling.
const Entry* Find(std::string_view className) {
    for (const Entry& e : kCatalog) {
        if (e.name == className) return &e;
    }
    return nullptr;
}

}  // namespace

Engine::Component* AddPooledObjectByName(Engine::GameObject& object, std::string_view className) {
    const Entry* e = Find(className);
    return e != nullptr ? e->add(object) : nullptr;
}

Engine::ObjectTemplate MakePooledEffectTemplate(std::string templateName, std::string className, Engine::EffectPreset preset) {
    // Copied before templateName is moved into the template, since the recipe needs the name again
    // whenever it runs.
    const std::string name = templateName;
    return Engine::ObjectTemplate{
        std::move(templateName), [name, className = std::move(className), preset](Engine::Transform* parent) {
            Engine::GameObject* o = Engine::GameObject::Create(name, parent);
            const Entry* e = Find(className);
            Engine::GameObject* holder =
                e != nullptr && e->particlesOnFirstChild ? Engine::GameObject::Create("Particles", o->transform()) : o;
            // The particle system goes on before the effect class, so it already exists when that
            // component is added.
            Engine::ConfigureEffect(*holder->AddComponent<Engine::ParticleSystem>(), preset);
            if (e != nullptr) {
                e->add(*o);
            } else {
                Engine::Debug::LogError("[PooledEffect] template \"" + name + "\": no pooled effect class \"" + className + "\"");
            }
            return o;
        }};
}

}  // namespace VeldmarkStudio::Brannock
