/*
 * Turns scene names into build indices and passes the work on to the current World, which holds
 * the registered scenes and takes the load requests. SceneIndex gives a negative index for an
 * unknown name, and both loads by name test for it first, so a misspelt name is logged and no
 * request is made.
 */
#include "platform/log/log.h"
#include "platform/runtime/scene.h"
#include "platform/runtime/world.h"

namespace Engine::SceneManager {

int Register(std::string name, SceneBuilder builder) {
    return World::Current().RegisterScene(std::move(name), std::move(builder));
}

std::vector<std::string> RegisteredSceneNames() { return World::Current().RegisteredSceneNames(); }

bool IsRegistered(std::string_view name) { return World::Current().SceneIndex(name) >= 0; }
int GetBuildIndexByName(std::string_view name) { return World::Current().SceneIndex(name); }

void LoadScene(std::string_view name) {
    const int index = World::Current().SceneIndex(name);
    if (index < 0) {
        Debug::LogError("scene \"" + std::string(name) + "\" is not registered");
        return;
    }
    World::Current().RequestSceneLoad(index);
}

void LoadScene(int buildIndex) { World::Current().RequestSceneLoad(buildIndex); }

// Gives null for an unknown name, so a caller must test the result before reading its progress or
// setting allowSceneActivation.
AsyncOperation* LoadSceneAsync(std::string_view name) {
    const int index = World::Current().SceneIndex(name);
    if (index < 0) {
        Debug::LogError("scene \"" + std::string(name) + "\" is not registered");
        return nullptr;
    }
    return World::Current().RequestSceneLoadAsync(index);
}

Scene& GetActiveScene() { return World::Current().activeScene(); }

Event<Scene&, LoadSceneMode>& sceneLoaded() { return World::Current().sceneLoaded; }

}  // namespace Engine::SceneManager
