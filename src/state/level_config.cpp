/*
 * Turns an index into a level's template list into a new object under the given parent; the index
 * is tested as signed first, so a negative one never reaches the size_t cast.
 */
#include "state/level_config.h"

#include <cstddef>

#include "platform/log/log.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

Engine::GameObject* LevelConfig::GetTemplate(int i, Engine::Transform* parent) const {
    if (i < 0 || static_cast<std::size_t>(i) >= _templateList.size()) {
        Engine::Debug::LogError("LevelConfig " + std::to_string(_level) + ": no template " + std::to_string(i));
        return nullptr;
    }
    return Engine::Instantiate(_templateList[static_cast<std::size_t>(i)], parent);
}

}  // namespace VeldmarkStudio::Brannock
