#pragma once
// The start-up gate: waits for the game-services sign-in, the cloud sign-in and the advertising
// start-up, checking every half second, and opens the way on when all three have reported, or
// once `delay` seconds have passed since the application started. One instance for the whole
// run (a later copy destroys its object); its routine runs once.
#include "platform/runtime/component.h"
#include "platform/runtime/routine.h"

namespace VeldmarkStudio::Brannock {

class AccountService;
class AdsServiceManager;

class IntegratedServiceManager final : public Engine::Component {
public:
    static IntegratedServiceManager* Instance;

    bool isAbleGameServices = false;
    bool isAbleCloudData = false;
    bool isAbleAdsAuth = false;
    // Seconds after the application's start at which the gate gives up waiting.
    float delay = 20.0f;
    // At the deadline: go on (true) or offer the time-out popup (false).
    bool AutoStart = true;

    IntegratedServiceManager() = default;
    ~IntegratedServiceManager() override;

    void GameServicesLoginComplete();
    void CloudDataAuthComplete();
    void AdsAuthComplete();
    // Performs the scene transition on this object, or, without one, enters through the
    // IRobbyEntrance on this object; otherwise nothing.
    void GoToRobby();
    // Opens the popup of the popup opener on this object.
    void TimeOver();

    // The gate's routine has stopped (it opened or timed out).
    [[nodiscard]] bool isFinished() const { return finished; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    Engine::Routine Gate();
    void HideIndicator();

    Engine::Wait::SecondsWait WFS = Engine::Wait::Seconds(0.5f);
    bool finished = false;
};

// Connects the three start-up reports to the gate, as the title scene does.
void ConnectStartUpGate(IntegratedServiceManager& gate, AccountService& account, AdsServiceManager& ads);

}  // namespace VeldmarkStudio::Brannock
