#pragma once
// The SDL window and its OpenGL 3.3 core context (a hidden one on the offscreen driver).
#include <string>

struct SDL_Window;

namespace Engine::RenderDetail {

class GlWindow {
public:
    GlWindow() = default;
    ~GlWindow();
    GlWindow(const GlWindow&) = delete;
    GlWindow& operator=(const GlWindow&) = delete;

    // Opens the window; false with the reason in `error` when SDL or GL is not available.
    bool Open(const std::string& title, int width, int height, bool fullscreen, bool vsync, bool offscreen, std::string& error);
    void Close();
    void Swap();
    void ToggleFullscreen();
    // Size of the drawable area in pixels.
    void DrawableSize(int& width, int& height) const;
    // Size of the window in window coordinates (mouse positions use these).
    void WindowSize(int& width, int& height) const;

    [[nodiscard]] SDL_Window* window() const { return window_; }
    [[nodiscard]] void* context() const { return context_; }
    [[nodiscard]] bool offscreen() const { return offscreen_; }

private:
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool fullscreen_ = false;
    bool ownsVideo_ = false;
};

}  // namespace Engine::RenderDetail
