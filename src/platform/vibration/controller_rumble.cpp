/*
 * Drives rumble on one SDL game controller behind the IRumbleDevice interface. Each availability
 * query rechecks the subsystem and replaces a detached controller, so a pad plugged in later is
 * picked up by the next query or buzz. The raw handle is owned here and passed to SDL only while
 * the controller subsystem is up.
 */
#include <SDL.h>

#include "platform/vibration/vibrator.h"

namespace Engine {

namespace {

class ControllerRumble final : public IRumbleDevice {
public:
    ControllerRumble() = default;
    ControllerRumble(const ControllerRumble&) = delete;
    ControllerRumble& operator=(const ControllerRumble&) = delete;
    ~ControllerRumble() override {
        // Once the subsystem is down SDL has already freed the handle, so closing it then would
        // touch dead memory.
        if (controller_ != nullptr && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerClose(controller_);
    }

    bool Available() override {
        if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
            controller_ = nullptr;  // the subsystem went down and took the handle with it
            return false;
        }
        Open();
        return controller_ != nullptr && SDL_GameControllerHasRumble(controller_) == SDL_TRUE;
    }

    bool Rumble(std::int64_t milliseconds) override {
        if (!Available()) return false;
        // Capped at 0xFFFFFF ms, about 4 hours 40 minutes, before narrowing, so a huge 64-bit
        // length cannot wrap to a short buzz.
        const auto ms = static_cast<Uint32>(milliseconds > 0xFFFFFFLL ? 0xFFFFFFLL : milliseconds);
        return SDL_GameControllerRumble(controller_, 0xC000, 0xFFFF, ms) == 0;
    }

    void Stop() override {
        if (controller_ != nullptr && SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) SDL_GameControllerRumble(controller_, 0, 0, 0);
    }

private:
    // Keeps the open controller while it stays attached; otherwise takes the first one there is.
    void Open() {
        if (controller_ != nullptr && SDL_GameControllerGetAttached(controller_) == SDL_TRUE) return;
        if (controller_ != nullptr) SDL_GameControllerClose(controller_);
        controller_ = nullptr;
        const int count = SDL_NumJoysticks();
        // A controller that fails to open leaves the handle null, and the loop tries the next one.
        for (int i = 0; i < count && controller_ == nullptr; ++i) {
            if (SDL_IsGameController(i) == SDL_TRUE) controller_ = SDL_GameControllerOpen(i);
        }
    }

    SDL_GameController* controller_ = nullptr;
};

}  // namespace

std::unique_ptr<IRumbleDevice> MakeControllerRumble() { return std::make_unique<ControllerRumble>(); }

}  // namespace Engine
