/*
 * Turns a parsed scene layout into live game objects in the active scene, and registers one such
 * build per map with the world. BuildStageScene goes from sky and sun to scenery under four role
 * groups, then to the stage positions, the sign and aim target, and last the camera rail and play
 * camera. The helpers share one material set per build and write what they make into a single
 * BuiltStageScene, which the hook then receives. RegisterStageScenes loads and checks the layouts
 * at once but leaves the building to a stored function, so that function keeps the layouts alive.
 */
#include "content/scene_builder.h"

#include <map>
#include <utility>

#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/graphics/graphics.h"
#include "platform/navigation/navigation.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"
#include "state/global_data_controller.h"
#include "state/spawn_points.h"
#include "state/spawn_position_controller.h"
#include "state/transforms.h"

namespace VeldmarkStudio::Brannock::Content {

using Engine::GameObject;
using Engine::Transform;
using Engine::Vector3;

namespace {

// The index counts from zero while the name counts from one and is padded to two digits: index 0
// gives "Waypoint 01" and index 9 gives "Waypoint 10".
std::string Numbered(std::string_view prefix, std::size_t index) {
    const std::size_t n = index + 1;
    return std::string(prefix) + (n < 10 ? " 0" : " ") + std::to_string(n);
}

// The offset is set as a local position once the object has its parent, so it is relative to that
// parent; left out, the child sits on the parent's origin.
GameObject* Child(std::string_view name, Transform* parent, Vector3 localPosition = {}) {
    GameObject* o = GameObject::Create(std::string(name), parent);
    o->transform()->SetLocalPosition(localPosition);
    return o;
}

int LayerOf(LayoutRole role) {
    switch (role) {
        case LayoutRole::Prop: return Engine::Layers::Props;
        case LayoutRole::Barrier: return Engine::Layers::Barrier;
        case LayoutRole::Ground:
        case LayoutRole::Decor: return Engine::Layers::Default;
    }
    // Reached only by a value outside the enumeration. The switch has no default case, so a
    // compiler can still warn when a newly added role is not handled.
    return Engine::Layers::Default;
}

class MaterialSet {
public:
    // Each material of the layout is created once here, so objects that name the same material
    // share one instance.
    explicit MaterialSet(const SceneLayout& layout) {
        for (const MaterialLayout& m : layout.materials) {
            Engine::MaterialPtr mat = Engine::Material::Create(m.name, m.color, m.shader);
            if (m.pattern != Engine::SurfacePattern::None) mat->SetPattern(m.pattern, m.patternStrength);
            mat->SetMainTextureScale(m.textureScale);
            // A negative width leaves the outline property untouched, while 0 is written as a real
            // value. The layout reader accepts 0 to 1, so a negative width means the file gave
            // none.
            if (m.outlineWidth >= 0.0f) mat->SetFloat(Engine::MaterialProperty::Outline, m.outlineWidth);
            byName_[m.name] = std::move(mat);
        }
    }
    // Objects without a material of their own share one plain white toon surface (their parts tint it).
    const Engine::MaterialPtr& For(const std::string& name) {
        // An empty name, or one the layout does not define, falls through to the plain material.
        // The reference returned points into this set, so a caller that keeps the material needs
        // its own copy.
        if (auto it = byName_.find(name); it != byName_.end()) return it->second;
        // Made on first need, so a scene whose drawn objects all name a known material does not
        // create it.
        if (!plain_) plain_ = Engine::Material::Create("Scenery", Engine::Color::white(), Engine::ShaderKind::Toon);
        return plain_;
    }

private:
    std::map<std::string, Engine::MaterialPtr, std::less<>> byName_;
    Engine::MaterialPtr plain_;
};

void AddRenderer(GameObject& object, const ObjectLayout& layout, MaterialSet& materials) {
    // A barrier may consist of a collider alone; it then gets no renderer at all.
    if (layout.parts.empty()) return;
    auto* renderer = object.AddComponent<Engine::MeshRenderer>();
    std::vector<Engine::MeshPart> parts;
    parts.reserve(layout.parts.size());
    for (const PartLayout& p : layout.parts) {
        Engine::MeshPart part;
        part.type = p.shape;
        part.size = p.size;
        part.center = p.center;
        // Layouts store rotations as Euler angles and the mesh part takes a quaternion, so the
        // conversion happens here for each part.
        part.rotation = Engine::Quaternion::Euler(p.rotation);
        part.tint = p.tint;
        part.glow = p.glow;
        parts.push_back(part);
    }
    renderer->SetParts(std::move(parts));
    renderer->SetSharedMaterial(materials.For(layout.material));
}

// Layout positions are world positions. The parents passed in are null or the role groups, which
// are left at the origin, so the object lands where the layout says.
GameObject* BuildObject(const ObjectLayout& layout, Transform* parent, int layer, MaterialSet& materials) {
    GameObject* o = GameObject::Create(layout.name, parent);
    o->transform()->SetPositionAndRotation(layout.position, Engine::Quaternion::Euler(layout.rotation));
    o->SetLayer(layer);
    AddRenderer(*o, layout, materials);
    // The collider box is given in the object's local space and turns with it. When the layout
    // reader derived it from the parts, their own rotations are already included.
    if (layout.hasCollider) {
        auto* box = o->AddComponent<Engine::BoxCollider>();
        box->SetCenter(layout.collider.center);
        box->SetSize(layout.collider.size);
    }
    return o;
}

// Ground is walked on; what stands on it is walked around, however low or flat its top is
// (a car roof or a crate lid is not a place for monsters to path over).
void AddNavigationSource(GameObject& object, LayoutRole role) {
    switch (role) {
        case LayoutRole::Ground: object.AddComponent<Engine::NavMeshSource>(true); break;
        case LayoutRole::Prop:
        case LayoutRole::Barrier: object.AddComponent<Engine::NavMeshSource>(false); break;
        // Decor can have a collider when its layout asks for one, but it still gets no navigation
        // source.
        case LayoutRole::Decor: break;
    }
}

void ApplyAtmosphere(const AtmosphereLayout& a) {
    // The settings are changed in place through a reference, so a field that is not assigned here
    // keeps its earlier value.
    Engine::RenderSettingsState& s = Engine::RenderSettings::state();
    s.skyTopColor = a.skyTop;
    s.skyHorizonColor = a.skyHorizon;
    s.skyGroundColor = a.skyGround;
    s.ambientLight = a.ambient;
    s.fogColor = a.fogColor;
    // The fog switch below follows this value: a density of 0 turns fog off and anything above
    // turns it on.
    s.fogDensity = a.fogDensity;
    // The stage introduction thickens the fog and play clears it; it starts as authored.
    s.fog = a.fogDensity > 0.0f;

    GameObject* sun = GameObject::Create(std::string(SceneNames::Sun));
    sun->transform()->SetRotation(Engine::Quaternion::Euler(a.sunRotation));
    auto* light = sun->AddComponent<Engine::Light>();
    light->SetColor(a.sunColor);
    light->SetIntensity(a.sunIntensity);
}

// Under a stage position: the group path ("Flanks/Left") made on first use, each group at the
// position's origin so point offsets stay relative to the stage position.
Transform* GroupFor(Transform* stage, const std::string& path) {
    // For "Flanks/Left" the first pass finds the slash at 6, takes "Flanks" and restarts at 7; the
    // second takes "Left", finds no slash and stops. An empty path skips the loop, so the point
    // hangs directly under the stage position.
    Transform* at = stage;
    std::size_t start = 0;
    while (start < path.size()) {
        const std::size_t slash = path.find('/', start);
        const std::string name = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
        // Looking for an existing child first lets all points that name the same group share one
        // object.
        Transform* next = at->Find(name);
        if (next == nullptr) next = Child(name, at)->transform();
        at = next;
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
    return at;
}

void BuildStagePositions(const SceneLayout& layout, BuiltStageScene& built) {
    GameObject* root = GameObject::Create(std::string(SceneNames::SpawnPositionController));
    root->AddComponent<Common::Transforms>();
    built.spawnPositionController = root->AddComponent<SpawnPositionController>();
    // Children and entries of built.targets are added in layout order, so an index into the
    // layout's stage positions is also an index into built.targets.
    for (const StagePositionLayout& stage : layout.stagePositions) {
        GameObject* position = Child(stage.name, root->transform(), stage.position);
        position->AddComponent<SpawnPoints>();
        for (const SpawnPointLayout& sp : stage.spawnPoints) {
            GameObject* point = Child(SceneNames::SpawnPoint, GroupFor(position->transform(), sp.group), sp.position);
            // Face the player's start so what appears here turns toward the fight.
            Vector3 toPlayer = stage.targets.player - sp.position;
            // Dropping the height difference keeps the point upright: it turns about the y axis
            // and does not tilt.
            toPlayer.y = 0.0f;
            // A point on the player's own spot has no direction to face, so within 0.001 units
            // horizontally it keeps its default rotation.
            if (toPlayer.sqrMagnitude() > 1e-6f) point->transform()->SetRotation(Engine::Quaternion::LookRotation(toPlayer));
        }
        // This group sits at the stage position's origin, so the authored target offsets can be
        // used as local positions unchanged.
        Transform* targets = Child(SceneNames::PositionerTargets, position->transform())->transform();
        StageTargets t;
        t.player = Child(SceneNames::PlayerTarget, targets, stage.targets.player)->transform();
        t.followCamera = Child(SceneNames::FollowCameraTarget, targets, stage.targets.followCamera)->transform();
        t.doNotEnter = Child(SceneNames::DoNotEnterTarget, targets, stage.targets.doNotEnter)->transform();
        t.aimTarget = Child(SceneNames::AimTarget, targets, stage.targets.aimTarget)->transform();
        built.targets.push_back(t);
    }
}

void BuildCameraRail(const SceneLayout& layout, BuiltStageScene& built) {
    GameObject* rail = GameObject::Create(std::string(SceneNames::CameraRail));
    auto* data = rail->AddComponent<StageCameraRail>();
    // The rail and its two groups stay at the origin, which is why the world positions below can
    // be passed as local ones.
    data->CartSpeed = layout.cartSpeed;
    data->Path = Child(SceneNames::Path, rail->transform())->transform();
    data->LookAtTargetRoot = Child(SceneNames::LookAtTargets, rail->transform())->transform();
    for (std::size_t i = 0; i < layout.stagePositions.size(); ++i) {
        const StagePositionLayout& stage = layout.stagePositions[i];
        // The four lists grow together, one entry per stage position. Index i must mean the same
        // stage in all of them, so an entry added to one needs its partner in the others.
        data->Waypoints.push_back(Child(Numbered("Waypoint", i), data->Path, stage.WorldWaypoint())->transform());
        data->LookAtTargets.push_back(
            Child(Numbered("Look At", i), data->LookAtTargetRoot, stage.WorldLookAt())->transform());
        data->FocusRotations.push_back(stage.focusRotation);
        data->FollowOffsets.push_back(stage.followOffset);
    }
    // The cart starts on the first waypoint, or at the origin when the layout has no stage
    // positions.
    const Vector3 start = layout.stagePositions.empty() ? Vector3{} : layout.stagePositions.front().WorldWaypoint();
    data->DollyCart = Child(SceneNames::DollyCart, rail->transform(), start)->transform();
    built.cameraRail = data;
}

// The play camera's mount, standing where the camera lands after the first stage position's
// introduction, so the scene reads well from its first frame. The camera itself keeps an identity
// local pose: the zoom moves its parent and the walk bob resets its own rotation.
void BuildPlayCamera(const SceneLayout& layout, BuiltStageScene& built) {
    // Null when there are no stage positions; the two axes then keep their default pose and only
    // the zoom mount is placed.
    const StagePositionLayout* first = layout.stagePositions.empty() ? nullptr : &layout.stagePositions.front();
    GameObject* positionAxis = GameObject::Create(std::string(SceneNames::CameraPositionAxis));
    if (first != nullptr) positionAxis->transform()->SetPosition(first->WorldWaypoint());
    GameObject* rotationAxis = Child(SceneNames::CameraRotationAxis, positionAxis->transform());
    if (first != nullptr) rotationAxis->transform()->SetLocalRotation(Engine::Quaternion::Euler(first->focusRotation));
    // The play offset is applied below the rotation axis, so it swings round with the focus
    // rotation and does not stay fixed in world space.
    GameObject* zoom = Child(SceneNames::CameraZoomMount, rotationAxis->transform(), layout.playCamera.offset);
    zoom->transform()->SetLocalRotation(Engine::Quaternion::Euler(layout.playCamera.rotation));
    GameObject* cameraObject = Child(SceneNames::MainCamera, zoom->transform());
    cameraObject->SetTag(std::string(Engine::Tags::MainCamera));
    auto* camera = cameraObject->AddComponent<Engine::Camera>();
    camera->SetFieldOfView(layout.playCamera.fieldOfView);
    cameraObject->AddComponent<Engine::CameraBrain>();

    built.cameraPositionAxis = positionAxis->transform();
    built.cameraRotationAxis = rotationAxis->transform();
    built.cameraZoomMount = zoom->transform();
    built.mainCamera = camera;
}

}  // namespace

BuiltStageScene BuildStageScene(const SceneLayout& layout) {
    BuiltStageScene built;
    MaterialSet materials(layout);
    ApplyAtmosphere(layout.atmosphere);

    GameObject* environment = GameObject::Create(std::string(SceneNames::Environment));
    // Indexed below by the numeric value of the role, so the entries must stay in the order of the
    // LayoutRole values.
    Transform* groups[4] = {
        Child(SceneNames::Ground, environment->transform())->transform(),
        Child(SceneNames::Props, environment->transform())->transform(),
        Child(SceneNames::Barriers, environment->transform())->transform(),
        Child(SceneNames::Decor, environment->transform())->transform(),
    };
    for (const ObjectLayout& o : layout.objects) {
        GameObject* obj = BuildObject(o, groups[static_cast<int>(o.role)], LayerOf(o.role), materials);
        if (o.hasCollider) AddNavigationSource(*obj, o.role);
        switch (o.role) {
            case LayoutRole::Ground: built.ground.push_back(obj); break;
            // The built object does not record its prop kind, so the kind is handed on beside it
            // for whoever adds the prop's behaviour.
            case LayoutRole::Prop: built.props.push_back({obj, o.propType}); break;
            case LayoutRole::Barrier: built.barriers.push_back(obj); break;
            case LayoutRole::Decor: built.decor.push_back(obj); break;
        }
    }

    BuildStagePositions(layout, built);

    // The sign and the aim target wait at the first stage position until their positioners move them.
    const bool any = !layout.stagePositions.empty();
    const StagePositionLayout* first = any ? &layout.stagePositions.front() : nullptr;
    built.doNotEnterSign = BuildObject(layout.doNotEnterSign, nullptr, Engine::Layers::DoNotEnterSign, materials);
    // The sign's layout is read with a zero position, so the first stage's position plus its
    // target offset puts it in place.
    if (first != nullptr) built.doNotEnterSign->transform()->SetPosition(first->position + first->targets.doNotEnter);
    // It moves to every stage's spot, so it is a body that follows its transform, and the
    // navigation bake (which takes only colliders without a body) leaves no hole where it stood first.
    auto* signBody = built.doNotEnterSign->AddComponent<Engine::Rigidbody>();
    signBody->SetIsKinematic(true);
    signBody->SetUseGravity(false);
    built.aimIKTarget = GameObject::Create(std::string(SceneNames::AimIKTarget));
    if (first != nullptr) built.aimIKTarget->transform()->SetPosition(first->position + first->targets.aimTarget);

    BuildCameraRail(layout, built);
    BuildPlayCamera(layout, built);
    return built;
}

std::vector<SceneLayoutError> RegisterStageScenes(Engine::World& world, const std::filesystem::path& contentDir,
                                                  std::span<const std::string> mapNames, StageSceneHook hook) {
    SceneLayoutSet set = LoadSceneLayouts(contentDir);
    std::vector<SceneLayoutError> errors = set.errors;
    constexpr auto& kMaxStages = GlobalDataController::MaxStages;
    std::vector<StageSceneRequirement> needs;
    for (std::size_t i = 0; i < mapNames.size(); ++i) {
        // Map i takes its required count from entry i of the table. A map past the end has no
        // count to be checked against, so it is reported and left unregistered.
        if (i >= kMaxStages.size()) {
            errors.push_back({"maps.json", "map \"" + mapNames[i] + "\"", "name",
                              "only " + std::to_string(kMaxStages.size()) + " maps have a stage position count"});
            continue;
        }
        needs.push_back({mapNames[i], kMaxStages[i], "maps.json", "map \"" + mapNames[i] + "\""});
    }
    std::vector<SceneLayoutError> shortfalls = ValidateStageScenes(set, needs);
    errors.insert(errors.end(), shortfalls.begin(), shortfalls.end());

    // The scene functions outlive this call, so the layouts move into shared storage. Each
    // function holds a copy of this pointer, which keeps its layout pointer valid. The move must
    // come after the validation, which still reads the set.
    auto shared = std::make_shared<const SceneLayoutSet>(std::move(set));
    for (const StageSceneRequirement& need : needs) {
        const SceneLayout* layout = shared->Find(need.mapName);
        // Tests the same two conditions that ValidateStageScenes reports: a map needing 5 stage
        // positions is skipped with 4 and registered with 6. Other faults in a layout do not keep
        // its map from being registered.
        if (layout == nullptr || static_cast<int>(layout->stagePositions.size()) < need.stagePositions) continue;
        world.RegisterScene(need.mapName, [shared, layout, hook] {
            BuiltStageScene built = BuildStageScene(*layout);
            // Calling an empty std::function throws, so the default hook is skipped.
            if (hook) hook(*layout, built);
        });
    }
    return errors;
}

}  // namespace VeldmarkStudio::Brannock::Content
