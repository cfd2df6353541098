#pragma once
// Level-design records kept with the content; no stage rule reads them.
#include <string>
#include <vector>

namespace Engine {
class GameObject;
class Transform;
}  // namespace Engine

namespace VeldmarkStudio::Brannock {

class SpotConfig {
public:
    int _id = 0;
    float _firstDelay = 0.0f;
    float _delay = 0.0f;
    int _makeCount = 0;

    [[nodiscard]] int ID() const { return _id; }
    void SetID(int id) { _id = id; }
    [[nodiscard]] float FristDelay() const { return _firstDelay; }
    [[nodiscard]] float Delay() const { return _delay; }
    [[nodiscard]] int MakeCount() const { return _makeCount; }
};

class LevelConfig {
public:
    int _level = 0;
    std::vector<std::string> _templateList;  // object template names
    std::vector<SpotConfig> spotConfigList;

    [[nodiscard]] int Level() const { return _level; }
    // A new copy of template i (nullptr, with the engine's error, for an unknown template).
    Engine::GameObject* GetTemplate(int i, Engine::Transform* parent = nullptr) const;
};

}  // namespace VeldmarkStudio::Brannock
