/*
 * Builds a jointed body out of primitive shapes and returns pointers to its bones. Build turns a
 * BodySpec into proportions, then works outward from the pelvis. For each bone it gathers the mesh
 * parts, hands them to BoneMaker, and hangs the next bone on the Transform that comes back. All
 * bones share one material, and their colours come from the tint of each part. FindRig recovers
 * the same set of pointers from an existing body by path, so the bone names and nesting used in
 * Build are a contract between the two.
 */
#include "platform/graphics/body_builder.h"

#include <utility>
#include <vector>

#include "platform/graphics/renderers.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace Engine::BodyBuilder {
namespace {

constexpr Color kDark{0.07f, 0.06f, 0.06f, 1.0f};
constexpr Color kWound{0.45f, 0.05f, 0.05f, 1.0f};

// Takes the tint before the rotation, unlike MeshPart itself, so that the many unrotated parts can
// leave the rotation out.
MeshPart Part(PrimitiveType type, Vector3 size, Vector3 center, Color tint, Quaternion rotation = {}) {
    return MeshPart{type, size, center, rotation, tint, 0.0f};
}

// Collects the parts of one bone, then makes its object and renderer in one go.
class BoneMaker {
public:
    // Keeps a reference, not a copy, so the material handle must outlive the maker. In Build both
    // are locals of the same call.
    BoneMaker(const MaterialPtr& material) : material_(material) {}

    // Position and rotation are relative to the parent bone, and part centres are relative to the
    // new bone. A part therefore follows its joint when the bone is rotated.
    Transform* Make(const char* name, Transform* parent, Vector3 localPosition, Vector3 localEuler,
                    std::vector<MeshPart> parts) {
        GameObject* go = GameObject::Create(name, parent);
        go->transform()->SetLocalPosition(localPosition);
        go->transform()->SetLocalRotation(Quaternion::Euler(localEuler));
        // A bone without parts gets no renderer and serves purely as a joint, as "Model" does.
        if (!parts.empty()) {
            auto* r = go->AddComponent<MeshRenderer>();
            r->SetParts(std::move(parts));
            r->SetSharedMaterial(material_);
            // Bodies do not catch blob shadows; the ground under them does.
            r->SetReceiveShadows(false);
        }
        return go->transform();
    }

private:
    const MaterialPtr& material_;
};

// Scales the colour channels and leaves alpha alone, so a darker shade keeps its opacity.
Color Darker(Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

// Cases that return suppress the hair added after the switch; only None breaks out and reaches it.
// Bald returns without adding anything. A new hat needs a return too, or the hair will be drawn
// along with it.
void AddHeadwear(const BodySpec& s, float headW, float headH, std::vector<MeshPart>& parts) {
    const float top = headH;  // the head sphere spans 0..headH above the head bone
    const Color hw = s.headwearColor;
    switch (s.headwear) {
        case Headwear::None:
            break;
        case Headwear::Bald:
            return;
        case Headwear::Cap:
            // The crown is centred at 0.74 and is 0.62 high, so it spans 0.43 to 1.05 of the
            // head's height: it clears the top and leaves the eyes, at 0.52, to be covered or not
            // by its depth. The brim goes towards +z, the side the face is on.
            parts.push_back(Part(PrimitiveType::Sphere, {headW * 1.06f, headH * 0.62f, headW * 1.1f}, {0, top * 0.74f, -headW * 0.02f}, hw));
            parts.push_back(Part(PrimitiveType::Box, {headW * 0.78f, headH * 0.06f, headW * 0.5f}, {0, top * 0.72f, headW * 0.58f}, hw));
            return;
        case Headwear::HardHat:
            parts.push_back(Part(PrimitiveType::Sphere, {headW * 1.16f, headH * 0.78f, headW * 1.2f}, {0, top * 0.78f, 0}, hw));
            parts.push_back(Part(PrimitiveType::Cylinder, {headW * 1.42f, headH * 0.05f, headW * 1.5f}, {0, top * 0.66f, headW * 0.05f}, hw));
            return;
        case Headwear::Helmet:
            parts.push_back(Part(PrimitiveType::Sphere, {headW * 1.2f, headH * 0.86f, headW * 1.24f}, {0, top * 0.74f, -headW * 0.02f}, hw));
            return;
        case Headwear::FireHelmet:
            parts.push_back(Part(PrimitiveType::Sphere, {headW * 1.18f, headH * 0.82f, headW * 1.22f}, {0, top * 0.78f, 0}, hw));
            parts.push_back(Part(PrimitiveType::Box, {headW * 1.1f, headH * 0.06f, headW * 0.7f}, {0, top * 0.6f, -headW * 0.55f}, hw,
                                 Quaternion::Euler(-15, 0, 0)));
            parts.push_back(Part(PrimitiveType::Box, {headW * 0.25f, headH * 0.28f, headW * 0.08f}, {0, top * 0.92f, headW * 0.6f}, s.accent));
            return;
        case Headwear::CowboyHat:
            parts.push_back(Part(PrimitiveType::Cylinder, {headW * 0.86f, headH * 0.5f, headW * 0.9f}, {0, top * 1.05f, 0}, hw));
            parts.push_back(Part(PrimitiveType::Cylinder, {headW * 2.0f, headH * 0.05f, headW * 2.0f}, {0, top * 0.82f, 0}, hw));
            parts.push_back(Part(PrimitiveType::Cylinder, {headW * 0.9f, headH * 0.1f, headW * 0.94f}, {0, top * 0.9f, 0}, s.accent));
            return;
        case Headwear::StrawHat:
            parts.push_back(Part(PrimitiveType::Cylinder, {headW * 0.9f, headH * 0.34f, headW * 0.92f}, {0, top * 0.98f, 0}, hw));
            parts.push_back(Part(PrimitiveType::Cylinder, {headW * 2.3f, headH * 0.04f, headW * 2.3f}, {0, top * 0.82f, 0}, hw));
            return;
        case Headwear::Beanie:
            parts.push_back(Part(PrimitiveType::Sphere, {headW * 1.1f, headH * 0.7f, headW * 1.12f}, {0, top * 0.76f, -headW * 0.02f}, hw));
            return;
        case Headwear::Mohawk:
            parts.push_back(Part(PrimitiveType::Box, {headW * 0.16f, headH * 0.42f, headW * 0.95f}, {0, top * 1.0f, -headW * 0.05f}, hw));
            return;
        case Headwear::Hood:
            // The hood is larger than the head but pushed back. Its front ends at 0.64 - 0.12 =
            // 0.52 headW, just behind the head's own 0.525, which lets the eyes stick out. Moving
            // it forward would bury the face.
            parts.push_back(Part(PrimitiveType::Sphere, {headW * 1.28f, headH * 1.18f, headW * 1.28f}, {0, top * 0.55f, -headW * 0.12f}, hw));
            return;
    }
    // Hair, unless a hat hides it.
    parts.push_back(Part(PrimitiveType::Sphere, {headW * 1.07f, headH * 0.62f, headW * 1.1f}, {0, top * 0.74f, -headW * 0.05f}, s.hair));
}

}  // namespace

// A caller can pass one material to be used by several bodies; with null, the body gets its own
// toon material.
BodyRig Build(const BodySpec& s, std::string name, Transform* parent, MaterialPtr material) {
    World& world = World::Current();
    // Reads the name, so it has to come before the name is moved into the root object below.
    if (material == nullptr) material = Material::Create(name + " Body", Color::white(), ShaderKind::Toon);
    // Paired with EndConstruction at the bottom. A return added in between would leave the
    // construction open.
    world.BeginConstruction();

    BodyRig rig;
    rig.root = GameObject::Create(std::move(name), parent);
    BoneMaker bone(material);

    // Nearly all lengths are fractions of the height H, while b widens and deepens the body
    // without making it taller. With headScale 1 and no hunch the joints stack up to 0.47 + 0.05 +
    // 0.13 + 0.17 + 0.04 = 0.86 H, and the head's 0.13 H brings the top to 0.99 H.
    const float H = s.height;
    const float b = s.build;
    const float al = s.armLength;
    const float headH = 0.13f * H * s.headScale;
    const float headW = 0.115f * H * s.headScale;
    const bool femaleShape = s.female;
    // Half widths, measured from the middle of the body to one side. At H = 1.8 and b = 1 the
    // shoulders come to 0.189 for the female shape and 0.216 otherwise.
    const float shoulderHalf = (femaleShape ? 0.105f : 0.12f) * H * b;
    const float hipHalf = (femaleShape ? 0.105f : 0.095f) * H * b;

    const bool bareTorso = s.outfit == Outfit::Shirtless;
    const bool longSleeves = s.outfit == Outfit::Suit || s.outfit == Outfit::Coat || s.outfit == Outfit::Armor;
    // Sleeves have three lengths: bare arms for these outfits, full sleeves for longSleeves, and
    // for the rest a covered upper arm with a bare forearm.
    const bool bareUpperArms = bareTorso || s.outfit == Outfit::TankTop || s.outfit == Outfit::Dress;
    const bool skirt = s.outfit == Outfit::Dress;
    const Color torso = bareTorso ? s.skin : s.shirt;

    // An empty node between the root and the hips. FindRig looks for it by name first and resolves
    // the other bones below it.
    rig.model = bone.Make("Model", rig.root->transform(), {}, {}, {});

    // Pelvis.
    std::vector<MeshPart> hips{Part(PrimitiveType::Box, {hipHalf * 2.0f, 0.1f * H, 0.12f * H * b}, {0, 0.02f * H, 0}, s.pants)};
    if (skirt) {
        hips.push_back(Part(PrimitiveType::Cylinder, {hipHalf * 2.5f, 0.24f * H, 0.17f * H * b}, {0, -0.08f * H, 0}, s.shirt));
    }
    if (s.outfit == Outfit::Coat) {
        // Spans from 0.04 H above the hip joint to 0.20 H below it, ending just above the knee at
        // 0.21 H. It belongs to the hips, so it does not bend with the legs.
        hips.push_back(Part(PrimitiveType::Box, {hipHalf * 2.25f, 0.24f * H, 0.14f * H * b}, {0, -0.08f * H, 0}, s.shirt));
    }
    if (s.outfit == Outfit::Apron) {
        hips.push_back(Part(PrimitiveType::Box, {hipHalf * 1.8f, 0.26f * H, 0.012f * H}, {0, -0.07f * H, 0.068f * H * b}, s.accent));
    }
    // The height 0.47 H equals thigh, shin and foot together, which puts the soles at y = 0 of the
    // model. Change it only along with the leg lengths.
    rig.hips = bone.Make("Hips", rig.model, {0, 0.47f * H, 0}, {}, std::move(hips));

    // Lower torso.
    std::vector<MeshPart> spine{Part(PrimitiveType::Box, {hipHalf * 1.95f, 0.15f * H, 0.115f * H * b}, {0, 0.07f * H, 0},
                                     s.outfit == Outfit::Overalls ? s.pants : torso)};
    // The belly grows deeper and also moves forward. With belly = 1 and b = 1 it is 0.18 H deep
    // and shifted by 0.02 H, so its front reaches 0.11 H, against 0.0575 H for the torso box.
    if (s.belly > 0.0f) {
        const float depth = 0.12f * H * b * (0.8f + s.belly * 0.7f);
        spine.push_back(Part(PrimitiveType::Sphere, {hipHalf * 2.1f * (1.0f + s.belly * 0.25f), 0.2f * H, depth},
                             {0, 0.07f * H, 0.02f * H * s.belly}, s.outfit == Outfit::Overalls ? s.pants : torso));
    }
    // Clothing layers are made slightly wider and deeper than the box they cover (here 2.05
    // against 1.95, and 0.125 against 0.115). With equal sizes the surfaces would coincide and
    // flicker.
    if (s.outfit == Outfit::Vest) {
        spine.push_back(Part(PrimitiveType::Box, {hipHalf * 2.05f, 0.14f * H, 0.125f * H * b}, {0, 0.075f * H, 0}, s.accent));
    }
    if (s.outfit == Outfit::Apron) {
        spine.push_back(Part(PrimitiveType::Box, {hipHalf * 1.7f, 0.15f * H, 0.012f * H}, {0, 0.07f * H, 0.062f * H * b}, s.accent));
    }
    if (s.zombie && !bareTorso) {
        spine.push_back(Part(PrimitiveType::Box, {0.05f * H, 0.04f * H, 0.01f * H}, {0.03f * H * b, 0.09f * H, 0.058f * H * b}, kWound));
    }
    // The hunch is split 0.55 here and 0.45 in the chest, and the neck takes back 0.7 of it. All
    // three turn about x, so they add up: a hunch of 30 gives 16.5 + 13.5 - 21 = 9 degrees at the
    // head.
    rig.spine = bone.Make("Spine", rig.hips, {0, 0.05f * H, 0}, {s.hunch * 0.55f, 0, 0}, std::move(spine));

    // Upper torso and shoulders.
    std::vector<MeshPart> chest{Part(PrimitiveType::Box, {shoulderHalf * 2.0f, 0.17f * H, 0.13f * H * b}, {0, 0.085f * H, 0}, torso)};
    // Rounds off the shoulders: the sphere reaches 0.20 H, above the box's top edge at 0.17 H
    // where the neck starts.
    chest.push_back(Part(PrimitiveType::Sphere, {shoulderHalf * 2.1f, 0.09f * H, 0.13f * H * b}, {0, 0.155f * H, 0}, torso));
    if (femaleShape && !bareTorso) {
        chest.push_back(Part(PrimitiveType::Sphere, {shoulderHalf * 1.5f, 0.07f * H, 0.06f * H}, {0, 0.1f * H, 0.05f * H * b}, torso));
    }
    // Adds just the chest details. Outfits that fall to the default are already told apart by the
    // colours and flags chosen earlier.
    switch (s.outfit) {
        case Outfit::Vest:
            chest.push_back(Part(PrimitiveType::Box, {shoulderHalf * 2.06f, 0.16f * H, 0.14f * H * b}, {0, 0.08f * H, 0}, s.accent));
            // A band one step larger than the vest box, so it shows all the way round.
            chest.push_back(Part(PrimitiveType::Box, {shoulderHalf * 2.08f, 0.02f * H, 0.145f * H * b}, {0, 0.05f * H, 0}, Color{0.9f, 0.9f, 0.85f, 1}));
            break;
        case Outfit::Suit:
            chest.push_back(Part(PrimitiveType::Box, {0.05f * H, 0.15f * H, 0.01f * H}, {0, 0.08f * H, 0.066f * H * b}, Color{0.95f, 0.95f, 0.95f, 1}));
            // Sits a little further out than the light panel behind it, otherwise the panel would
            // hide it.
            chest.push_back(Part(PrimitiveType::Box, {0.02f * H, 0.13f * H, 0.012f * H}, {0, 0.075f * H, 0.07f * H * b}, s.accent));
            break;
        case Outfit::Overalls:
            chest.push_back(Part(PrimitiveType::Box, {shoulderHalf * 1.2f, 0.1f * H, 0.012f * H}, {0, 0.05f * H, 0.066f * H * b}, s.pants));
            // Each strap is one box deeper than the chest (0.135 against 0.13), so it shows on the
            // front and the back at once.
            chest.push_back(Part(PrimitiveType::Box, {0.025f * H, 0.17f * H, 0.135f * H * b}, {-shoulderHalf * 0.5f, 0.09f * H, 0}, s.pants));
            chest.push_back(Part(PrimitiveType::Box, {0.025f * H, 0.17f * H, 0.135f * H * b}, {shoulderHalf * 0.5f, 0.09f * H, 0}, s.pants));
            break;
        case Outfit::Armor:
            chest.push_back(Part(PrimitiveType::Box, {shoulderHalf * 2.1f, 0.15f * H, 0.15f * H * b}, {0, 0.085f * H, 0}, s.accent));
            chest.push_back(Part(PrimitiveType::Sphere, {0.09f * H * b, 0.07f * H, 0.1f * H * b}, {-shoulderHalf, 0.16f * H, 0}, s.accent));
            chest.push_back(Part(PrimitiveType::Sphere, {0.09f * H * b, 0.07f * H, 0.1f * H * b}, {shoulderHalf, 0.16f * H, 0}, s.accent));
            break;
        case Outfit::Apron:
            chest.push_back(Part(PrimitiveType::Box, {shoulderHalf * 1.3f, 0.14f * H, 0.012f * H}, {0, 0.07f * H, 0.068f * H * b}, s.accent));
            break;
        case Outfit::Jersey:
            chest.push_back(Part(PrimitiveType::Box, {shoulderHalf * 2.04f, 0.03f * H, 0.135f * H * b}, {0, 0.1f * H, 0}, s.accent));
            break;
        case Outfit::Coat:
            chest.push_back(Part(PrimitiveType::Box, {0.02f * H, 0.16f * H, 0.01f * H}, {0, 0.08f * H, 0.067f * H * b}, Darker(s.shirt, 0.6f)));
            break;
        default:
            break;
    }
    if (s.backpack) {
        chest.push_back(Part(PrimitiveType::Box, {shoulderHalf * 1.5f, 0.18f * H, 0.08f * H}, {0, 0.07f * H, -0.1f * H * b}, s.accent));
    }
    if (s.zombie && !bareTorso) {
        chest.push_back(Part(PrimitiveType::Box, {0.04f * H, 0.05f * H, 0.01f * H}, {-0.05f * H * b, 0.06f * H, 0.066f * H * b}, kWound));
    }
    rig.chest = bone.Make("Chest", rig.spine, {0, 0.13f * H, 0}, {s.hunch * 0.45f, 0, 0}, std::move(chest));

    // Neck and head; the neck leans back so a hunched body still looks ahead.
    rig.neck = bone.Make("Neck", rig.chest, {0, 0.17f * H, 0}, {-s.hunch * 0.7f, 0, 0},
                         {Part(PrimitiveType::Cylinder, {0.055f * H * b, 0.06f * H, 0.055f * H * b}, {0, 0.02f * H, 0}, s.skin)});
    std::vector<MeshPart> head{Part(PrimitiveType::Sphere, {headW, headH, headW * 1.05f}, {0, headH * 0.5f, 0}, s.skin)};
    const float eyeY = headH * 0.52f;
    // At the eyes' sideways offset of 0.2 headW the head's surface lies at about 0.48 headW, so
    // roughly half of each eye stands out.
    const float eyeZ = headW * 0.47f;
    const float eyeSize = headW * (s.zombie ? 0.17f : 0.13f);
    MeshPart eyeL = Part(PrimitiveType::Sphere, {eyeSize, eyeSize, eyeSize * 0.6f}, {-headW * 0.2f, eyeY, eyeZ}, s.eyes);
    // Copied before the zombie changes below, so those must set the glow on both eyes, while the
    // shrinking touches the right one alone.
    MeshPart eyeR = eyeL;
    eyeR.center.x = headW * 0.2f;
    if (s.zombie) {
        eyeL.glow = eyeR.glow = 1.0f;
        eyeR.size = eyeR.size * 0.8f;  // one eye smaller: a little wrong on purpose
    }
    head.push_back(eyeL);
    head.push_back(eyeR);
    if (s.zombie) {
        head.push_back(Part(PrimitiveType::Box, {headW * 0.36f, headH * 0.12f, headW * 0.1f}, {0, headH * 0.24f, headW * 0.47f}, kDark));
    }
    if (s.beard) {
        head.push_back(Part(PrimitiveType::Sphere, {headW * 0.8f, headH * 0.42f, headW * 0.55f}, {0, headH * 0.2f, headW * 0.28f}, s.hair));
    }
    // Unlike the hair in AddHeadwear, this stays under hats and is dropped only for Bald. It spans
    // -0.25 to 0.75 of the head's height and so hangs down past the chin.
    if (s.longHair && s.headwear != Headwear::Bald) {
        head.push_back(Part(PrimitiveType::Box, {headW * 1.0f, headH * 1.0f, headW * 0.35f}, {0, headH * 0.25f, -headW * 0.38f}, s.hair));
    }
    AddHeadwear(s, headW, headH, head);
    rig.head = bone.Make("Head", rig.neck, {0, 0.04f * H, 0}, {0, 0, s.headTilt}, std::move(head));

    // Arms: upper arm, forearm, hand. Zombies reach forward, a little unevenly.
    const Color sleeve = bareUpperArms ? s.skin : torso;
    // Zombies have bare forearms even in outfits with long sleeves.
    const Color forearm = longSleeves && !s.zombie ? torso : s.skin;
    const float upper = 0.19f * H * al;
    const float lower = 0.17f * H * al;
    const float armThick = 0.062f * H * b;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        // With armsForward = 1 the left arm has reach 1 and lifts 82 degrees, while the right has
        // 0.86 and lifts about 70.5. With 0 both hang down, splayed 6 degrees outwards, with the
        // elbows bent by 6.
        const float reach = s.armsForward * (side == 0 ? 1.0f : 0.86f);
        // The capsule is longer than the bone by half its thickness and centred on it, so it runs
        // a quarter thickness past each joint. This overlap keeps the elbow closed when it bends;
        // the forearm and legs use the same trick.
        Transform* up = bone.Make(side == 0 ? "LeftUpperArm" : "RightUpperArm", rig.chest,
                                  {sx * (shoulderHalf + 0.02f * H * b), 0.145f * H, 0}, {-82.0f * reach, 0, sx * 6.0f * (1.0f - reach)},
                                  {Part(PrimitiveType::Capsule, {armThick, upper + armThick * 0.5f, armThick}, {0, -upper * 0.5f, 0}, sleeve)});
        Transform* low = bone.Make(side == 0 ? "LeftLowerArm" : "RightLowerArm", up, {0, -upper, 0}, {-12.0f * reach - 6.0f, 0, 0},
                                   {Part(PrimitiveType::Capsule, {armThick * 0.88f, lower + armThick * 0.4f, armThick * 0.88f}, {0, -lower * 0.5f, 0}, forearm)});
        Transform* hand = bone.Make(side == 0 ? "LeftHand" : "RightHand", low, {0, -lower, 0}, {},
                                    {Part(PrimitiveType::Sphere, {0.06f * H * b, 0.07f * H, 0.045f * H * b}, {0, -0.03f * H, 0},
                                          s.zombie ? Darker(s.skin, 0.85f) : s.skin)});
        if (side == 0) {
            rig.leftUpperArm = up;
            rig.leftLowerArm = low;
            rig.leftHand = hand;
        } else {
            rig.rightUpperArm = up;
            rig.rightLowerArm = low;
            rig.rightHand = hand;
        }
    }

    // Legs: thigh, shin, foot. A dress shows bare shins; zombies have one torn trouser leg.
    const float thigh = 0.21f * H;
    // Thigh 0.21, shin 0.215 and foot 0.045 add up to the hip height of 0.47 H. At H = 1.8 that is
    // 0.378 + 0.387 + 0.081 = 0.846.
    const float shin = 0.215f * H;
    const float legThick = 0.085f * H * b;
    for (int side = 0; side < 2; ++side) {
        const float sx = side == 0 ? -1.0f : 1.0f;
        const Color thighColor = skirt ? s.skin : s.pants;
        // Side 1 is the right leg, so that is the one with the bare shin on a zombie in trousers.
        const Color shinColor = skirt || (s.zombie && side == 1) ? s.skin : s.pants;
        Transform* up = bone.Make(side == 0 ? "LeftUpperLeg" : "RightUpperLeg", rig.hips, {sx * hipHalf * 0.55f, 0, 0}, {},
                                  {Part(PrimitiveType::Capsule, {legThick, thigh + legThick * 0.5f, legThick}, {0, -thigh * 0.5f, 0}, thighColor)});
        Transform* low = bone.Make(side == 0 ? "LeftLowerLeg" : "RightLowerLeg", up, {0, -thigh, 0}, {},
                                   {Part(PrimitiveType::Capsule, {legThick * 0.82f, shin + legThick * 0.4f, legThick * 0.82f}, {0, -shin * 0.5f, 0}, shinColor)});
        // The ankle is at the top of the box, and the forward shift makes the toes reach 0.10 H
        // ahead but the heel only 0.04 H behind.
        Transform* foot = bone.Make(side == 0 ? "LeftFoot" : "RightFoot", low, {0, -shin, 0}, {},
                                    {Part(PrimitiveType::Box, {0.075f * H * b, 0.045f * H, 0.14f * H}, {0, -0.0225f * H, 0.03f * H}, s.shoes)});
        if (side == 0) {
            rig.leftUpperLeg = up;
            rig.leftLowerLeg = low;
            rig.leftFoot = foot;
        } else {
            rig.rightUpperLeg = up;
            rig.rightLowerLeg = low;
            rig.rightFoot = foot;
        }
    }

    world.EndConstruction();
    return rig;
}

// Creates and changes nothing. If "Model" is not found, the result has its root set and no bones,
// so callers should check rig.model before using the others.
BodyRig FindRig(GameObject& root) {
    BodyRig rig;
    rig.root = &root;
    Transform* t = root.transform();
    rig.model = t->Find("Model");
    if (rig.model == nullptr) return rig;
    // Paths start below "Model" and spell out every level. Renaming a bone in Build or moving it
    // to another parent means changing each path that passes through it: "Chest", for example,
    // occurs in those of the neck, the head and both arms.
    const auto find = [&](const char* path) { return rig.model->Find(path); };
    rig.hips = find("Hips");
    rig.spine = find("Hips/Spine");
    rig.chest = find("Hips/Spine/Chest");
    rig.neck = find("Hips/Spine/Chest/Neck");
    rig.head = find("Hips/Spine/Chest/Neck/Head");
    rig.leftUpperArm = find("Hips/Spine/Chest/LeftUpperArm");
    rig.leftLowerArm = find("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm");
    rig.leftHand = find("Hips/Spine/Chest/LeftUpperArm/LeftLowerArm/LeftHand");
    rig.rightUpperArm = find("Hips/Spine/Chest/RightUpperArm");
    rig.rightLowerArm = find("Hips/Spine/Chest/RightUpperArm/RightLowerArm");
    rig.rightHand = find("Hips/Spine/Chest/RightUpperArm/RightLowerArm/RightHand");
    rig.leftUpperLeg = find("Hips/LeftUpperLeg");
    rig.leftLowerLeg = find("Hips/LeftUpperLeg/LeftLowerLeg");
    rig.leftFoot = find("Hips/LeftUpperLeg/LeftLowerLeg/LeftFoot");
    rig.rightUpperLeg = find("Hips/RightUpperLeg");
    rig.rightLowerLeg = find("Hips/RightUpperLeg/RightLowerLeg");
    rig.rightFoot = find("Hips/RightUpperLeg/RightLowerLeg/RightFoot");
    return rig;
}

}  // namespace Engine::BodyBuilder
