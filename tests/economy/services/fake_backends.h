/*
 * Stands in for the sign-in, cloud login and cloud database services, so a test can steer each
 * answer and inspect what the game sent. FakeBackends installs all three into a world and keeps
 * pointers through which the test changes them. Answers are not given inside the call: they are
 * posted to the current world, so a test has to let the world run before it sees their effect.
 * Sign-in and database reads can also be held back and released by the test with Deliver() and
 * Answer().
 */
#pragma once
// Outside services that do what a test tells them: answer at once, later, never, or fail; and
// a database that records every write instead of keeping it.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/runtime/world.h"
#include "platform/services/services.h"

namespace Brannock::Testing {

// The user's id, name and server code are handed out only while signedIn is true; otherwise they
// are empty, as after a refused sign-in or SignOut().
class FakeGameServices final : public Engine::Services::IGameServicesClient {
public:
    // Refuse calls back with false, Never drops the callback, and Later keeps it for Deliver().
    enum class Answer { Success, Refuse, Never, Later };
    Answer answer = Answer::Success;
    std::string id = "player-1";
    std::string name = "Tester";
    std::string code = "secret-code-123";
    bool active = false;

    void Initialize(const Engine::Services::GameServicesConfig&) override {}
    void SetDebugLog(bool) override {}
    void Activate() override { active = true; }
    [[nodiscard]] bool isReady() const override { return active; }
    void Authenticate(std::function<void(bool)> done) override {
        // The callback is lost here, so the caller has to get by without an answer.
        if (answer == Answer::Never) return;
        if (answer == Answer::Later) {
            // Only one sign-in is held; a second one under Later replaces the first.
            later = std::move(done);
            return;
        }
        signedIn = answer == Answer::Success;
        // The result is copied into the posted call, so a SignOut() before it runs does not change
        // what the caller is told.
        Engine::World::Current().Post([done, ok = signedIn] { done(ok); });
    }
    [[nodiscard]] std::string UserId() const override { return signedIn ? id : ""; }
    [[nodiscard]] std::string UserName() const override { return signedIn ? name : ""; }
    [[nodiscard]] std::string GetServerAuthCode() const override { return signedIn ? code : ""; }
    void SignOut() override { signedIn = false; }
    // Answers a sign-in held by Answer::Later with success.
    void Deliver() {
        // Without a held sign-in nothing happens, so signedIn is not set by accident.
        if (!later) return;
        signedIn = true;
        Engine::World::Current().Post([done = std::move(later)] { done(true); });
        // A moved-from std::function has an unspecified value, so it is cleared for the check
        // above to work on the next call.
        later = nullptr;
    }
    bool signedIn = false;
    std::function<void(bool)> later;
};

class FakeCloudAuth final : public Engine::Services::ICloudAuth {
public:
    Engine::Services::AuthStatus status = Engine::Services::AuthStatus::Succeeded;
    std::string userId = "player-1";
    std::string error = "network unreachable";
    // Each code is noted whether or not the login succeeds, so repeated attempts can be counted.
    std::vector<std::string> codesSeen;

    void SignInWithGameServicesCredential(std::string authCode, std::function<void(Engine::Services::AuthResult)> done) override {
        codesSeen.push_back(authCode);
        Engine::Services::AuthResult r;
        r.status = status;
        r.error = status == Engine::Services::AuthStatus::Succeeded ? "" : error;
        // On failure the user fields keep their defaults and only the error text is filled in.
        if (status == Engine::Services::AuthStatus::Succeeded) {
            r.userId = userId;
            r.displayName = "Tester";
        }
        Engine::World::Current().Post([done, r] { done(r); });
    }
};

class FakeCloudDatabase final : public Engine::Services::ICloudDatabase {
public:
    // The comparison operator lets a test compare the whole list of writes, order included.
    struct Write {
        std::string path;
        std::string value;  // JSON text, or the number or string as text
        bool operator==(const Write&) const = default;
    };
    // What a read answers; nullopt keeps the read waiting until Answer() is called.
    std::optional<Engine::Services::ReadResult> readAnswer = Succeeded("null");
    std::vector<std::string> reads;
    std::vector<Write> writes;

    static Engine::Services::ReadResult Succeeded(const std::string& json) {
        Engine::Services::ReadResult r;
        r.status = Engine::Services::ReadStatus::Succeeded;
        r.snapshot = Engine::Services::DataSnapshot::FromJson(json);
        return r;
    }
    static Engine::Services::ReadResult Failed() {
        Engine::Services::ReadResult r;
        r.error = "timed out";
        return r;
    }

    void Read(std::string path, std::function<void(Engine::Services::ReadResult)> done) override {
        reads.push_back(path);
        // Stored before Answer() is called, because Answer() does nothing without a waiting read.
        // Only one read can wait, so a new one replaces it.
        waiting = std::move(done);
        if (readAnswer.has_value()) Answer(*readAnswer);
    }
    // Delivers a waiting read's answer (in the next frame, as the real ones do).
    void Answer(Engine::Services::ReadResult result) {
        if (!waiting) return;
        Engine::World::Current().Post([done = std::move(waiting), result] { done(result); });
        waiting = nullptr;
    }
    bool SetJson(std::string path, std::string json) override { return Record(std::move(path), std::move(json)); }
    // Numbers are recorded as plain text, so 5 becomes 5, while SetString adds quotes around its
    // value; expected writes must match that form.
    bool SetInt(std::string path, std::int32_t value) override { return Record(std::move(path), std::to_string(value)); }
    bool SetString(std::string path, std::string value) override { return Record(std::move(path), "\"" + value + "\""); }

private:
    bool Record(std::string path, std::string value) {
        // A write to an invalid path returns false and leaves no trace in writes.
        if (!Engine::Services::IsValidPath(path)) return false;
        writes.push_back({std::move(path), std::move(value)});
        return true;
    }
    std::function<void(Engine::Services::ReadResult)> waiting;
};

// The pointers are borrowed: the installed backends own the objects, so use them only while those
// are in place.
struct FakeBackends {
    FakeGameServices* games = nullptr;
    FakeCloudAuth* auth = nullptr;
    FakeCloudDatabase* db = nullptr;

    explicit FakeBackends(Engine::World& world) {
        Engine::Services::Backends b;
        auto g = std::make_unique<FakeGameServices>();
        auto a = std::make_unique<FakeCloudAuth>();
        auto d = std::make_unique<FakeCloudDatabase>();
        // The raw pointers are taken before the moves below, after which g, a and d are null.
        games = g.get();
        auth = a.get();
        db = d.get();
        b.gameServices = std::move(g);
        b.auth = std::move(a);
        b.database = std::move(d);
        (void)Engine::Services::Install(world, std::move(b));
    }
};

}  // namespace Brannock::Testing
