/*
 * Opens an SDL window with an OpenGL 3.3 core context, visible or hidden, and tears both down
 * again. Open works in a fixed order: driver hint, SDL video, context attributes, window, context,
 * version check. A failure after SDL has started goes through Close, which releases just what
 * exists by then.
 */
#include "platform/render/gl_window.h"

#include <SDL.h>
#include <epoxy/gl.h>

#include <cstdlib>

namespace Engine::RenderDetail {

GlWindow::~GlWindow() { Close(); }

bool GlWindow::Open(const std::string& title, int width, int height, bool fullscreen, bool vsync, bool offscreen,
                    std::string& error) {
    offscreen_ = offscreen;
    // An explicit driver in the environment wins; otherwise offscreen runs need no display.
    if (offscreen && std::getenv("SDL_VIDEODRIVER") == nullptr) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    // SDL picks its video driver during this call, so the hint has to be set before it.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("SDL video could not start: ") + SDL_GetError();
        return false;
    }
    ownsVideo_ = true;
    // These attributes are read when the window and context are created, so they must precede
    // both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen && !offscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (offscreen) flags |= SDL_WINDOW_HIDDEN;
    window_ = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (window_ == nullptr) {
        // Read before Close, whose SDL calls could replace the message.
        error = std::string("no window: ") + SDL_GetError();
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (context_ == nullptr) {
        error = std::string("no OpenGL 3.3 core context: ") + SDL_GetError();
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, context_);
    // Needs a current context; epoxy reports 3.3 as 33.
    if (epoxy_gl_version() < 33) {
        error = "OpenGL 3.3 is not available";
        Close();
        return false;
    }
    SDL_GL_SetSwapInterval(vsync && !offscreen ? 1 : 0);
    fullscreen_ = fullscreen && !offscreen;
    return true;
}

// Runs in reverse order of creation and resets each handle, so a second call, such as the
// destructor's after an explicit Close, does nothing.
void GlWindow::Close() {
    if (context_ != nullptr) {
        SDL_GL_DeleteContext(context_);
        context_ = nullptr;
    }
    if (window_ != nullptr) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (ownsVideo_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        ownsVideo_ = false;
    }
}

void GlWindow::Swap() {
    if (window_ != nullptr) SDL_GL_SwapWindow(window_);
}

void GlWindow::ToggleFullscreen() {
    if (window_ == nullptr || offscreen_) return;
    fullscreen_ = !fullscreen_;
    SDL_SetWindowFullscreen(window_, fullscreen_ ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
}

// Needs an open window. On a high-DPI display the result can exceed WindowSize: 2560 x 1440 pixels
// for a 1280 x 720 window at scale 2.
void GlWindow::DrawableSize(int& width, int& height) const {
    SDL_GL_GetDrawableSize(window_, &width, &height);
}

void GlWindow::WindowSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

}  // namespace Engine::RenderDetail
