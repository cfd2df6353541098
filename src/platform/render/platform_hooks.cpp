/*
 * Translates SDL events into the input system's own events and owns the two devices that come with
 * a real window, one game controller and the audio output. Forward takes each event, maps keys and
 * buttons through small lookup functions, converts positions to screen pixels with y pointing up,
 * and pushes the result to the InputSystem installed on the world. Codes without a mapping are
 * dropped. The controller is opened either while constructing or when a device-added event
 * arrives, and the destructor releases what was opened. The world and the window are held by
 * reference, so both must outlive the object.
 */
#include "platform/render/platform_hooks.h"

#include <SDL.h>

#include "platform/input/input_system.h"
#include "platform/log/log.h"
#include "platform/render/audio_hook.h"
#include "platform/render/gl_window.h"
#include "platform/render/render.h"
#include "platform/runtime/screen.h"

namespace Engine::RenderDetail {
namespace {

// Letters, digits and F1 to F12 are runs of consecutive SDL codes, so they are mapped by distance
// from the start of the run. SDLK_c is 2 past SDLK_a and becomes KeyCode::A + 2. This holds only
// while the letters and the Alpha digits in KeyCode stay consecutive and in the same order. Keys
// without a mapping give None, which Forward drops.
KeyCode FromSdl(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    // FunctionKey is given the number printed on the key, hence the + 1: SDLK_F1 passes 1 and
    // SDLK_F12 passes 12.
    if (k >= SDLK_F1 && k <= SDLK_F12) return FunctionKey(static_cast<int>(k - SDLK_F1) + 1);
    switch (k) {
        case SDLK_UP: return KeyCode::UpArrow;
        case SDLK_DOWN: return KeyCode::DownArrow;
        case SDLK_LEFT: return KeyCode::LeftArrow;
        case SDLK_RIGHT: return KeyCode::RightArrow;
        case SDLK_SPACE: return KeyCode::Space;
        case SDLK_ESCAPE: return KeyCode::Escape;
        case SDLK_RETURN: return KeyCode::Return;
        case SDLK_KP_ENTER: return KeyCode::KeypadEnter;
        case SDLK_TAB: return KeyCode::Tab;
        case SDLK_BACKSPACE: return KeyCode::Backspace;
        case SDLK_DELETE: return KeyCode::Delete;
        case SDLK_BACKQUOTE: return KeyCode::BackQuote;
        case SDLK_LSHIFT: return KeyCode::LeftShift;
        case SDLK_RSHIFT: return KeyCode::RightShift;
        case SDLK_LCTRL: return KeyCode::LeftControl;
        case SDLK_RCTRL: return KeyCode::RightControl;
        case SDLK_LALT: return KeyCode::LeftAlt;
        case SDLK_RALT: return KeyCode::RightAlt;
        default: return KeyCode::None;
    }
}

// The JoystickButton numbers are a fixed order chosen here and not SDL's own: Start is 6 and Back
// is 7, though SDL numbers Back before Start. The d-pad, guide and stick-click buttons fall to
// None and are ignored.
KeyCode FromControllerButton(Uint8 b) {
    switch (b) {
        case SDL_CONTROLLER_BUTTON_A: return KeyCode::JoystickButton0;
        case SDL_CONTROLLER_BUTTON_B: return KeyCode::JoystickButton1;
        case SDL_CONTROLLER_BUTTON_X: return KeyCode::JoystickButton2;
        case SDL_CONTROLLER_BUTTON_Y: return KeyCode::JoystickButton3;
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return KeyCode::JoystickButton4;
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return KeyCode::JoystickButton5;
        case SDL_CONTROLLER_BUTTON_START: return KeyCode::JoystickButton6;
        case SDL_CONTROLLER_BUTTON_BACK: return KeyCode::JoystickButton7;
        default: return KeyCode::None;
    }
}

// SDL counts left, middle, right as 1, 2, 3, while the input system gets left 0, right 1, middle
// 2, so subtracting one would swap the right and middle buttons. Extra buttons give -1 and Forward
// skips them.
int MouseButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

float AxisValue(Sint16 v) {
    // A Sint16 reaches one step further down than up: -32768 / 32767 is about -1.00003, which the
    // clamp below brings back to -1.
    const float f = static_cast<float>(v) / 32767.0f;
    return f < -1.0f ? -1.0f : (f > 1.0f ? 1.0f : f);
}

}  // namespace

PlatformHooks::PlatformHooks(World& world, GlWindow& window, const WindowOptions& options)
    : world_(world), window_(window), input_(InputSystem::Install(world)) {
    // The input seam makes the first touch act as the mouse itself; SDL's copy would double it.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // The opposite direction is switched off too, so a mouse click does not also arrive as a
    // finger event.
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    // An offscreen run opens neither a controller nor audio, so hardware attached to the machine
    // cannot affect it.
    if (!window.offscreen() && SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
        // The loop ends at the first controller that opens. Joysticks for which SDL has no
        // controller mapping are passed over, and a failed open leaves controller_ null so the
        // next index is tried.
        for (int i = 0; i < SDL_NumJoysticks() && controller_ == nullptr; ++i) {
            if (SDL_IsGameController(i) == SDL_TRUE) OpenController(i);
        }
    }
    // audioOpened_ remembers whether the device really opened, so the destructor closes it only in
    // that case.
    if (!window.offscreen() && !options.mute) audioOpened_ = OpenAudioDevice(world_);
}

PlatformHooks::~PlatformHooks() {
    if (audioOpened_) CloseAudioDevice(world_);
    // The controller handle belongs to the subsystem shut down on the next line, so it has to be
    // closed first.
    if (controller_ != nullptr) SDL_GameControllerClose(controller_);
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

void PlatformHooks::OpenController(int deviceIndex) {
    controller_ = SDL_GameControllerOpen(deviceIndex);
    if (controller_ != nullptr) {
        // The instance id stays with the device while it is connected, whereas a device index can
        // shift as others come and go. The id is kept because removal events carry it.
        controllerId_ = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller_));
        Debug::Log(std::string("renderer: game controller ") + SDL_GameControllerName(controller_));
    }
}

// Mouse positions come in window units, which differ from drawable pixels on a high-DPI display.
// With a window 1280 wide and a Screen 2560 wide, x = 100 becomes 200. A window reporting no width
// leaves the value unscaled and avoids dividing by zero.
float PlatformHooks::ScreenX(float windowX) const {
    int ww = 0;
    int wh = 0;
    window_.WindowSize(ww, wh);
    return ww > 0 ? windowX * static_cast<float>(Screen::width()) / static_cast<float>(ww) : windowX;
}

// Scales as ScreenX does, then flips, because SDL measures y from the top and the game from the
// bottom. With a window 720 high and a Screen 1440 high, y = 180 scales to 360 and returns 1080.
float PlatformHooks::ScreenY(float windowY) const {
    int ww = 0;
    int wh = 0;
    window_.WindowSize(ww, wh);
    const float pixels = wh > 0 ? windowY * static_cast<float>(Screen::height()) / static_cast<float>(wh) : windowY;
    return static_cast<float>(Screen::height()) - pixels;
}

void PlatformHooks::Forward(const SDL_Event& ev) {
    switch (ev.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            // Holding a key makes the system send repeated key-downs. Only the first press passes,
            // so a held key is one press and one release to the game.
            if (ev.key.repeat != 0) return;
            const KeyCode k = FromSdl(ev.key.keysym.sym);
            if (k != KeyCode::None) input_.PushEvent(InputEvent::Key(k, ev.type == SDL_KEYDOWN));
            return;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events that SDL makes up from touches carry this id. They are dropped here as
            // well as by the hint, since the finger events below already report the same touch.
            if (ev.button.which == SDL_TOUCH_MOUSEID) return;
            const int b = MouseButton(ev.button.button);
            if (b < 0) return;
            const Vector2 p{ScreenX(static_cast<float>(ev.button.x)), ScreenY(static_cast<float>(ev.button.y))};
            input_.PushEvent(InputEvent::MouseButton(b, ev.type == SDL_MOUSEBUTTONDOWN, p));
            return;
        }
        case SDL_MOUSEMOTION:
            if (ev.motion.which == SDL_TOUCH_MOUSEID) return;
            input_.PushEvent(InputEvent::MouseMove({ScreenX(static_cast<float>(ev.motion.x)), ScreenY(static_cast<float>(ev.motion.y))}));
            return;
        case SDL_MOUSEWHEEL:
            input_.PushEvent(InputEvent::MouseWheel({static_cast<float>(ev.wheel.x), static_cast<float>(ev.wheel.y)}));
            return;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            const InputEventType phase = ev.type == SDL_FINGERDOWN   ? InputEventType::TouchBegan
                                         : ev.type == SDL_FINGERUP ? InputEventType::TouchEnded
                                                                   : InputEventType::TouchMoved;
            // Finger coordinates are fractions of the window, y down.
            const Vector2 p{ev.tfinger.x * static_cast<float>(Screen::width()),
                            (1.0f - ev.tfinger.y) * static_cast<float>(Screen::height())};
            // SDL finger ids are 64 bits wide. Keeping the low 30 bits makes the id fit an int and
            // never be negative, and the same finger gets the same number from began to ended.
            const int finger = static_cast<int>(ev.tfinger.fingerId & 0x3fffffff);
            input_.PushEvent(InputEvent::Touch(phase, finger, p));
            return;
        }
        case SDL_CONTROLLERDEVICEADDED:
            // For an added device `which` is a device index, as OpenController expects. A second
            // controller is ignored while one is open, and so is the added event for a controller
            // the constructor already opened.
            if (controller_ == nullptr) OpenController(ev.cdevice.which);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            // Here `which` is an instance id and not an index, so it is compared with
            // controllerId_. Unplugging some other device leaves the open controller alone.
            if (controller_ != nullptr && ev.cdevice.which == controllerId_) {
                SDL_GameControllerClose(controller_);
                controller_ = nullptr;
                controllerId_ = -1;
                // A vanished stick must not stay deflected.
                input_.PushEvent(InputEvent::Analog(AnalogAxis::LeftStickX, 0.0f));
                input_.PushEvent(InputEvent::Analog(AnalogAxis::LeftStickY, 0.0f));
                input_.PushEvent(InputEvent::Analog(AnalogAxis::RightStickX, 0.0f));
                input_.PushEvent(InputEvent::Analog(AnalogAxis::RightStickY, 0.0f));
            }
            return;
        case SDL_CONTROLLERAXISMOTION: {
            const float v = AxisValue(ev.caxis.value);
            switch (ev.caxis.axis) {
                case SDL_CONTROLLER_AXIS_LEFTX: input_.PushEvent(InputEvent::Analog(AnalogAxis::LeftStickX, v)); break;
                // SDL reports a stick pushed up as negative y, so both y axes are negated to make
                // up positive: a raw -32768 clamps to -1 and is sent as +1. Triggers run from 0 to
                // 32767 and so arrive as 0 to 1.
                case SDL_CONTROLLER_AXIS_LEFTY: input_.PushEvent(InputEvent::Analog(AnalogAxis::LeftStickY, -v)); break;
                case SDL_CONTROLLER_AXIS_RIGHTX: input_.PushEvent(InputEvent::Analog(AnalogAxis::RightStickX, v)); break;
                case SDL_CONTROLLER_AXIS_RIGHTY: input_.PushEvent(InputEvent::Analog(AnalogAxis::RightStickY, -v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERLEFT: input_.PushEvent(InputEvent::Analog(AnalogAxis::LeftTrigger, v)); break;
                case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: input_.PushEvent(InputEvent::Analog(AnalogAxis::RightTrigger, v)); break;
                default: break;
            }
            return;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            const KeyCode k = FromControllerButton(ev.cbutton.button);
            // Controller buttons go through the same Key event as the keyboard, so the game reads
            // both in one way.
            if (k != KeyCode::None) input_.PushEvent(InputEvent::Key(k, ev.type == SDL_CONTROLLERBUTTONDOWN));
            return;
        }
        case SDL_WINDOWEVENT:
            // The game keeps its state, but nothing stays held while the window is away.
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST || ev.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                input_.PushEvent(InputEvent::FocusLost());
            }
            return;
        default:
            return;
    }
}

}  // namespace Engine::RenderDetail
