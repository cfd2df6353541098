#pragma once
// The device's vibration for the whole run. One instance for the application: the first keeps
// itself across scene loads, a later copy destroys its own object. When it starts it creates the
// platform vibrator (on the desktop: the first connected game controller that can rumble; none
// otherwise). Vibration is a nicety, so no call here ever fails: a missing vibrator or a platform
// error simply means nothing is felt.
//
//   if (auto* h = HandheldController::Instance) h->MyVibrate->DoVibrate(20);
#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "platform/runtime/component.h"

namespace Engine {
class IRumbleDevice;
class Vibrator;
}  // namespace Engine

namespace VeldmarkStudio::Common {

class HandheldController final : public Engine::Component {
public:
    class IVibrate {
    public:
        virtual ~IVibrate() = default;
        // Obtains the platform vibrator; the calls below do nothing before it.
        virtual void Create() = 0;
        // A buzz of the platform's default length.
        virtual void DoVibrate() = 0;
        virtual void DoVibrate(std::int64_t milliseconds) = 0;
        // Durations in milliseconds (wait, buzz, wait, buzz, ...); after the last entry it starts
        // again at `repeat`, or ends with -1.
        virtual void DoVibrate(std::span<const std::int64_t> pattern, int repeat) = 0;
        [[nodiscard]] virtual bool HasVibrator() = 0;
        virtual void Cancel() = 0;
    };

    // Makes the device Create() opens; the default is the game-controller rumble.
    using DeviceFactory = std::function<std::unique_ptr<Engine::IRumbleDevice>()>;

    // The platform implementation over the engine's vibrator; swallows every failure.
    class Vibrate final : public IVibrate {
    public:
        explicit Vibrate(DeviceFactory factory);
        ~Vibrate() override;
        Vibrate(const Vibrate&) = delete;
        Vibrate& operator=(const Vibrate&) = delete;

        void Create() override;
        void DoVibrate() override;
        void DoVibrate(std::int64_t milliseconds) override;
        void DoVibrate(std::span<const std::int64_t> pattern, int repeat) override;
        [[nodiscard]] bool HasVibrator() override;
        void Cancel() override;
        // Moves a running pattern on by real seconds.
        void Tick(float realSeconds);
        [[nodiscard]] bool created() const { return vibrator_ != nullptr; }

    private:
        DeviceFactory factory_;
        std::unique_ptr<Engine::Vibrator> vibrator_;
    };

    static HandheldController* Instance;

    HandheldController();
    explicit HandheldController(DeviceFactory factory);
    ~HandheldController() override;

    // The vibration as the game calls it; never null.
    IVibrate* MyVibrate = nullptr;

protected:
    void Awake() override;
    void Start() override;
    // Patterns run on real time, so slow motion and pauses do not stretch them.
    void Update() override;
    void OnDestroy() override;

private:
    std::unique_ptr<Vibrate> vibrate;
};

}  // namespace VeldmarkStudio::Common
