#pragma once
// The game's window: draws every scene object, effect and UI canvas of a world with OpenGL,
// feeds mouse, touch, keyboard and game-controller input to the input seam, and plays the
// audio manager's output. Runs in a desktop window, or with no display at all (offscreen) to
// save screenshots. Headless simulation never needs this library.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Engine {

class World;

struct WindowOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    // No display: SDL's offscreen video driver; frames advance by a fixed 1/60 s each.
    bool offscreen = false;
    // Frames to run before returning (0: until the window is closed or the run is ended).
    int frames = 0;
    // When set, the last frame is written here as a PNG.
    std::string screenshotPath;
    bool mute = false;
    // Shows the developer overlay from the start (F1 toggles it).
    bool showOverlay = false;
    std::string title = "Brannock";
    // When above 0, every frame advances exactly this many seconds (a recorded or bot-played run
    // is then the same in a window as headless); the frame cap still paces it to real time.
    double fixedFrameSeconds = 0.0;
    // Called after every simulated frame with the seconds the simulation took; return true to end
    // the run after this frame.
    std::function<bool(World&, double)> afterStep;
    // Escape was pressed; return true to end the run (the app knows which scene it is in).
    std::function<bool(World&)> onEscape;
};

// Runs `world` in a window (or offscreen) until it is closed, the frame count is reached, the
// escape callback ends it, or SIGINT/SIGTERM arrives. Returns 0 on a clean end, 1 when no window
// or GL context could be made, 2 when the screenshot could not be written.
int RunWindowed(World& world, const WindowOptions& options);

// Draws `frames` frames of `world` with no display and saves the last to `screenshotPath`
// (skipped when empty). Same exit codes as RunWindowed.
int RunOffscreen(World& world, int frames, const std::string& screenshotPath, int width = 1280, int height = 720);

// An RGBA8 picture, rows from the top.
struct FrameImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgba;
    [[nodiscard]] const std::uint8_t* Pixel(int x, int y) const {
        return rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4;
    }
};

// Steps `world` `frames` frames (1/60 s each) with no display and returns the last frame
// drawn. False, with the reason in `error`, when no GL context can be made.
bool RenderOffscreenImage(World& world, int frames, FrameImage& out, int width = 1280, int height = 720, std::string* error = nullptr);

// An offscreen window and GL context kept open for several pictures of one size, so that each
// picture costs its frames only (opening a context, building the shaders and the fonts is the
// slow part of RenderOffscreenImage).
class OffscreenRenderer {
public:
    OffscreenRenderer();
    ~OffscreenRenderer();
    OffscreenRenderer(const OffscreenRenderer&) = delete;
    OffscreenRenderer& operator=(const OffscreenRenderer&) = delete;

    // Opens the context; false, with the reason in `error`, when none can be made.
    bool Open(int width, int height, std::string* error = nullptr);
    // As RenderOffscreenImage, in the open context; false when Open did not succeed.
    bool Render(World& world, int frames, FrameImage& out);

private:
    struct State;
    std::unique_ptr<State> state_;
};

// Writes a PNG; false when the file cannot be written.
bool SavePng(const FrameImage& image, const std::string& path);

}  // namespace Engine
