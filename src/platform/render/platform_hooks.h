#pragma once
// What a window adds to a world besides pictures: SDL input turned into input-seam events, the
// game controller, and the audio device.
union SDL_Event;
struct _SDL_GameController;

namespace Engine {
class World;
class InputSystem;
struct WindowOptions;
}  // namespace Engine

namespace Engine::RenderDetail {

class GlWindow;

class PlatformHooks {
public:
    PlatformHooks(World& world, GlWindow& window, const WindowOptions& options);
    ~PlatformHooks();
    PlatformHooks(const PlatformHooks&) = delete;
    PlatformHooks& operator=(const PlatformHooks&) = delete;

    // Hands one SDL event to the input seam (ignores those it has no meaning for).
    void Forward(const SDL_Event& event);

private:
    [[nodiscard]] float ScreenX(float windowX) const;
    [[nodiscard]] float ScreenY(float windowY) const;
    void OpenController(int deviceIndex);

    World& world_;
    GlWindow& window_;
    InputSystem& input_;
    _SDL_GameController* controller_ = nullptr;
    int controllerId_ = -1;
    bool audioOpened_ = false;
};

}  // namespace Engine::RenderDetail
