// The stage scenes as the monsters walk them: the navigation mesh baked when a scene loads.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "content/scene_builder.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"
#include "support/world_fixture.h"

namespace VeldmarkStudio::Brannock::Content {
namespace {

using Engine::Transform;
using Engine::Vector3;

std::vector<std::string> ShippedMapNamesToWalk() {
    std::ifstream in(std::filesystem::path(BRANNOCK_CONTENT_DIR) / "maps.json");
    const nlohmann::json j = nlohmann::json::parse(in);
    std::vector<std::string> names;
    for (const auto& m : j.at("maps")) names.push_back(m.at("name").get<std::string>());
    return names;
}

float Flat(Vector3 a, Vector3 b) {
    a.y = 0.0f;
    b.y = 0.0f;
    return Vector3::Distance(a, b);
}

// Loads each shipped map's stage scene in turn (its mesh is baked as it loads) and hands it over.
class StageSceneNavigationTest : public ::Brannock::Testing::WorldTest {
protected:
    template <typename Check>
    void ForEachShippedScene(Check check) {
        const std::vector<std::string> names = ShippedMapNamesToWalk();
        std::vector<BuiltStageScene> built;
        const auto errors = RegisterStageScenes(world, BRANNOCK_CONTENT_DIR, names,
                                                [&](const SceneLayout&, BuiltStageScene& b) { built.push_back(b); });
        ASSERT_TRUE(errors.empty());
        for (std::size_t m = 0; m < names.size(); ++m) {
            SCOPED_TRACE(names[m]);
            world.LoadSceneNow(world.SceneIndex(names[m]));
            ASSERT_EQ(built.size(), m + 1);
            const Engine::NavigationWorld& nav = Engine::NavigationWorld::For(world);
            ASSERT_TRUE(nav.hasMesh());
            check(built.back(), nav, GlobalDataController::MaxStages[m]);
        }
    }
};

// From every spawn point a monster can walk to the player's start of its stage without going far
// round the scenery; the do-not-enter sign, which moves from stage to stage, leaves no hole where
// it stood when the mesh was baked.
TEST_F(StageSceneNavigationTest, MonstersCanWalkFromEverySpawnPointToThePlayersStart) {
    ForEachShippedScene([](const BuiltStageScene& b, const Engine::NavigationWorld& nav, int positions) {
        for (int i = 0; i < positions; ++i) {
            const Vector3 start = b.targets[static_cast<std::size_t>(i)].player->position();
            Vector3 startOnMesh;
            ASSERT_TRUE(nav.SamplePosition(start, startOnMesh, 0.5f)) << "stage " << i << ": the start is off the mesh";
            for (const Transform* p : b.spawnPositionController->GetSpawnPoints(i)->Points) {
                Vector3 from;
                ASSERT_TRUE(nav.SamplePosition(p->position(), from, 0.5f)) << "stage " << i << ": a point is off the mesh";
                const float path = nav.PathLength(from, startOnMesh);
                EXPECT_GT(path, 0.0f) << "stage " << i << ": no path from a point to the start";
                // The arena is open: a path that has to go far round means scenery walls it off.
                EXPECT_LT(path, Flat(from, startOnMesh) * 1.6f + 4.0f) << "stage " << i << ": a long way round";
            }
        }
        const Vector3 sign = b.doNotEnterSign->transform()->position();
        Vector3 atSign;
        EXPECT_TRUE(nav.SamplePosition(sign, atSign, 0.5f) && Flat(atSign, sign) < 0.3f)
            << "the sign's first spot is carved out of the mesh";
    });
}

// Scenery is walked around, not through: the middle of each scene's widest prop (a building or a
// container stack) is no place to stand, or monsters would be placed and walk inside it.
TEST_F(StageSceneNavigationTest, TheWidestPropIsCarvedOutOfTheMesh) {
    ForEachShippedScene([](const BuiltStageScene& b, const Engine::NavigationWorld& nav, int) {
        const Engine::GameObject* widest = nullptr;
        float widestArea = 0.0f;
        for (const auto& p : b.props) {
            const Vector3 size = p.object->GetComponent<Engine::BoxCollider>()->bounds().size();
            if (size.x * size.z > widestArea) {
                widestArea = size.x * size.z;
                widest = p.object;
            }
        }
        ASSERT_NE(widest, nullptr);
        const Engine::Bounds box = widest->GetComponent<Engine::BoxCollider>()->bounds();
        Vector3 inside;
        EXPECT_FALSE(nav.SamplePosition({box.center.x, box.min().y, box.center.z}, inside, 0.2f) &&
                     Flat(inside, box.center) < 0.2f)
            << "the ground inside " << widest->name() << " is on the mesh";
    });
}

}  // namespace
}  // namespace VeldmarkStudio::Brannock::Content
