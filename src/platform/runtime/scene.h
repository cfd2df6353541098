#pragma once
// Scenes by name. A scene is built by a registered builder (code or a content layout) and holds
// root objects. Loading a scene replaces the active one at the end of the frame; objects moved
// with DontDestroyOnLoad survive. sceneLoaded tells listeners the new scene's name and index.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/runtime/event.h"

namespace Engine {

class GameObject;

class Scene {
public:
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] bool isLoaded() const { return loaded_; }
    [[nodiscard]] const std::vector<GameObject*>& GetRootGameObjects() const { return roots_; }
    [[nodiscard]] int rootCount() const { return static_cast<int>(roots_.size()); }

private:
    friend class World;
    friend class Transform;
    friend class GameObject;
    std::string name_;
    int buildIndex_ = -1;
    bool loaded_ = false;
    std::vector<GameObject*> roots_;
};

enum class LoadSceneMode { Single, Additive };

// Progress of an asynchronous load.
class AsyncOperation {
public:
    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    // While false the load stops at 0.9 and waits (as a loading screen may want).
    bool allowSceneActivation = true;
    Event<AsyncOperation*> completed;

private:
    friend class World;
    float progress_ = 0.0f;
    bool done_ = false;
    int sceneIndex_ = -1;
    int framesLeft_ = 0;
};

using SceneBuilder = std::function<void()>;

namespace SceneManager {
// Registers a scene under its name; the registration order gives build indices 0, 1, ...
// Registering a name again replaces its builder.
int Register(std::string name, SceneBuilder builder);
// Names of the registered scenes, in build-index order.
[[nodiscard]] std::vector<std::string> RegisteredSceneNames();
[[nodiscard]] bool IsRegistered(std::string_view name);
// Build index of a registered scene, or -1 for an unknown name.
[[nodiscard]] int GetBuildIndexByName(std::string_view name);
// Loads a scene at the end of the current frame; unknown names log an error and do nothing.
void LoadScene(std::string_view name);
void LoadScene(int buildIndex);
// Loads over a few frames, reporting progress; activation happens at the end of a frame.
AsyncOperation* LoadSceneAsync(std::string_view name);
[[nodiscard]] Scene& GetActiveScene();
// Raised after a scene has been built and its objects awoken.
Event<Scene&, LoadSceneMode>& sceneLoaded();
}  // namespace SceneManager

}  // namespace Engine
