/*
 * Assembles a pick-up as an empty carrier object with an ItemController, under which the model and
 * the optional effects hang as copies of their templates. Make checks the settings and the model
 * template first, then builds everything inside one construction block. The caller still has to
 * place the object and attach the proximity check and the flight.
 */
#include "progression/item_factory.h"

#include <string>

#include "platform/log/log.h"
#include "platform/runtime/game_object.h"
#include "platform/runtime/transform.h"
#include "platform/runtime/world.h"

namespace VeldmarkStudio::Brannock {

namespace {

// An empty name means that the optional part is not wanted, so it gives nullptr without asking the
// world.
Engine::GameObject* Copy(const std::string& templateName, Engine::Transform* parent) {
    if (templateName.empty()) return nullptr;
    return Engine::World::Current().Instantiate(templateName, parent);
}

// Depth-first search that tests the root itself before its children; the first match wins, and
// nullptr means no object has that name.
Engine::GameObject* FindInside(Engine::Transform* root, std::string_view name) {
    if (root->gameObject()->name() == name) return root->gameObject();
    for (int i = 0; i < root->childCount(); ++i) {
        if (Engine::GameObject* found = FindInside(root->GetChild(i), name)) return found;
    }
    return nullptr;
}

}  // namespace

Engine::GameObject* ItemFactory::Make(ItemSetting::FieldItem type, Engine::Transform* spawnTransform, int value,
                                      DestoryAction destoryAction) {
    // The unsigned cast turns a negative type into a huge index, so the single comparison below
    // rejects both ends of the range.
    const auto index = static_cast<std::size_t>(type);
    if (index >= ItemSettings.size()) {
        Engine::Debug::LogError("ItemFactory: no item settings for type " + std::to_string(index));
        return nullptr;
    }
    const ItemSetting& setting = ItemSettings[index];
    Engine::World& world = Engine::World::Current();
    if (world.FindTemplate(setting.Model()) == nullptr) {
        Engine::Debug::LogError("ItemFactory: item settings " + std::to_string(index) + " model: unknown template \"" +
                                setting.Model() + "\"");
        return nullptr;
    }

    // Both failure returns lie above this line, so no half-built object is left behind and each
    // BeginConstruction meets its EndConstruction.
    world.BeginConstruction();
    Engine::GameObject* item = world.CreateGameObject(setting.Model(), transform());
    item->transform()->SetLocalPosition(Engine::Vector3::zero());
    auto* controller = item->AddComponent<Field::ItemController>();
    controller->spawmTransform = spawnTransform;
    controller->Value = value;
    controller->Type = type;
    if (destoryAction) controller->ItemDestoryEvent.AddListener(std::move(destoryAction));

    Engine::GameObject* model = Copy(setting.Model(), item->transform());
    controller->Model = model;
    if (model != nullptr) controller->HUDNaviElement = FindInside(model->transform(), Field::kHudNaviElementName);
    controller->MainEffect = Copy(setting.MainEffect(), item->transform());
    controller->SubEffect = Copy(setting.SubEffect(), item->transform());
    // Only the name is kept; the controller looks the template up when the pick-up is collected.
    controller->GainEffectTemplate = setting.GetEffect();
    world.EndConstruction();
    return item;
}

}  // namespace VeldmarkStudio::Brannock
