/*
 * Copies a gun's model from its named template into the current world and remembers the newest
 * copy.
 */
#include "player/gun_settings.h"

#include "platform/log/log.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

Engine::GameObject* GunSettings::MakeModel() {
    // An empty name skips the lookup and takes the same error path as an unknown one.
    const Engine::ObjectTemplate* found =
        _modelTemplate.empty() ? nullptr : Engine::World::Current().FindTemplate(_modelTemplate);
    if (found == nullptr) {
        Engine::Debug::LogError("[GunSettings] \"" + _name + "\": no model template \"" + _modelTemplate + "\"");
        return _modelInstance.get();
    }
    Engine::GameObject* copy = Engine::World::Current().Instantiate(*found);
    copy->SetName(_name);
    _modelInstance = copy;
    return copy;
}

}  // namespace VeldmarkStudio::Brannock
