// Where the bot walks, on hand-made fields: away from what comes at it, round rather than into
// a wall, back to the middle when the field is empty.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "autoplay/kiting.h"

namespace {

using Brannock::App::Autoplay::ChooseHeading;
using Brannock::App::Autoplay::KitingView;
using Engine::Vector2;

float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }

// A wall on the line x = wallX (nothing when wallX is 0), from y = -halfLength to +halfLength:
// the free distance up to it.
struct Field {
    float wallX = 0.0f;
    Vector2 player{};
    float halfLength = 1000.0f;
    float Free(Vector2 h, float max) const {
        if (wallX == 0.0f || (wallX > player.x) != (h.x > 0.0f) || std::fabs(h.x) < 1e-4f) return max;
        const float t = (wallX - player.x) / h.x;
        if (std::fabs(player.y + h.y * t) > halfLength) return max;
        return std::min(max, t);
    }
};

TEST(KitingTest, HeadingsOnHandMadeFields) {
    struct Case {
        std::string what;
        Vector2 player;
        std::vector<Vector2> monsters;
        float wallX;
        // The heading must point within 90 degrees of `towards` (when given), and its dot
        // product with `never` must stay below `neverLimit`.
        Vector2 towards;
        Vector2 never;
        float neverLimit;
    };
    const std::vector<Case> cases = {
        {"one monster close to the east: go west-ish", {0, 0}, {{2, 0}}, 0.0f, {-1, 0}, {1, 0}, 0.0f},
        {"a pack to the north: go south-ish", {0, 0}, {{-1, 3}, {0, 3}, {1, 3}}, 0.0f, {0, -1}, {0, 1}, 0.0f},
        {"a monster to the east, a wall just west: slip along the wall, not into it", {0, 0}, {{2.5f, 0}}, -0.5f, {0, 0}, {-1, 0}, 0.5f},
        {"far from home with a monster behind: do not run further out", {13.5f, 0}, {{11.5f, 0}}, 0.0f, {0, 0}, {1, 0}, 0.8f},
    };
    for (const Case& c : cases) {
        Field field{c.wallX, c.player};
        KitingView view;
        view.player = c.player;
        view.home = {0, 0};
        view.monsters = c.monsters;
        view.freeDistance = [&field](Vector2 h, float max) { return field.Free(h, max); };
        const Vector2 h = ChooseHeading(view);
        EXPECT_NEAR(h.magnitude(), 1.0f, 1e-4f) << c.what;
        if (c.towards.magnitude() > 0.0f) {
            EXPECT_GT(Dot(h, c.towards), 0.0f) << c.what << " got (" << h.x << ", " << h.y << ")";
        }
        EXPECT_LT(Dot(h, c.never), c.neverLimit) << c.what << " got (" << h.x << ", " << h.y << ")";
    }
}

TEST(KitingTest, AnEmptyFieldSendsItHomeThenLetsItStand) {
    KitingView view;
    view.home = {0, 0};
    view.player = {10, 0};
    const Vector2 back = ChooseHeading(view);
    EXPECT_NEAR(back.x, -1.0f, 1e-5f);
    EXPECT_NEAR(back.y, 0.0f, 1e-5f);
    view.player = {1, 1};
    const Vector2 stand = ChooseHeading(view);
    EXPECT_EQ(stand.magnitude(), 0.0f);
    // Monsters beyond its notice count as none.
    const std::vector<Vector2> far{{40, 40}};
    view.monsters = far;
    EXPECT_EQ(ChooseHeading(view).magnitude(), 0.0f);
}

TEST(KitingTest, AHuntGoesAfterTheNearestStragglerRoundAWall) {
    // Monsters far off (beyond notice), the nearest to the west behind a car just ahead.
    const std::vector<Vector2> stragglers{{-30, 0}, {40, 5}};
    Field field{-0.5f, {0, 0}, 1.0f};
    KitingView view;
    view.monsters = stragglers;
    view.freeDistance = [&field](Vector2 h, float max) { return field.Free(h, max); };
    EXPECT_EQ(ChooseHeading(view).magnitude(), 0.0f) << "without a hunt it stays home";
    view.hunt = true;
    const Vector2 h = ChooseHeading(view);
    EXPECT_LT(h.x, 0.0f) << "towards the nearest";
    EXPECT_GT(std::fabs(h.y), 0.3f) << "at a slant: straight west runs into the car";
    // With the way open it goes straight at it.
    view.freeDistance = nullptr;
    const Vector2 straight = ChooseHeading(view);
    EXPECT_NEAR(straight.x, -1.0f, 1e-4f);
    // One in sight but out of the aim's hits is hunted too; one closing in is fled from.
    const std::vector<Vector2> inSight{{-9, 0}};
    view.monsters = inSight;
    EXPECT_NEAR(ChooseHeading(view).x, -1.0f, 1e-4f);
    const std::vector<Vector2> closing{{-3, 0}, {-30, 0}};
    view.monsters = closing;
    EXPECT_GT(ChooseHeading(view).x, 0.0f) << "away from the one at 3 m";
}

TEST(KitingTest, TheCirclingSideDecidesWhichWayRoundItGoes) {
    // A monster to the east, straight ahead the flight west is walled off: the heading turns to
    // the side the circling asks for.
    const std::vector<Vector2> monster{{2.5f, 0.0f}};
    Field field{-0.4f, {0, 0}};
    float side[2] = {0, 0};
    for (int i = 0; i < 2; ++i) {
        KitingView view;
        view.monsters = monster;
        view.circling = i == 0 ? 1.0f : -1.0f;
        view.freeDistance = [&field](Vector2 h, float max) { return field.Free(h, max); };
        side[i] = ChooseHeading(view).y;
    }
    EXPECT_LT(side[0] * side[1], 0.0f) << "the two circling sides go opposite ways: " << side[0] << " and " << side[1];
}

}  // namespace
