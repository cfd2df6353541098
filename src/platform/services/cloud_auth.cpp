/*
 * Checks a sign-in code against the local account and hands the outcome to the current world's
 * queue, so the callback runs at the start of a later frame, not inside the call.
 */
#include "platform/services/cloud_auth.h"

#include "platform/runtime/world.h"
#include "platform/services/game_services.h"

namespace Engine::Services {

void LocalCloudAuth::SignInWithGameServicesCredential(std::string authCode, std::function<void(AuthResult)> done) {
    AuthResult result;
    // An account without a user id fails below even when the codes match.
    const std::string id = account_.UserId();
    if (authCode.empty()) {
        result.error = "no authorisation code";
    } else if (id.empty() || authCode != account_.GetServerAuthCode()) {
        result.error = "the authorisation code is not this account's";
    } else {
        result.status = AuthStatus::Succeeded;
        result.userId = id;
        result.displayName = account_.UserName();
    }
    World::Current().Post([done = std::move(done), result = std::move(result)]() mutable {
        if (done) done(std::move(result));
    });
}

}  // namespace Engine::Services
