/*
 * Keeps the version string itself and passes quitting and pausing on to the current World, which
 * holds that state.
 */
#include "platform/runtime/application.h"

#include <utility>

#include "platform/runtime/world.h"

namespace Engine::Application {

namespace {
std::string& Version() {
    // Built on first use, so a static initialiser in another source file can already call it.
    static std::string version = BRANNOCK_RUNTIME_VERSION;
    return version;
}
}  // namespace

const std::string& version() { return Version(); }
void SetVersion(std::string version) { Version() = std::move(version); }

void Quit() { World::Current().RequestQuit(); }
bool isQuitRequested() { return World::Current().quitRequested(); }

bool isPaused() { return World::Current().paused(); }
void SetPaused(bool paused) { World::Current().SetPaused(paused); }
Event<bool>& pauseChanged() { return World::Current().applicationPause; }

}  // namespace Engine::Application
