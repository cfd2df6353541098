#pragma once
// Stage scene layouts as the designers write them (content/scenes/*.json): the ground, the props
// of the four kinds, barriers, the do-not-enter sign, the stage positions with their spawn points
// and positioner targets, and the camera rail's figures per stage position. The reader turns a
// file into these plain records and reports every fault with the file, the object and the field;
// the scene builder (scene_builder.h) turns a record into scene objects.
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/graphics/material.h"
#include "platform/graphics/renderers.h"
#include "platform/math/color.h"
#include "platform/math/vector.h"

namespace VeldmarkStudio::Brannock::Content {

// What a piece of scenery is for; it decides layer, collider and navigation.
enum class LayoutRole { Ground, Prop, Barrier, Decor };
// The four kinds of scenery prop, numbered as the prop component numbers its types.
enum class PropKind { Objects = 0, Bush = 1, House = 2, Metal = 3 };

[[nodiscard]] std::string_view ToString(LayoutRole role);
[[nodiscard]] std::string_view ToString(PropKind kind);

struct MaterialLayout {
    std::string name;
    Engine::ShaderKind shader = Engine::ShaderKind::Toon;
    Engine::Color color = Engine::Color::white();
    Engine::SurfacePattern pattern = Engine::SurfacePattern::None;
    float patternStrength = 0.25f;
    Engine::Vector2 textureScale{1.0f, 1.0f};
    float outlineWidth = -1.0f;  // negative: the material's own default
};

// One drawn primitive, in its object's local space.
struct PartLayout {
    Engine::PrimitiveType shape = Engine::PrimitiveType::Box;
    Engine::Vector3 center;
    Engine::Vector3 rotation;  // Euler degrees
    Engine::Vector3 size{1.0f, 1.0f, 1.0f};
    Engine::Color tint = Engine::Color::white();
    float glow = 0.0f;
};

// An axis-aligned box in its object's local space.
struct BoxLayout {
    Engine::Vector3 center;
    Engine::Vector3 size{1.0f, 1.0f, 1.0f};
};

struct ObjectLayout {
    std::string name;
    LayoutRole role = LayoutRole::Decor;
    PropKind propType = PropKind::Objects;  // props only
    Engine::Vector3 position;               // world
    Engine::Vector3 rotation;               // world, Euler degrees
    std::string material;                   // a key of SceneLayout::materials; empty: plain white toon
    bool hasCollider = false;               // always true for ground, props, barriers and the sign
    BoxLayout collider;
    std::vector<PartLayout> parts;
};

// A "SpawnPoint" object under a stage position, nested in the named groups ("Front",
// "Flanks/Left"; empty for a direct child). Positions are relative to the stage position.
struct SpawnPointLayout {
    std::string group;
    Engine::Vector3 position;
};

// Where the stage driver's positioners put the player, the follow-camera root, the do-not-enter
// sign and the aim target at this stage position (relative to it).
struct PositionerTargetsLayout {
    Engine::Vector3 player;
    Engine::Vector3 followCamera;
    Engine::Vector3 doNotEnter;
    Engine::Vector3 aimTarget;
};

struct StagePositionLayout {
    std::string name;
    Engine::Vector3 position;  // world
    std::vector<SpawnPointLayout> spawnPoints;
    PositionerTargetsLayout targets;
    Engine::Vector3 waypoint;       // the camera rail's waypoint, relative to the position
    Engine::Vector3 lookAt;         // the rail's look-at target, relative to the position
    Engine::Vector3 focusRotation;  // local rotation of the play camera's mount at this stage (Euler)
    Engine::Vector3 followOffset;   // the rail camera's follow offset for this waypoint

    [[nodiscard]] Engine::Vector3 WorldWaypoint() const { return position + waypoint; }
    [[nodiscard]] Engine::Vector3 WorldLookAt() const { return position + lookAt; }
};

struct AtmosphereLayout {
    Engine::Color skyTop{0.30f, 0.52f, 0.85f, 1.0f};
    Engine::Color skyHorizon{0.80f, 0.87f, 0.93f, 1.0f};
    Engine::Color skyGround{0.42f, 0.40f, 0.37f, 1.0f};
    Engine::Color ambient{0.55f, 0.58f, 0.66f, 1.0f};
    Engine::Color fogColor{0.72f, 0.78f, 0.84f, 1.0f};
    float fogDensity = 0.01f;
    Engine::Vector3 sunRotation{50.0f, -30.0f, 0.0f};
    Engine::Color sunColor{1.0f, 0.96f, 0.88f, 1.0f};
    float sunIntensity = 1.0f;
};

// The play camera on its mount: the mount stands on a stage's waypoint turned by its focus
// rotation; the camera sits `offset` from it (the zoom's resting place) and looks down by `rotation`.
struct PlayCameraLayout {
    Engine::Vector3 offset{0.0f, 16.0f, -12.0f};
    Engine::Vector3 rotation{50.0f, 0.0f, 0.0f};  // Euler degrees, relative to the mount
    float fieldOfView = 65.0f;                    // vertical, degrees
};

struct SceneLayout {
    std::string name;  // the stage scene's name, equal to its map record's name
    std::string file;  // where it was read from (for messages)
    AtmosphereLayout atmosphere;
    float cartSpeed = 12.0f;  // the rail's dolly cart, scene units per second
    PlayCameraLayout playCamera;
    std::vector<MaterialLayout> materials;
    std::vector<ObjectLayout> objects;
    ObjectLayout doNotEnterSign;
    std::vector<StagePositionLayout> stagePositions;

    [[nodiscard]] const MaterialLayout* FindMaterial(std::string_view materialName) const;
};

// A content fault: the file, the object in it (`objects[3] "Red Sedan"`), the field and what is wrong
// (with the offending text).
struct SceneLayoutError {
    std::string file;
    std::string object;
    std::string field;
    std::string message;

    // file: object: field "x": message
    [[nodiscard]] std::string ToString() const;
};

struct SceneLayoutResult {
    SceneLayout layout;  // filled as far as it could be, with safe defaults where fields were bad
    std::vector<SceneLayoutError> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
};

// Reads one layout from JSON text; `file` names it in messages.
[[nodiscard]] SceneLayoutResult ParseSceneLayout(std::string_view text, std::string file);
// Reads one layout file.
[[nodiscard]] SceneLayoutResult LoadSceneLayout(const std::filesystem::path& path);

struct SceneLayoutSet {
    std::vector<SceneLayout> layouts;  // in file-name order
    std::vector<SceneLayoutError> errors;
    [[nodiscard]] bool ok() const { return errors.empty(); }
    [[nodiscard]] const SceneLayout* Find(std::string_view sceneName) const;
};

// The folder of the stage scene layouts inside a content pack.
[[nodiscard]] std::filesystem::path SceneLayoutDirectory(const std::filesystem::path& contentDir);
// Reads every contentDir/scenes/*.json; two files naming the same scene is an error.
[[nodiscard]] SceneLayoutSet LoadSceneLayouts(const std::filesystem::path& contentDir);

// What a map needs from its stage scene: a layout named like the map with at least this many
// stage positions. `mapsFile` and `mapRecord` name the map's record in messages about a missing scene.
struct StageSceneRequirement {
    std::string mapName;
    int stagePositions = 0;
    std::string mapsFile = "maps.json";
    std::string mapRecord;  // e.g. `maps[0]`; the map's name when empty
};

// The content loader's scene-side check: every map has a layout with enough stage positions.
[[nodiscard]] std::vector<SceneLayoutError> ValidateStageScenes(const SceneLayoutSet& layouts,
                                                                std::span<const StageSceneRequirement> maps);
// The same, reading the layouts from contentDir (their own read errors included).
[[nodiscard]] std::vector<SceneLayoutError> ValidateStageScenes(const std::filesystem::path& contentDir,
                                                                std::span<const StageSceneRequirement> maps);

}  // namespace VeldmarkStudio::Brannock::Content
