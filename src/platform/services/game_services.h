#pragma once
// The game-services account the player signs in with. Results are reported on the main thread,
// in a later frame (never inside the call). The default is a local account kept in the data
// directory: no network, signed in at once.
#include <functional>
#include <string>

namespace Engine::Services {

struct GameServicesConfig {
    bool requestServerAuthCode = false;
    bool forceRefresh = false;
    bool requestIdToken = false;
};

class IGameServicesClient {
public:
    virtual ~IGameServicesClient() = default;
    // Takes the client's configuration; called once before Activate().
    virtual void Initialize(const GameServicesConfig& config) = 0;
    // Turns the client's own debug log on or off.
    virtual void SetDebugLog(bool on) = 0;
    // Makes this client the active social platform.
    virtual void Activate() = 0;
    // The client has finished setting itself up after Activate() and may be asked to sign in.
    [[nodiscard]] virtual bool isReady() const = 0;
    // Signs the local user in; `done(true)` once signed in, `done(false)` when refused.
    virtual void Authenticate(std::function<void(bool success)> done) = 0;
    // The signed-in user's id and display name; empty before a successful Authenticate().
    [[nodiscard]] virtual std::string UserId() const = 0;
    [[nodiscard]] virtual std::string UserName() const = 0;
    // A one-time code the cloud sign-in exchanges for a credential; empty when not signed in or
    // when the configuration did not ask for one.
    [[nodiscard]] virtual std::string GetServerAuthCode() const = 0;
    // Signs the user out.
    virtual void SignOut() = 0;
};

// A user id may become part of a path: letters, digits, '-' and '_' only, 1 to 128 characters.
[[nodiscard]] bool IsValidUserId(std::string_view id);

// The local account: its id is made on the first launch, kept in `idFile` and read afterwards.
// A file that holds no valid id is an error naming the file; its text is kept beside it (as
// "<idFile>.unreadable") before a new id is made, so it is never silently lost.
class LocalGameServices final : public IGameServicesClient {
public:
    explicit LocalGameServices(std::string idFile, std::string displayName = "Player");
    void Initialize(const GameServicesConfig& config) override { config_ = config; }
    void SetDebugLog(bool on) override { debugLog_ = on; }
    void Activate() override { active_ = true; }
    [[nodiscard]] bool isReady() const override { return active_; }
    void Authenticate(std::function<void(bool success)> done) override;
    [[nodiscard]] std::string UserId() const override { return userId_; }
    [[nodiscard]] std::string UserName() const override { return signedIn_ ? displayName_ : std::string(); }
    [[nodiscard]] std::string GetServerAuthCode() const override;
    void SignOut() override;

    // Reads the id file, making it when missing; "" when the id can be neither read nor kept.
    // Exposed for tests; Authenticate() calls it.
    [[nodiscard]] std::string LoadOrCreateId();

private:
    std::string idFile_;
    std::string displayName_;
    std::string userId_;
    GameServicesConfig config_;
    bool debugLog_ = false;
    bool active_ = false;
    bool signedIn_ = false;
};

}  // namespace Engine::Services
