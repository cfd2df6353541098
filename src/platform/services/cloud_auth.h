#pragma once
// The cloud authentication service: exchanges the game-services authorisation code for a cloud
// user. Results are reported on the main thread, in a later frame.
#include <functional>
#include <string>

namespace Engine::Services {

class IGameServicesClient;

enum class AuthStatus { Succeeded, Cancelled, Failed };

struct AuthResult {
    AuthStatus status = AuthStatus::Failed;
    std::string error;        // why it failed (never a code or a token)
    std::string userId;       // the cloud user id when it succeeded
    std::string displayName;  // the user's display name when it succeeded
};

class ICloudAuth {
public:
    virtual ~ICloudAuth() = default;
    // Signs in with a credential made from the game-services authorisation code.
    virtual void SignInWithGameServicesCredential(std::string authCode, std::function<void(AuthResult)> done) = 0;
};

// Accepts the local account's own code and answers with its id; any other code fails.
class LocalCloudAuth final : public ICloudAuth {
public:
    explicit LocalCloudAuth(const IGameServicesClient& account) : account_(account) {}
    void SignInWithGameServicesCredential(std::string authCode, std::function<void(AuthResult)> done) override;

private:
    const IGameServicesClient& account_;
};

}  // namespace Engine::Services
