/*
 * Runs the device's vibration behind a wrapper that keeps platform exceptions away from the game.
 * Construction only stores the device factory; Start opens the device through Create on the one
 * surviving instance, and Update then moves a running pattern on. Until Create has run, the
 * vibration calls find no vibrator and do nothing.
 */
#include "player/handheld_controller.h"

#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/vibration/vibrator.h"

namespace VeldmarkStudio::Common {

namespace {
// Every call into the platform goes through here: whatever it throws stays here.
template <class F>
void Swallow(F&& f) noexcept {
    try {
        f();
    } catch (...) {  // NOLINT(bugprone-empty-catch): a failed buzz is not worth a word
    }
}
}  // namespace

HandheldController* HandheldController::Instance = nullptr;

// ---------------------------------------------------------------- Vibrate

HandheldController::Vibrate::Vibrate(DeviceFactory factory) : factory_(std::move(factory)) {}

HandheldController::Vibrate::~Vibrate() { Cancel(); }

void HandheldController::Vibrate::Create() {
    Swallow([&] {
        // The old vibrator goes first, so if the factory throws, vibrator_ stays null and
        // created() reads false.
        vibrator_.reset();
        // An empty factory gives a null device, yet a Vibrator is still built around it, so
        // created() tells that Create succeeded, not that anything can buzz.
        std::unique_ptr<Engine::IRumbleDevice> device = factory_ ? factory_() : nullptr;
        vibrator_ = std::make_unique<Engine::Vibrator>(std::move(device));
    });
}

void HandheldController::Vibrate::DoVibrate() {
    Swallow([&] {
        if (vibrator_) vibrator_->Vibrate();
    });
}

void HandheldController::Vibrate::DoVibrate(std::int64_t milliseconds) {
    Swallow([&] {
        if (vibrator_) vibrator_->Vibrate(milliseconds);
    });
}

void HandheldController::Vibrate::DoVibrate(std::span<const std::int64_t> pattern, int repeat) {
    Swallow([&] {
        if (vibrator_) vibrator_->Vibrate(pattern, repeat);
    });
}

bool HandheldController::Vibrate::HasVibrator() {
    // Stays false both without a vibrator and when the query throws.
    bool has = false;
    Swallow([&] { has = vibrator_ && vibrator_->HasVibrator(); });
    return has;
}

void HandheldController::Vibrate::Cancel() {
    Swallow([&] {
        if (vibrator_) vibrator_->Cancel();
    });
}

void HandheldController::Vibrate::Tick(float realSeconds) {
    Swallow([&] {
        if (vibrator_) vibrator_->Tick(realSeconds);
    });
}

// ---------------------------------------------------------------- HandheldController

HandheldController::HandheldController() : HandheldController(DeviceFactory(&Engine::MakeControllerRumble)) {}

HandheldController::HandheldController(DeviceFactory factory)
    : vibrate(std::make_unique<Vibrate>(std::move(factory))) {
    // Borrowed from the unique_ptr: it lives as long as this component, and callers must not
    // delete it.
    MyVibrate = vibrate.get();
}

HandheldController::~HandheldController() {
    // The check keeps a discarded copy from clearing the survivor's pointer.
    if (Instance == this) Instance = nullptr;
}

void HandheldController::Awake() {
    if (Instance != nullptr && Instance != this) {
        Destroy(gameObject());
        return;
    }
    Instance = this;
    DontDestroyOnLoad(gameObject());
}

void HandheldController::Start() {
    if (Instance != this) return;  // a copy on its way out
    vibrate->Create();
}

void HandheldController::Update() {
    if (vibrate->created()) vibrate->Tick(Engine::Time::unscaledDeltaTime());
}

void HandheldController::OnDestroy() {
    vibrate->Cancel();
    if (Instance == this) Instance = nullptr;
}

}  // namespace VeldmarkStudio::Common
