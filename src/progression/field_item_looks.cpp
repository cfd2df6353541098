/*
 * Builds pick-up models, glows, sparkles and collect bursts from primitive shapes and offers them
 * to a world as named templates. RegisterFieldItemTemplates hands Register one builder for each of
 * a setting's four names; the builder runs later, when the template is copied. All but the sparkle
 * take their colour from KindColor. Two components add motion afterwards: PickUpSpin turns and
 * bobs the model's body, and GainBurst enlarges a burst and removes it.
 */
#include "progression/field_item_looks.h"

#include <cmath>
#include <functional>
#include <string>

#include "economy/shop_look.h"
#include "platform/graphics/material.h"
#include "platform/graphics/renderers.h"
#include "platform/math/quaternion.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/time.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"
#include "platform/tween/tween.h"
#include "progression/item_controller.h"

namespace VeldmarkStudio::Brannock {

namespace {

using Engine::Color;
using Engine::PrimitiveType;
using Engine::Vector3;

Color KindColor(ItemSetting::FieldItem type) {
    switch (type) {
        case ItemSetting::FieldItem::Coin: return {1.0f, 0.78f, 0.12f, 1.0f};
        case ItemSetting::FieldItem::Exp: return ShopLook::kXp;
        case ItemSetting::FieldItem::Gem: return ShopLook::kGem;
    }
    return Color::white();
}

// The colour goes on the material, named after the object, and the first part itself is given
// white. Callers can use the returned renderer to add further parts with colours of their own.
Engine::MeshRenderer* Shape(Engine::GameObject* object, PrimitiveType type, Vector3 size, Color color,
                            Engine::ShaderKind shader, float glow = 0.0f) {
    auto* renderer = object->AddComponent<Engine::MeshRenderer>();
    renderer->SetParts({{type, size, {}, {}, Color::white(), glow}});
    renderer->SetSharedMaterial(Engine::Material::Create(object->name(), color, shader));
    return renderer;
}

Engine::GameObject* Child(const char* name, Engine::Transform* parent, Vector3 local) {
    Engine::GameObject* o = Engine::World::Current().CreateGameObject(name, parent);
    o->transform()->SetLocalPosition(local);
    return o;
}

// The spinning body and the direction marker are siblings under the root, so the marker neither
// turns nor bobs. A kind outside the switch gets a body without a mesh, and just the marker shows.
Engine::GameObject* BuildModel(const std::string& name, ItemSetting::FieldItem type, Engine::Transform* parent) {
    const Color c = KindColor(type);
    Engine::GameObject* root = Engine::World::Current().CreateGameObject(name, parent);
    // This height lasts until PickUpSpin's first Update, which sets the local position from its
    // own BaseHeight.
    Engine::GameObject* body = Child("Body", root->transform(), {0.0f, 0.8f, 0.0f});
    body->AddComponent<PickUpSpin>();
    switch (type) {
        case ItemSetting::FieldItem::Coin: {
            // A standing disc with a raised rim, turning so its face catches the light.
            body->transform()->SetLocalRotation(Engine::Quaternion::Euler(90.0f, 0.0f, 0.0f));
            Engine::MeshRenderer* r = Shape(body, PrimitiveType::Cylinder, {1.2f, 0.16f, 1.2f}, c, Engine::ShaderKind::Toon, 0.45f);
            r->AddPart({PrimitiveType::Cylinder, {0.75f, 0.22f, 0.75f}, {}, {}, Color{1.0f, 0.92f, 0.5f, 1.0f}, 0.6f});
            break;
        }
        case ItemSetting::FieldItem::Exp: {
            Engine::MeshRenderer* r = Shape(body, PrimitiveType::Sphere, {0.9f, 0.9f, 0.9f}, c, Engine::ShaderKind::Toon, 0.5f);
            // The two crossed bars are 1.3 long in a sphere 0.9 across, so their ends stick out
            // 0.2 on either side.
            r->AddPart({PrimitiveType::Box, {1.3f, 0.16f, 0.16f}, {}, {}, Color::white(), 0.8f});
            r->AddPart({PrimitiveType::Box, {0.16f, 1.3f, 0.16f}, {}, {}, Color::white(), 0.8f});
            break;
        }
        case ItemSetting::FieldItem::Gem: {
            body->transform()->SetLocalRotation(Engine::Quaternion::Euler(45.0f, 0.0f, 45.0f));
            (void)Shape(body, PrimitiveType::Box, {0.8f, 0.8f, 0.8f}, c, Engine::ShaderKind::Toon, 0.55f);
            break;
        }
    }
    // The direction marker: a small bright tab high above the pick-up.
    Engine::GameObject* marker = Child(Field::kHudNaviElementName, root->transform(), {0.0f, 2.0f, 0.0f});
    (void)Shape(marker, PrimitiveType::Box, {0.25f, 0.25f, 0.25f}, c, Engine::ShaderKind::Unlit);
    return root;
}

Engine::GameObject* BuildGlow(const std::string& name, ItemSetting::FieldItem type, Engine::Transform* parent) {
    Color c = KindColor(type);
    c.a = 0.35f;
    Engine::GameObject* root = Engine::World::Current().CreateGameObject(name, parent);
    Engine::GameObject* halo = Child("Halo", root->transform(), {0.0f, 0.8f, 0.0f});
    (void)Shape(halo, PrimitiveType::Sphere, {1.9f, 1.9f, 1.9f}, c, Engine::ShaderKind::Additive);
    Engine::GameObject* pool = Child("Ground Light", root->transform(), {0.0f, 0.02f, 0.0f});
    (void)Shape(pool, PrimitiveType::Cylinder, {2.6f, 0.02f, 2.6f}, c, Engine::ShaderKind::Additive);
    return root;
}

Engine::GameObject* BuildSparkle(const std::string& name, Engine::Transform* parent) {
    Engine::GameObject* root = Engine::World::Current().CreateGameObject(name, parent);
    Engine::GameObject* column = Child("Column", root->transform(), {0.0f, 1.0f, 0.0f});
    (void)Shape(column, PrimitiveType::Cylinder, {0.5f, 2.0f, 0.5f}, Color{1.0f, 1.0f, 0.9f, 0.12f}, Engine::ShaderKind::Additive);
    return root;
}

Engine::GameObject* BuildBurst(const std::string& name, ItemSetting::FieldItem type, Engine::Transform* parent) {
    Color c = KindColor(type);
    c.a = 0.6f;
    Engine::GameObject* root = Engine::World::Current().CreateGameObject(name, parent);
    (void)Shape(root, PrimitiveType::Sphere, {0.6f, 0.6f, 0.6f}, c, Engine::ShaderKind::Additive);
    // GainBurst scales and destroys its own object, so it sits on the root to take the whole burst
    // with it.
    root->AddComponent<GainBurst>();
    return root;
}

void Register(Engine::World& world, const std::string& name,
              std::function<Engine::GameObject*(const std::string&, Engine::Transform*)> build) {
    // The first registration of a name wins. If a coin and a gem setting shared one glow name with
    // the coin listed first, both would get the coin-coloured glow. The same test makes a second
    // call for the same world add nothing.
    if (name.empty() || world.FindTemplate(name) != nullptr) return;
    world.RegisterTemplate({name, [name, build = std::move(build)](Engine::Transform* parent) { return build(name, parent); }});
}

}  // namespace

void PickUpSpin::Update() {
    const float t = Engine::Time::time();
    // With the default values the height swings between 0.48 and 0.72, one cycle taking about 2.1
    // seconds.
    transform()->SetLocalPosition({0.0f, BaseHeight + BobHeight * std::sin(t * BobSpeed), 0.0f});
    // The step is multiplied on the left, so it turns about the world's vertical and keeps the
    // tilt BuildModel gave the coin or gem; 120 degrees a second is one turn in 3 seconds.
    transform()->SetRotation(Engine::Quaternion::AngleAxis(DegreesPerSecond * Engine::Time::deltaTime(), Vector3::up()) *
                             transform()->rotation());
}

void GainBurst::Start() {
    Engine::Tween::Scale(transform(), 4.0f, kSeconds).SetEase(Engine::Ease::OutQuad).SetLink(this);
    // The same duration as the tween, so the object goes as the growth ends; the 0.6 sphere is
    // then 2.4 across.
    Engine::Object::Destroy(gameObject(), kSeconds);
}

void RegisterFieldItemTemplates(Engine::World& world, const std::vector<ItemSetting>& settings) {
    for (const ItemSetting& s : settings) {
        // Captured by value in the builders, which outlive this loop and may outlive the settings.
        const ItemSetting::FieldItem type = s.Type();
        Register(world, s.Model(), [type](const std::string& n, Engine::Transform* p) { return BuildModel(n, type, p); });
        Register(world, s.MainEffect(), [type](const std::string& n, Engine::Transform* p) { return BuildGlow(n, type, p); });
        Register(world, s.SubEffect(), [](const std::string& n, Engine::Transform* p) { return BuildSparkle(n, p); });
        Register(world, s.GetEffect(), [type](const std::string& n, Engine::Transform* p) { return BuildBurst(n, type, p); });
    }
}

}  // namespace VeldmarkStudio::Brannock
