// Trigger volumes and contacts reach the components of both objects, once per enter and exit.
#include <string>
#include <vector>

#include "physics_fixture.h"

namespace Brannock::Testing {
namespace {

using Engine::Collider;
using Engine::Vector3;

// Records what it hears as "enter:Other" / "exit:Other".
class Ear final : public Engine::Component, public Engine::ITriggerListener, public Engine::ICollisionListener {
public:
    // Grows in call order and is never cleared, so tests compare the whole history: a repeated
    // callback shows as an extra entry. The names are stored as text and stay readable after the
    // other object is gone.
    std::vector<std::string> heard;
    // The name is that of the object holding the collider, not of the body above it. A trigger on
    // a child is therefore heard under the child's name.
    void OnTriggerEnter(Collider& other) override { heard.push_back("enter:" + other.gameObject()->name()); }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit:" + other.gameObject()->name()); }
    void OnCollisionEnter(const Engine::Collision& c) override { heard.push_back("hit:" + c.gameObject->name()); }
    void OnCollisionExit(const Engine::Collision& c) override { heard.push_back("apart:" + c.gameObject->name()); }
};

using Heard = std::vector<std::string>;

// Adds trigger zones to the physics fixture. A zone has no Rigidbody of its own, so something with
// a body has to meet it, or it has to be put under one, before it reports anything.
class ContactTest : public PhysicsTest {
protected:
    // A trigger zone (the camera's field-of-view trigger, a pick-up range).
    Engine::GameObject* Zone(Vector3 at, float radius) {
        Engine::GameObject* o = Make("Zone");
        o->transform()->SetPosition(at);
        auto* sphere = o->AddComponent<Engine::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        return o;
    }
};

TEST_F(ContactTest, TriggerEnterAndExitReachBothSidesOnce) {
    Engine::GameObject* zone = Zone({0.0f, 1.0f, 0.0f}, 2.0f);
    Ear* zoneEar = zone->AddComponent<Ear>();
    Engine::GameObject* monster = Monster("Zombie", {10.0f, 0.0f, 0.0f});
    Ear* monsterEar = monster->AddComponent<Ear>();
    Steps(2);
    EXPECT_TRUE(zoneEar->heard.empty());

    // This spot is about 1.41 from the zone's centre, inside its radius of 2. The three steps that
    // follow would expose an enter that is repeated while the pair stays together.
    monster->transform()->SetPosition({1.0f, 0.0f, 0.0f});
    Steps(3);
    EXPECT_EQ(zoneEar->heard, (Heard{"enter:Zombie"}));
    EXPECT_EQ(monsterEar->heard, (Heard{"enter:Zone"}));

    monster->transform()->SetPosition({10.0f, 0.0f, 0.0f});
    Steps(3);
    EXPECT_EQ(zoneEar->heard, (Heard{"enter:Zombie", "exit:Zombie"}));
    EXPECT_EQ(monsterEar->heard, (Heard{"enter:Zone", "exit:Zone"}));
}

TEST_F(ContactTest, ATriggerOnAChildReachesTheChildAndTheBodyObject) {
    // The player's pick-up range: a trigger child under the player's kinematic body.
    Engine::GameObject* player = Make("Player");
    player->AddComponent<Engine::Rigidbody>()->SetIsKinematic(true);
    Ear* playerEar = player->AddComponent<Ear>();
    Engine::GameObject* range = Zone({0.0f, 0.0f, 0.0f}, 1.5f);
    range->SetName("Range");
    // The collider already exists when the zone is put under the player, so it has to change from
    // standing alone to belonging to the player's body.
    range->transform()->SetParent(player->transform(), false);
    Ear* rangeEar = range->AddComponent<Ear>();
    Engine::GameObject* coin = Box("Coin", {20.0f, 0.0f, 0.0f}, {0.3f, 0.3f, 0.3f});
    Ear* coinEar = coin->AddComponent<Ear>();
    Steps(2);

    // The player walks to the coin: the trigger follows its body.
    player->transform()->SetPosition({19.0f, 0.0f, 0.0f});
    // The player stops 1 away from the coin, inside the range of 1.5. The coin has no body, so the
    // player's kinematic one is what makes the pair report.
    Steps(2);
    EXPECT_EQ(physics().stats().movingTriggers, 1);  // moved under the player, it follows the body
    EXPECT_EQ(rangeEar->heard, (Heard{"enter:Coin"}));
    EXPECT_EQ(playerEar->heard, (Heard{"enter:Coin"}));
    EXPECT_EQ(coinEar->heard, (Heard{"enter:Range"}));

    // A monster (another kinematic body) walking into the range is heard too.
    Engine::GameObject* monster = Monster("Zombie", {30.0f, 0.0f, 0.0f});
    Steps(1);
    // The offset from the player is 0.5 on each axis, about 0.87 in all and so within range.
    monster->transform()->SetPosition({19.5f, -0.5f, 0.5f});
    Steps(2);
    EXPECT_EQ(rangeEar->heard, (Heard{"enter:Coin", "enter:Zombie"}));
}

TEST_F(ContactTest, StaticTriggerAndStaticColliderDoNotReport) {
    Engine::GameObject* zone = Zone({0.0f, 0.0f, 0.0f}, 2.0f);
    Ear* ear = zone->AddComponent<Ear>();
    // The wall lies well inside the zone, so the silence comes from neither side having a body and
    // not from a missed overlap.
    Box("Wall", {0.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    Steps(5);
    EXPECT_TRUE(ear->heard.empty());
}

TEST_F(ContactTest, DestroyingOrDisablingInsideATriggerEndsThePairSilently) {
    Engine::GameObject* zone = Zone({0.0f, 1.0f, 0.0f}, 2.0f);
    Ear* ear = zone->AddComponent<Ear>();
    Engine::GameObject* a = Monster("A", {0.5f, 0.0f, 0.0f});
    Engine::GameObject* b = Monster("B", {-0.5f, 0.0f, 0.0f});
    Steps(2);
    // Both monsters start about 1.12 from the centre and count as entered without moving. The
    // later checks build on this count, so the test stops here if it is wrong.
    ASSERT_EQ(ear->heard.size(), 2u);
    Engine::Object::Destroy(a);
    b->GetComponent<Engine::CapsuleCollider>()->SetEnabled(false);
    Steps(3);
    EXPECT_EQ(ear->heard.size(), 2u);
    // Coming back counts as a new entry.
    b->GetComponent<Engine::CapsuleCollider>()->SetEnabled(true);
    // B has not moved. The new enter appears because the pair was forgotten while the collider was
    // off.
    Steps(2);
    EXPECT_EQ(ear->heard.back(), "enter:B");
}

TEST_F(ContactTest, ContactsReachBothSidesAndSaysWhoHit) {
    Engine::GameObject* ground = Ground();
    Engine::GameObject* ball = Ball("Ball", {0.0f, 2.0f, 0.0f});
    Ear* ballEar = ball->AddComponent<Ear>();
    Ear* groundEar = ground->AddComponent<Ear>();
    // The ball lands after roughly 0.55 s of the 1.2 s, and the time it then spends lying on the
    // ground must not add further hits.
    Steps(60);
    EXPECT_EQ(ballEar->heard, (Heard{"hit:Ground"}));
    EXPECT_EQ(groundEar->heard, (Heard{"hit:Ball"}));
    ball->GetComponent<Engine::Rigidbody>()->SetVelocity({0.0f, 8.0f, 0.0f});
    // At speed 8 the ball climbs about 1.4 in these 0.2 s and is still in the air, so one exit and
    // no second hit is expected.
    Steps(10);
    EXPECT_EQ(ballEar->heard, (Heard{"hit:Ground", "apart:Ground"}));
}

TEST_F(ContactTest, ATriggerCanDestroyWhatEntersItWhileBeingTold) {
    // A projectile's impact destroys it from inside the callback; nothing after it may touch it.
    class Killer final : public Engine::Component, public Engine::ITriggerListener {
    public:
        int calls = 0;
        void OnTriggerEnter(Collider& other) override {
            ++calls;
            Engine::Object::Destroy(other.gameObject());
            // Uses the object after Destroy, so it has to stay valid until the callback returns.
            // Deactivating it also pulls its collider out while the event is still being
            // delivered.
            other.gameObject()->SetActive(false);
        }
    };
    Engine::GameObject* zone = Zone({0.0f, 1.0f, 0.0f}, 2.0f);
    Killer* killer = zone->AddComponent<Killer>();
    Engine::GameObject* shot = Monster("Shot", {0.0f, 0.0f, 0.0f});
    // Puts a second listener for the same pair on the very object that is destroyed during
    // delivery.
    shot->AddComponent<Ear>();
    Steps(3);
    // The shot starts inside the zone, which counts as one entry; once destroyed, it must not
    // enter again in the remaining steps.
    EXPECT_EQ(killer->calls, 1);
}

}  // namespace
}  // namespace Brannock::Testing
