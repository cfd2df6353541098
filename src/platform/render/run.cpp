/*
 * Runs a world frame by frame with drawing, either in a window or offscreen. A Session bundles the
 * window, the scene renderer, the optional UI layer and the reused frame data. RunWindowed loops
 * over polling events, stepping the world, drawing, presenting and recording timings until
 * something ends the run, then may save the last picture. OffscreenRenderer keeps a Session open
 * to produce several images without an event loop. In both paths the world is made current and the
 * Screen size set before the first step, and pictures are read back while the Session is still
 * open.
 */
#include <SDL.h>
#include <epoxy/gl.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

#include "platform/log/log.h"
#include "platform/render/frame_data.h"
#include "platform/render/gl_window.h"
#include "platform/render/platform_hooks.h"
#include "platform/render/render.h"
#include "platform/render/scene_renderer.h"
#include "platform/render/ui_layer.h"
#include "platform/runtime/screen.h"
#include "platform/runtime/time.h"
#include "platform/runtime/world.h"

namespace Engine {
namespace {

using Clock = std::chrono::steady_clock;
using RenderDetail::FrameData;
using RenderDetail::GlWindow;
using RenderDetail::SceneRenderer;
using RenderDetail::UiLayer;

// The handler does nothing but set this flag, because very little else is allowed inside a signal
// handler. The run loop tests it once per frame, so a stop signal lets the current frame finish.
volatile std::sig_atomic_t gStopRequested = 0;
extern "C" void OnStopSignal(int /*signal*/) { gStopRequested = 1; }

double Milliseconds(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Everything one open window needs, torn down in the right order (GL objects before the context).
struct Session {
    GlWindow window;
    std::unique_ptr<SceneRenderer> scene;
    std::unique_ptr<UiLayer> ui;
    FrameData frame;
    RenderDetail::OverlayFigures figures;

    // The resets must be written out: this body runs before the members are destroyed, so without
    // them window.Close() would take the GL context away while the renderers still had GL objects
    // to delete.
    ~Session() {
        ui.reset();
        scene.reset();
        window.Close();
    }

    // The window comes first because the renderers need its GL context. Failing to get a window or
    // the shaders ends the attempt with the reason in `error`. A UI layer that fails to start is
    // only logged and left null, which is why every use of `ui` tests it first.
    bool Open(const WindowOptions& o, std::string& error) {
        if (!window.Open(o.title, o.width, o.height, o.fullscreen, o.vsync, o.offscreen, error)) return false;
        scene = std::make_unique<SceneRenderer>();
        if (!scene->Initialize()) {
            error = "the renderer's shaders did not build";
            return false;
        }
        ui = std::make_unique<UiLayer>();
        if (!ui->Initialize(window.window(), window.context())) {
            Debug::LogWarning("renderer: the UI layer could not start; canvases are not drawn");
            ui.reset();
        }
        return true;
    }

    // Gathers and draws one frame of `world` into the scene target.
    void DrawFrame(World& world, int width, int height) {
        // `frame` is a member, so one FrameData object serves every frame. The overlay's `figures`
        // are filled in by RunWindowed after drawing, so the overlay shows the previous frame's
        // numbers.
        RenderDetail::CollectFrame(world, width, height, frame);
        scene->Draw(frame);
        if (ui) {
            // The UI is drawn into the same target as the scene and not straight to the window, so
            // it also appears in screenshots and offscreen images.
            scene->BindTarget();
            ui->Draw(world, frame, width, height, figures);
        }
    }
};

}  // namespace

int RunWindowed(World& world, const WindowOptions& options) {
    world.MakeCurrent();
    Session s;
    std::string error;
    if (!s.Open(options, error)) {
        Debug::LogError("renderer: " + error);
        return 1;
    }
    if (s.ui) s.ui->SetOverlay(options.showOverlay);
    // Declared after `s`, so it is destroyed before it: the hooks refer to the window and must be
    // gone before the Session closes it.
    RenderDetail::PlatformHooks hooks(world, s.window, options);

    // Cleared on entry so that a signal which ended an earlier run does not end this one at once.
    gStopRequested = 0;
    const auto previousInt = std::signal(SIGINT, OnStopSignal);
    const auto previousTerm = std::signal(SIGTERM, OnStopSignal);

    int width = 0;
    int height = 0;
    // The size is asked from the window in drawable pixels, since it can differ from the requested
    // size in fullscreen or on a high-DPI display.
    s.window.DrawableSize(width, height);
    Screen::SetSize(width, height);

    bool quit = false;
    int framesRun = 0;
    auto last = Clock::now();
    while (!quit && gStopRequested == 0) {
        const auto frameStart = Clock::now();
        SDL_Event ev;
        while (SDL_PollEvent(&ev) != 0) {
            // The UI layer sees each event first, and one it takes is kept from the game. The
            // switch below still runs, so quitting, resizing and the function keys work while the
            // overlay has the input.
            const bool overlayTook = s.ui && s.ui->ProcessEvent(ev);
            switch (ev.type) {
                case SDL_QUIT:
                    quit = true;
                    break;
                case SDL_WINDOWEVENT:
                    if (ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || ev.window.event == SDL_WINDOWEVENT_RESIZED) {
                        // Only the numbers change here; the scene target is reallocated when the
                        // next Draw sees the new size.
                        s.window.DrawableSize(width, height);
                        Screen::SetSize(width, height);
                    }
                    // Minimised or restored: the game hears it as going to the background and back.
                    if (ev.window.event == SDL_WINDOWEVENT_MINIMIZED) world.SetPaused(true);
                    if (ev.window.event == SDL_WINDOWEVENT_RESTORED) world.SetPaused(false);
                    break;
                case SDL_APP_WILLENTERBACKGROUND:
                    world.SetPaused(true);
                    break;
                case SDL_APP_DIDENTERFOREGROUND:
                    world.SetPaused(false);
                    break;
                case SDL_KEYDOWN:
                    if (ev.key.repeat == 0 && ev.key.keysym.sym == SDLK_F11) s.window.ToggleFullscreen();
                    if (ev.key.repeat == 0 && ev.key.keysym.sym == SDLK_F1 && s.ui) s.ui->ToggleOverlay();
                    // The order of the tests matters: onEscape may have effects of its own, so it
                    // is called only when it is set and only for a fresh press, not for key
                    // repeats.
                    if (ev.key.repeat == 0 && ev.key.keysym.sym == SDLK_ESCAPE && options.onEscape && options.onEscape(world)) quit = true;
                    break;
                default:
                    break;
            }
            if (!overlayTook) hooks.Forward(ev);
        }

        // Offscreen runs advance a fixed step so pictures do not depend on the machine's speed.
        const auto now = Clock::now();
        // A fixed step given by the caller wins, then the offscreen 1/60 s, and only then the
        // measured time since the previous frame. `last` is set just before the loop, so the first
        // measured step is close to zero.
        const double dt = options.fixedFrameSeconds > 0.0 ? options.fixedFrameSeconds
                          : options.offscreen            ? 1.0 / 60.0
                                                         : std::chrono::duration<double>(now - last).count();
        last = now;
        const auto simStart = Clock::now();
        world.Step(dt);
        const auto simEnd = Clock::now();
        s.DrawFrame(world, width, height);
        // Offscreen there is nothing to show, and the picture stays in the scene target for
        // ReadPixels.
        if (!options.offscreen) s.scene->Present(width, height);
        s.window.Swap();
        const auto drawEnd = Clock::now();

        s.figures.simulationMs = Milliseconds(simEnd - simStart);
        // The draw time includes Present and Swap, so with vsync on it can contain the wait for
        // the display. The frame time also covers event handling, but not the frame cap's sleep.
        s.figures.drawMs = Milliseconds(drawEnd - simEnd);
        s.figures.frameMs = Milliseconds(drawEnd - frameStart);
        s.figures.drawCalls = s.scene->stats().drawCalls + (s.ui ? s.ui->drawCalls() : 0);
        s.figures.instances = s.scene->stats().instances;
        s.figures.objects = world.objectCount();
        s.figures.renderers = s.frame.stats.renderersDrawn;
        s.figures.uiItems = s.ui ? s.ui->uiItems() : 0;
        s.figures.timeScale = Time::timeScale();
        s.figures.frame = static_cast<long long>(Time::frameCount());

        ++framesRun;
        // The callback gets the time world.Step took, in seconds, not the step length. It and the
        // two checks below come before the cap, so the last frame ends without waiting.
        if (options.afterStep && options.afterStep(world, std::chrono::duration<double>(simEnd - simStart).count())) break;
        if (options.frames > 0 && framesRun >= options.frames) break;
        if (world.quitRequested()) break;  // the game asked to end (a quit button)
        // Frame cap: wait out the rest of the frame when a target rate is set.
        const int fps = Time::targetFrameRate();
        if (!options.offscreen && fps > 0) {
            // The deadline counts from the start of the frame, so work already done is part of it.
            // At 60 fps a frame that took 10 ms sleeps about 6.7 ms; one that took 20 ms is past
            // its deadline and goes on at once.
            const auto due = frameStart + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
            std::this_thread::sleep_until(due);
        }
    }

    // The previous handlers are put back so that Ctrl+C acts for the caller as it did before the
    // run.
    std::signal(SIGINT, previousInt);
    std::signal(SIGTERM, previousTerm);

    int rc = 0;
    if (!options.screenshotPath.empty()) {
        FrameImage img;
        // The size comes from the scene target and not from the options, because the window may
        // have been resized during the run.
        img.width = s.scene->width();
        img.height = s.scene->height();
        s.scene->ReadPixels(img.rgba);
        if (!SavePng(img, options.screenshotPath)) {
            Debug::LogError("renderer: could not write the screenshot " + options.screenshotPath);
            rc = 2;
        }
    }
    return rc;
}

int RunOffscreen(World& world, int frames, const std::string& screenshotPath, int width, int height) {
    WindowOptions o;
    o.offscreen = true;
    // A count of 0 would mean "run until closed" in RunWindowed, and with no window to close that
    // might never end, so 0 and below become one frame.
    o.frames = frames > 0 ? frames : 1;
    o.screenshotPath = screenshotPath;
    o.width = width;
    o.height = height;
    o.mute = true;
    o.vsync = false;
    return RunWindowed(world, o);
}

struct OffscreenRenderer::State {
    Session session;
    int width = 0;
    int height = 0;
    bool open = false;
};

OffscreenRenderer::OffscreenRenderer() : state_(std::make_unique<State>()) {}
OffscreenRenderer::~OffscreenRenderer() = default;

bool OffscreenRenderer::Open(int width, int height, std::string* error) {
    WindowOptions o;
    o.offscreen = true;
    o.width = width;
    o.height = height;
    o.mute = true;
    o.vsync = false;
    std::string why;
    // The reason is copied out only on failure and only if the caller passed somewhere to put it.
    // The size is stored because Render uses it for every later picture.
    state_->open = state_->session.Open(o, why);
    if (!state_->open && error != nullptr) *error = why;
    state_->width = width;
    state_->height = height;
    return state_->open;
}

// Steps the world on from its present state, so two calls with 10 frames each advance the same
// world by 20. Frames below 1 count as 1. No events are polled and nothing is swapped, since the
// image is read from the scene target.
bool OffscreenRenderer::Render(World& world, int frames, FrameImage& out) {
    if (!state_->open) return false;
    world.MakeCurrent();
    Session& s = state_->session;
    // The Screen size is global, so it is set again on each call in case another run changed it in
    // between.
    Screen::SetSize(state_->width, state_->height);
    for (int i = 0; i < (frames > 0 ? frames : 1); ++i) {
        world.Step(1.0 / 60.0);
        s.DrawFrame(world, state_->width, state_->height);
    }
    out.width = s.scene->width();
    out.height = s.scene->height();
    s.scene->ReadPixels(out.rgba);
    return true;
}

// The renderer is local, so its window and GL context are opened and closed within this one call.
// `out` is not touched if opening fails.
bool RenderOffscreenImage(World& world, int frames, FrameImage& out, int width, int height, std::string* error) {
    world.MakeCurrent();
    OffscreenRenderer renderer;
    if (!renderer.Open(width, height, error)) return false;
    return renderer.Render(world, frames, out);
}

}  // namespace Engine
