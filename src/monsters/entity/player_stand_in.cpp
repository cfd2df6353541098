#include "monsters/entity/player_stand_in.h"

#include "monsters/health/health_bar.h"
#include "platform/graphics/graphics.h"
#include "platform/physics/physics.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

PlayerStandIn* PlayerStandIn::Create(Engine::Vector3 position, int health) {
    Engine::GameObject* player = Engine::GameObject::Create("Player");
    player->SetTag("Player");
    player->SetLayer(Engine::Layers::Player);
    player->transform()->SetPosition(position);
    auto* capsule = player->AddComponent<Engine::CapsuleCollider>();
    capsule->SetRadius(0.5f);
    capsule->SetHeight(1.8f);
    // Half the height, so the capsule runs from y 0 to 1.8 and `position` is where the feet stand.
    capsule->SetCenter(Engine::Vector3(0.0f, 0.9f, 0.0f));
    auto* body = player->AddComponent<Engine::Rigidbody>();
    body->SetIsKinematic(true);
    body->SetUseGravity(false);
    player->AddComponent<HealthBar>()->ResetHealth(health);

    Engine::GameObject* look = Engine::GameObject::Create("Body", player->transform());
    auto material = Engine::Material::Create("Player Stand-In", Engine::Color{0.20f, 0.62f, 0.95f, 1.0f});
    material->SetFloat("_Outline", 0.035f);
    auto* mesh = look->AddComponent<Engine::MeshRenderer>();
    Engine::MeshPart torso;
    torso.type = Engine::PrimitiveType::Capsule;
    torso.size = {0.9f, 1.8f, 0.9f};
    torso.center = {0.0f, 0.9f, 0.0f};
    Engine::MeshPart visor;
    visor.type = Engine::PrimitiveType::Box;
    visor.size = {0.6f, 0.18f, 0.2f};
    // Its front lies at z 0.48 (0.38 plus half of 0.2), just past the torso's 0.45, so the visor
    // sticks out and shows which way the body faces.
    visor.center = {0.0f, 1.42f, 0.38f};
    visor.tint = Engine::Color{0.15f, 0.15f, 0.18f, 1.0f};
    mesh->SetParts({torso, visor});
    mesh->SetReceiveShadows(false);
    mesh->SetSharedMaterial(material);
    return player->AddComponent<PlayerStandIn>();
}

}  // namespace VeldmarkStudio::Brannock
