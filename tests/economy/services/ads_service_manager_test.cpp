// The advertising component's start-up and its pause hand-over.
#include <gtest/gtest.h>

#include <optional>

#include "economy/services/ads_service_manager.h"
#include "platform/ads/ads_service.h"
#include "platform/log/log.h"
#include "platform/runtime/engine.h"
#include "support/world_fixture.h"

namespace {

namespace B = VeldmarkStudio::Brannock;

// A service that takes its time (or forever) to start, and remembers what it was told.
class SlowAds final : public Engine::Ads::IAdsService {
public:
    std::string keySeen;
    std::vector<bool> pauses;
    void ValidateIntegration() override {}
    // Accepts the key, yet isInitialized() stays false, which leaves the manager's time limit as
    // the only way for start-up to end.
    bool Init(std::string_view key) override {
        // Copied into a string, because a string_view may not outlive the caller's text.
        keySeen = key;
        return true;
    }
    void OnPause(bool paused) override { pauses.push_back(paused); }
    [[nodiscard]] bool isInitialized() const override { return false; }
};

class AdsServiceManagerTest : public Brannock::Testing::WorldTest {
protected:
    // Empty until the manager reports, so a test can tell "not yet" from a report at time 0.
    std::optional<float> reportedAt;
    // Sets the key and adds the listener before any frame runs, so the start-up in the following
    // frames sees the key and cannot report unheard.
    B::AdsServiceManager* Build(std::string key) {
        auto* ads = Make("AdsServiceManager")->AddComponent<B::AdsServiceManager>();
        ads->appKey = std::move(key);
        ads->InitializeCompleteEvent.AddListener([this] {
            // Keeps the time of the first report; a later one does not overwrite it.
            if (!reportedAt) reportedAt = Engine::Time::time();
        });
        return ads;
    }
};

TEST_F(AdsServiceManagerTest, AServiceThatStartsAtOnceReportsAtOnce) {
    Engine::LogCapture log;
    Build("9f8E7d6C");
    Frames(3);
    ASSERT_TRUE(reportedAt.has_value());
    EXPECT_LT(*reportedAt, 0.1f);
    EXPECT_TRUE(Engine::Ads::Current().isInitialized());
    EXPECT_TRUE(log.Contains("[Ads] 초기화 완료"));
}

TEST_F(AdsServiceManagerTest, AServiceThatNeverStartsIsGivenTwoSecondsAndTheKeyFromTheSetting) {
    // Install() returns the service as its interface. The cast is valid because the object just
    // handed over is a SlowAds.
    auto& slow = static_cast<SlowAds&>(Engine::Ads::Install(std::make_unique<SlowAds>()));
    Build("0a1b2c3d");
    // The frame counts fit steps of a sixtieth of a second: 119 frames are about 1.98 s, just
    // short of the limit, and 122 are about 2.03 s, just past it.
    Frames(119);
    EXPECT_FALSE(reportedAt.has_value());
    Frames(3);
    ASSERT_TRUE(reportedAt.has_value());
    EXPECT_NEAR(*reportedAt, 2.0f, 0.05f);
    EXPECT_EQ(slow.keySeen, "0a1b2c3d");

    // Going to the background and back is passed on.
    Engine::Application::SetPaused(true);
    Engine::Application::SetPaused(false);
    EXPECT_EQ(slow.pauses, (std::vector<bool>{true, false}));
}

TEST_F(AdsServiceManagerTest, AMalformedKeyIsRefusedWithoutQuotingItAndTheStartUpStillReports) {
    // In turn: empty, seven characters, nine, eight with a "g" that is no hexadecimal digit, and
    // eight that are mostly not hexadecimal.
    for (const char* key : {"", "0a1b2c3", "0a1b2c3d4", "0a1b2c3g", "API-KEY!"}) {
        SCOPED_TRACE(key);
        EXPECT_FALSE(Engine::Ads::IsValidAppKey(key));
    }
    Engine::LogCapture log;
    Build("zz-secret-zz");
    // Long enough to pass the two-second limit, so a late report would be seen too.
    Frames(125);
    EXPECT_TRUE(log.ContainsFragment("the application key must be 8 hexadecimal characters"));
    EXPECT_FALSE(log.ContainsFragment("zz-secret-zz"));
    EXPECT_FALSE(Engine::Ads::Current().isInitialized());
    EXPECT_TRUE(reportedAt.has_value());  // the gate is not kept waiting by a bad setting
}

TEST_F(AdsServiceManagerTest, TheAdvertisementButtonsAreGrantedAtOnce) {
    auto* manager = Make("ADSManager")->AddComponent<B::ADSManager>();
    EXPECT_EQ(B::ADSManager::Instance, manager);
    // No frame has run, so the answer does not wait for a service to start.
    EXPECT_TRUE(manager->CallbackADS());
}

}  // namespace
