#pragma once
// Procedural bodies for characters and monsters, made of primitives on a small bone tree so
// aim and look-at solvers, animation and ragdoll pose copies have joints to turn:
//
//   <root> -> "Model" -> "Hips" -> "Spine" -> "Chest" -> "Neck" -> "Head"
//                                            "Chest" -> "LeftUpperArm" -> "LeftLowerArm" -> "LeftHand"
//                                            "Chest" -> "RightUpperArm" -> ...
//                        "Hips" -> "LeftUpperLeg" -> "LeftLowerLeg" -> "LeftFoot", "RightUpperLeg" -> ...
//
// Each bone sits at its joint, so turning a bone swings what hangs from it. The body faces +z
// and stands on its root's origin. Every part shares one material (its outline colour is the
// monster level's) and carries its own tint.
#include <string>

#include "platform/graphics/material.h"
#include "platform/math/color.h"

namespace Engine {

class GameObject;
class MeshRenderer;
class Transform;

enum class Headwear { None, Cap, HardHat, Helmet, CowboyHat, StrawHat, Beanie, Mohawk, Hood, FireHelmet, Bald };
enum class Outfit { Plain, Vest, Suit, Overalls, Coat, Armor, Apron, Dress, TankTop, Shirtless, Jersey };

struct BodySpec {
    float height = 1.8f;         // feet to top of head, scene units
    float build = 1.0f;          // width of shoulders, hips and limbs
    float belly = 0.0f;          // 0 none .. 1 big round belly
    float hunch = 0.0f;          // forward lean of the spine, degrees
    float armsForward = 0.0f;    // 0 arms hang .. 1 arms reach straight ahead (zombies)
    float armLength = 1.0f;      // multiplier on arm length
    float headScale = 1.0f;
    float headTilt = 0.0f;       // sideways tilt of the head, degrees
    bool female = false;
    bool longHair = false;
    bool beard = false;
    bool zombie = false;         // torn look, glowing eyes, open mouth
    bool backpack = false;
    Headwear headwear = Headwear::None;
    Outfit outfit = Outfit::Plain;
    Color skin{0.93f, 0.76f, 0.62f, 1.0f};
    Color hair{0.25f, 0.17f, 0.10f, 1.0f};
    Color shirt{0.85f, 0.85f, 0.85f, 1.0f};
    Color accent{0.80f, 0.20f, 0.20f, 1.0f};  // tie, vest, stripes, apron, hat band
    Color pants{0.25f, 0.32f, 0.50f, 1.0f};
    Color shoes{0.18f, 0.15f, 0.13f, 1.0f};
    Color headwearColor{0.20f, 0.25f, 0.55f, 1.0f};
    Color eyes{0.08f, 0.08f, 0.08f, 1.0f};
};

// The bones of a built body (all owned by the scene; nullptr only for a failed build).
struct BodyRig {
    GameObject* root = nullptr;
    Transform* model = nullptr;
    Transform* hips = nullptr;
    Transform* spine = nullptr;
    Transform* chest = nullptr;
    Transform* neck = nullptr;
    Transform* head = nullptr;
    Transform* leftUpperArm = nullptr;
    Transform* leftLowerArm = nullptr;
    Transform* leftHand = nullptr;
    Transform* rightUpperArm = nullptr;
    Transform* rightLowerArm = nullptr;
    Transform* rightHand = nullptr;
    Transform* leftUpperLeg = nullptr;
    Transform* leftLowerLeg = nullptr;
    Transform* leftFoot = nullptr;
    Transform* rightUpperLeg = nullptr;
    Transform* rightLowerLeg = nullptr;
    Transform* rightFoot = nullptr;
};

namespace BodyBuilder {

// Builds a body under `parent` (a scene root when nullptr). `material` paints every part; a
// new toon material named after the body is made when it is null.
BodyRig Build(const BodySpec& look, std::string name, Transform* parent = nullptr, MaterialPtr material = nullptr);

// Finds the bones of a body built here (for copies made with Instantiate).
[[nodiscard]] BodyRig FindRig(GameObject& root);

// The look of each monster identity (0..8 ordinary zombies, 1000..1008 named monsters); unknown
// identities get the plain zombie.
[[nodiscard]] BodySpec MonsterLook(int monsterId);
// The look of each playable character (0 business man .. 13 woman); unknown ones get 0.
[[nodiscard]] BodySpec CharacterLook(int modelType);

}  // namespace BodyBuilder

}  // namespace Engine
