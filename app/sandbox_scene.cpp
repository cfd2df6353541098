/*
 * Builds a test scene in which a capsule walks over a stage scene with the camera behind it, and
 * registers that scene with the world. BuildSandbox lays out the stage, creates the walker, works
 * out the ground limits, takes the main camera over from its brain, then adds the stick and last
 * the panel. The parts meet in public pointers on the walker, each tested for null before use, so
 * it still runs without a camera, stick or panel. Each frame Update turns stick and slider into a
 * tested move and writes the texts; LateUpdate then places the camera from the position Update
 * settled on.
 */
#include "sandbox_scene.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include "content/scene_builder.h"
#include "content/scene_layout.h"
#include "platform/devoverlay/dev_overlay.h"
#include "platform/camera/camera.h"
#include "platform/camera/camera_brain.h"
#include "platform/graphics/graphics.h"
#include "platform/input/joystick.h"
#include "platform/physics/physics.h"
#include "platform/runtime/layers.h"
#include "platform/runtime/engine.h"
#include "platform/ui/event_system.h"
#include "platform/ui/sprite_registry.h"
#include "platform/ui/ui_builder.h"

namespace Brannock::App {
namespace {

namespace Content = VeldmarkStudio::Brannock::Content;
using Engine::Color;
using Engine::Vector2;
using Engine::Vector3;
using Engine::UI::RectSpec;

// Added in world axes and not turned with the walker, so the camera keeps one heading however the
// walker faces. Aimed at a point 1 above the feet, it drops 6.5 over a distance of 7, looking down
// at about 43 degrees.
constexpr Vector3 kCameraOffset{0.0f, 7.5f, -7.0f};
// The walker's body for collisions: a sphere at hip height, clear of kerbs and the road.
constexpr float kBodyRadius = 0.4f;
// The sphere's centre above the feet. With the radius of 0.4 it spans heights 0.5 to 1.3, so
// anything lower than 0.5 does not stop the walker.
constexpr float kBodyHeight = 0.9f;

// Walks its object with the "Move" stick, relative to the camera's heading, and keeps the camera
// behind it; writes what it does into the panel's texts.
class SandboxWalker final : public Engine::Component {
public:
    // Null when the stage has no main camera: the stick then works along the world axes and
    // LateUpdate does nothing.
    Engine::Transform* cameraTransform = nullptr;
    Engine::Joystick* stick = nullptr;
    Engine::UI::Text* positionText = nullptr;
    Engine::UI::Text* stickText = nullptr;
    Engine::UI::Text* frameText = nullptr;
    Engine::UI::Slider* speedSlider = nullptr;
    Engine::UI::Toggle* followToggle = nullptr;
    Engine::Transform* body = nullptr;  // leans into the walk
    // Limits on the ground plane: x holds world x and y holds world z. The huge defaults leave the
    // walker practically unbounded until BuildSandbox finds ground with a mesh.
    Vector2 groundMin{-1e9f, -1e9f};
    Vector2 groundMax{1e9f, 1e9f};

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

protected:
    // The object must already stand at its starting place when this runs; MakeWalker positions it
    // before the component is added.
    void Awake() override { start_ = transform()->position(); }

    // The developer window (F1) gets a section of its own while the sandbox runs.
    void OnEnable() override {
        // The callback captures this component, so the panel must not outlive it; OnDisable
        // removes it by the id kept here.
        panel_ = Engine::DevOverlay::AddPanel("Sandbox", [this](Engine::DevOverlay::Panel& p, const Engine::DevOverlay::FrameFigures&) {
            const Vector3 at = transform()->position();
            p.Textf("walker %.2f, %.2f, %.2f", static_cast<double>(at.x), static_cast<double>(at.y), static_cast<double>(at.z));
            if (p.Button("Back to the start")) transform()->SetPosition(start_);
        });
    }
    void OnDisable() override {
        Engine::DevOverlay::RemovePanel(panel_);
        panel_ = Engine::DevOverlay::kNoPanel;
    }

    // Order matters: heading, move, collision, bounds, then the texts, which print the final
    // position and not the one asked for.
    void Update() override {
        const float dt = Engine::Time::deltaTime();
        const Vector2 axes = stick != nullptr ? stick->axes() : Vector2{};
        const float speed = speedSlider != nullptr ? speedSlider->value() : 5.0f;
        // The camera looks along +z; its heading flattened gives "up" on the stick.
        Vector3 forward{0.0f, 0.0f, 1.0f};
        // A camera looking almost straight down has no usable heading, and normalizing it would
        // blow up rounding noise. The test is on the squared length, so below a flat length of
        // 0.01 the world's +z stays in use.
        if (cameraTransform != nullptr) {
            const Vector3 f = cameraTransform->forward();
            if (f.x * f.x + f.z * f.z > 1e-4f) forward = Vector3{f.x, 0.0f, f.z}.normalized();
        }
        // The heading turned a quarter to the right on the ground: (0, 0, 1) gives (1, 0, 0).
        const Vector3 right{forward.z, 0.0f, -forward.x};
        // The axes are not normalized, so a half-pushed stick walks at half speed. Full push at
        // speed 5 over a 0.02 second frame moves 0.1.
        const Vector3 move = (forward * axes.y + right * axes.x) * speed * dt;
        Engine::Transform* t = transform();
        // Props and barriers stop the walker; it slides along them one axis at a time.
        Vector3 p = t->position();
        const Vector3 tryX{p.x + move.x, p.y, p.z};
        if (Free(tryX)) p = tryX;
        // Tested from where the x step ended, not from the old position. Walking diagonally into a
        // wall that blocks z, the x step is kept and only the z step is refused.
        const Vector3 tryZ{p.x, p.y, p.z + move.z};
        if (Free(tryZ)) p = tryZ;
        // Clamping after the collision tests gives the map's edge the last word. The height is
        // left alone, so the walker stays at the level it started on.
        p.x = Engine::Mathf::Clamp(p.x, groundMin.x, groundMax.x);
        p.z = Engine::Mathf::Clamp(p.z, groundMin.y, groundMax.y);
        t->SetPosition(p);
        // A direction is needed to face, so a standing walker keeps its last rotation. It uses the
        // move asked for, so a blocked walker still turns towards the obstacle it pushes against.
        if (move.sqrMagnitude() > 1e-8f) t->SetRotation(Engine::Quaternion::LookRotation(move.normalized()));
        // The length of a diagonal push can exceed 1, hence the clamp; a half push leans the body
        // 6 degrees of the 12. Only the child body leans, about its own side axis, so the root
        // stays upright.
        const float effort = Engine::Mathf::Clamp01(std::sqrt(axes.x * axes.x + axes.y * axes.y));
        if (body != nullptr) body->SetLocalEulerAngles({12.0f * effort, 0.0f, 0.0f});

        // One buffer serves all three lines in turn, and snprintf cuts a line at 95 characters
        // rather than overrun it.
        char line[96];
        std::snprintf(line, sizeof line, "position  %.1f, %.1f", static_cast<double>(p.x), static_cast<double>(p.z));
        if (positionText != nullptr) positionText->SetText(line);
        std::snprintf(line, sizeof line, "stick  %+.2f  %+.2f%s", static_cast<double>(axes.x), static_cast<double>(axes.y),
                      stick != nullptr && stick->isHeld() ? "  (held)" : "");
        if (stickText != nullptr) stickText->SetText(line);
        // Unscaled, so the figure stays the real frame rate when game time is slowed or stopped. A
        // frame of zero length shows 0 instead of dividing by zero.
        const float unscaled = Engine::Time::unscaledDeltaTime();
        std::snprintf(line, sizeof line, "%.0f fps   speed %.1f", unscaled > 0.0f ? 1.0 / static_cast<double>(unscaled) : 0.0,
                      static_cast<double>(speed));
        if (frameText != nullptr) frameText->SetText(line);
    }

    // Runs after Update so the camera follows this frame's position and does not trail by one.
    // With the toggle off the camera stays put, and the stick goes on working relative to its
    // heading; a missing toggle counts as on.
    void LateUpdate() override {
        if (cameraTransform == nullptr || (followToggle != nullptr && !followToggle->isOn())) return;
        const Vector3 target = transform()->position();
        cameraTransform->SetPosition(target + kCameraOffset);
        cameraTransform->LookAt(target + Vector3{0.0f, 1.0f, 0.0f});
    }

private:
    // Tells whether the body could stand at a position given by its feet. Only colliders on the
    // Props and Barrier layers block, and triggers do not. One slot is enough for the result
    // because the only question is whether the count is zero.
    [[nodiscard]] static bool Free(Vector3 feet) {
        constexpr Engine::LayerMask solid = (1u << Engine::Layers::Props) | (1u << Engine::Layers::Barrier);
        Engine::Collider* hit[1] = {};
        return Engine::Physics::OverlapSphereNonAlloc(feet + Vector3{0.0f, kBodyHeight, 0.0f}, kBodyRadius, hit, solid,
                                                      Engine::QueryTriggerInteraction::Ignore) == 0;
    }

    Vector3 start_{};
    Engine::DevOverlay::PanelId panel_ = Engine::DevOverlay::kNoPanel;
};

// A capsule with a visor, so the way it faces reads at a glance, and a blob shadow under it.
Engine::GameObject* MakeWalker(Vector3 at, Engine::Transform** body) {
    Engine::GameObject* walker = Engine::GameObject::Create("Sandbox Walker");
    walker->transform()->SetPosition(at);
    // The body is a child of its own so that Update can lean it without tilting the root, which
    // carries the position, the facing and the shadow.
    Engine::GameObject* capsule = Engine::GameObject::Create("Body", walker->transform());
    capsule->transform()->SetLocalPosition({0.0f, 0.0f, 0.0f});
    auto material = Engine::Material::Create("Sandbox Walker", Color{0.20f, 0.62f, 0.95f, 1.0f});
    material->SetFloat(Engine::MaterialProperty::Outline, 0.035f);
    auto* mesh = capsule->AddComponent<Engine::MeshRenderer>();
    Engine::MeshPart torso;
    torso.type = Engine::PrimitiveType::Capsule;
    torso.size = {0.8f, 1.8f, 0.8f};
    // The centre at half the height puts the capsule's foot at the root's origin, so the walker's
    // position is where it stands.
    torso.center = {0.0f, 0.9f, 0.0f};
    Engine::MeshPart visor;
    visor.type = Engine::PrimitiveType::Box;
    visor.size = {0.55f, 0.18f, 0.2f};
    visor.center = {0.0f, 1.42f, 0.33f};
    visor.tint = Color{0.15f, 0.15f, 0.18f, 1.0f};
    Engine::MeshPart lamp = visor;
    lamp.size = {0.4f, 0.07f, 0.05f};
    // The visor reaches from 0.23 to 0.43 in front of the centre and the lamp from 0.415 to 0.465,
    // so the lamp stands 0.035 proud and is not buried in it.
    lamp.center = {0.0f, 1.42f, 0.44f};
    lamp.tint = Color{0.4f, 1.0f, 0.9f, 1.0f};
    lamp.glow = 1.0f;
    mesh->SetParts({torso, visor, lamp});
    mesh->SetReceiveShadows(false);
    mesh->SetSharedMaterial(material);
    *body = capsule->transform();

    Engine::GameObject* shadow = Engine::GameObject::Create("Blob Shadow", walker->transform());
    // The projector hangs 2 above the feet and is turned to point straight down. Its far plane of
    // 3 reaches 1 below the feet, and being a child of the root it does not swing with the lean.
    shadow->transform()->SetLocalPosition({0.0f, 2.0f, 0.0f});
    shadow->transform()->SetLocalEulerAngles({90.0f, 0.0f, 0.0f});
    auto* blob = shadow->AddComponent<Engine::LightProjector>(Engine::LightProjector::Mode::Shadow, 1.1f);
    blob->SetClipPlanes(0.1f, 3.0f);
    blob->SetColor(Color{0.0f, 0.0f, 0.0f, 0.7f});
    return walker;
}

// The live-values panel, the speed slider, the follow toggle and a hint.
void MakePanel(SandboxWalker& walker) {
    Engine::UI::Canvas* canvas = Engine::UI::CreateCanvas("Sandbox Canvas", 10);
    Engine::Transform* root = canvas->transform();
    Engine::UI::Image* panel = Engine::UI::CreateImage(root, "Panel", RectSpec::At({0, 1}, {0, 1}, {24, -24}, {430, 250}),
                                                       "UI/Panel", Color{0.08f, 0.09f, 0.12f, 0.78f});
    Engine::Transform* p = panel->transform();
    // Places a text by its distance from the panel's top left corner, so y runs negative
    // downwards; the live lines below are 34 apart.
    const auto line = [&](const char* name, float y, const char* text, int size, Color c) {
        return Engine::UI::CreateText(p, name, RectSpec::At({0, 1}, {0, 1}, {20, y}, {400, 36}), text, size, c,
                                      Engine::UI::TextAnchor::MiddleLeft);
    };
    line("Title", -14, "SANDBOX", 30, Color{1.0f, 0.82f, 0.35f, 1.0f});
    walker.positionText = line("Position", -56, "position", 24, Color::white());
    walker.stickText = line("Stick", -90, "stick", 24, Color::white());
    walker.frameText = line("Frame", -124, "fps", 24, Color::white());
    // Starts at 5, the same speed Update falls back to when there is no slider.
    walker.speedSlider = Engine::UI::CreateSlider(p, "Speed", RectSpec::At({0, 1}, {0, 1}, {20, -172}, {250, 28}), 1.0f, 12.0f, 5.0f);
    Engine::UI::CreateText(p, "Speed Label", RectSpec::At({0, 1}, {0, 1}, {285, -168}, {140, 36}), "walk speed", 22,
                           Color{0.85f, 0.88f, 0.95f, 1.0f}, Engine::UI::TextAnchor::MiddleLeft);
    walker.followToggle = Engine::UI::CreateToggle(p, "Follow", RectSpec::At({0, 1}, {0, 1}, {20, -206}, {36, 36}), "camera follows", true);
    Engine::UI::Image* strip = Engine::UI::CreateImage(root, "Hint Strip", RectSpec::At({0.5f, 0}, {0.5f, 0}, {0, 18}, {1060, 48}),
                                                       "UI/Panel", Color{0.08f, 0.09f, 0.12f, 0.7f});
    Engine::UI::CreateText(strip->transform(), "Hint", RectSpec::Fill(),
                           "Drag on the left half of the screen, or use WASD / arrows / a controller, to walk", 24,
                           Color{1.0f, 1.0f, 1.0f, 0.95f});
}

void BuildSandbox(const Content::SceneLayout& layout) {
    Engine::World& world = Engine::World::Current();
    // The sprite registry and event system go in before any widget: the panel asks for "UI/Panel"
    // by name, and the slider and toggle depend on pointer events.
    Engine::UI::RegisterBuiltInSprites(Engine::UI::SpriteRegistry::Install(world));
    Engine::UI::EventSystem::Install(world);

    Content::BuiltStageScene built = Content::BuildStageScene(layout);
    Vector3 start{};
    // Starts at the player marker of the first target, or at the origin when there is none. Only
    // its x and z count, as the height is set to zero next.
    if (!built.targets.empty() && built.targets.front().player != nullptr) start = built.targets.front().player->position();
    start.y = 0.0f;

    Engine::Transform* body = nullptr;
    Engine::GameObject* walkerObject = MakeWalker(start, &body);
    auto* walker = walkerObject->AddComponent<SandboxWalker>();
    walker->body = body;

    // The stage scene's ground bounds keep the walker on the map.
    bool any = false;
    // Grows one rectangle around the ground pieces: pieces from -10 to 10 and from 10 to 30 in x
    // give -10 to 30. Those without a mesh renderer are passed over.
    for (Engine::GameObject* g : built.ground) {
        const auto* r = g->GetComponent<Engine::MeshRenderer>();
        if (r == nullptr) continue;
        const Vector3 c = g->transform()->TransformPoint(r->localBoundsCenter());
        // Half sizes are scaled but not rotated, which suits pieces lying along the world axes;
        // the absolute value below keeps a mirrored (negative) scale from swapping low and high.
        const Vector3 e = r->localBoundsExtents();
        const Vector3 s = g->transform()->lossyScale();
        const Vector2 lo{c.x - std::fabs(e.x * s.x), c.z - std::fabs(e.z * s.z)};
        const Vector2 hi{c.x + std::fabs(e.x * s.x), c.z + std::fabs(e.z * s.z)};
        // The first piece replaces the defaults outright. Taking the minimum with -1e9 instead
        // would leave the walker unbounded for good.
        walker->groundMin = any ? Vector2{Engine::Mathf::Min(walker->groundMin.x, lo.x), Engine::Mathf::Min(walker->groundMin.y, lo.y)} : lo;
        walker->groundMax = any ? Vector2{Engine::Mathf::Max(walker->groundMax.x, hi.x), Engine::Mathf::Max(walker->groundMax.y, hi.y)} : hi;
        any = true;
    }

    if (built.mainCamera != nullptr) {
        // The stage's rig is not running here; the walker places the camera itself.
        if (auto* brain = built.mainCamera->GetComponent<Engine::CameraBrain>()) brain->SetEnabled(false);
        walker->cameraTransform = built.mainCamera->transform();
        // Placed once here because the first Update reads the camera's heading before any
        // LateUpdate has run.
        walker->cameraTransform->SetPosition(start + kCameraOffset);
        walker->cameraTransform->LookAt(start + Vector3{0.0f, 1.0f, 0.0f});
    }

    Engine::GameObject* stickObject = Engine::GameObject::Create("Move Joystick");
    walker->stick = stickObject->AddComponent<Engine::Joystick>("Move");
    walker->stick->SetArea({0.0f, 0.0f, 0.5f, 1.0f});
    // Comes once the walker exists, since it stores the texts, slider and toggle in the walker's
    // fields.
    MakePanel(*walker);
}

}  // namespace

bool RegisterSandboxScene(Engine::World& world, const std::filesystem::path& contentDir, std::string* error) {
    Content::SceneLayoutSet layouts = Content::LoadSceneLayouts(contentDir);
    const Content::SceneLayout* layout = layouts.Find(kSandboxStageName);
    // The layout found is owned by the local set and dies with it, which is why a copy is taken
    // further down.
    if (layout == nullptr) {
        if (error != nullptr) {
            *error = std::string("the sandbox needs the stage scene layout \"") + kSandboxStageName + "\" in " +
                     Content::SceneLayoutDirectory(contentDir).string();
        }
        return false;
    }
    // The scene is rebuilt on every load, so the builder keeps its own copy of the layout.
    auto kept = std::make_shared<const Content::SceneLayout>(*layout);
    // The scene function shares ownership of the copy, so the layout lives as long as the
    // registration, and being const it is the same on each load.
    world.RegisterScene(kSandboxSceneName, [kept] { BuildSandbox(*kept); });
    return true;
}

}  // namespace Brannock::App
