#pragma once
// An empty in-memory store behind PlayerPrefs and a fake device clock standing still at
// 2026-01-01 12:00:00 UTC (offset 0), both installed for one test and restored afterwards.
//   Brannock::Testing::StoreAndClock env;            // inside any test or fixture
//   class MyTest : public Brannock::Testing::StoreTest {};   // or as the fixture itself
#include <gtest/gtest.h>

#include "platform/clock/device_clock.h"
#include "platform/store/store.h"

namespace Brannock::Testing {

class StoreAndClock {
public:
    Engine::MemoryKeyValueStore store;
    Engine::FakeDeviceClock clock;

private:
    Engine::ScopedPlayerPrefsStore useStore_{store};
    Engine::ScopedDeviceClock useClock_{clock};
};

class StoreTest : public ::testing::Test {
protected:
    Engine::MemoryKeyValueStore& store() { return env_.store; }
    Engine::FakeDeviceClock& clock() { return env_.clock; }

private:
    StoreAndClock env_;
};

}  // namespace Brannock::Testing
