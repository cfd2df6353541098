#include "feedback/text_damage_bridge.h"

#include <charconv>

#include "feedback/all_text_damage_manager.h"
#include "platform/camera/camera.h"
#include "platform/damagetext/damage_text.h"
#include "platform/runtime/engine.h"

namespace VeldmarkStudio::Brannock {

namespace {
constexpr std::string_view kCriticalKey = "critical";
constexpr std::string_view kCriticalLine = "CRIT\n";
}  // namespace

void TextDamageBridge::Awake() {
    if (ServesStage) StageParts::PlayerDamageNumbers = this;
}

void TextDamageBridge::SetServesStage(bool value) {
    ServesStage = value;
    if (value) {
        StageParts::PlayerDamageNumbers = this;
    } else if (StageParts::PlayerDamageNumbers == this) {
        StageParts::PlayerDamageNumbers = nullptr;
    }
}

void TextDamageBridge::Start() { StartCoroutine(StartUp(), "StartUp"); }

Engine::Routine TextDamageBridge::StartUp() {
    // The pool hands out managers once its first frame has ended.
    co_await Engine::Wait::Seconds(kStartDelay);
    started_ = true;
    haveHealth = GetComponent<IHaveHealth>();
    Connect();
}

void TextDamageBridge::TakeManager() {
    if (!started_ || textManager.get() != nullptr) return;
    if (AllTextDamageManager* pool = AllTextDamageManager::Instance) {
        if (Engine::DamageTextManager* manager = pool->GetTextDamageManager()) textManager = manager;
    }
}

void TextDamageBridge::ReleaseManager() {
    // Forgotten as well as freed: the pool may hand it to another bridge, whose numbers this one
    // must neither write into nor switch off at its next death.
    if (Engine::DamageTextManager* manager = textManager.get()) manager->gameObject()->SetActive(false);
    textManager = nullptr;
}

void TextDamageBridge::OnDestroy() {
    if (StageParts::PlayerDamageNumbers == this) StageParts::PlayerDamageNumbers = nullptr;
    // A pooled manager owned by a bridge that is gone would never be free again. The health
    // lives on this object and goes with it, so its event is left alone.
    subscribed_ = nullptr;
    ReleaseManager();
}

void TextDamageBridge::Connect() {
    // A monster back from its pool gave its manager up when it died.
    TakeManager();
    if (haveHealth == nullptr) haveHealth = GetComponent<IHaveHealth>();
    if (haveHealth == nullptr) return;
    DamagedEvent& event = haveHealth->GetDamagedEvent();
    // A death cuts every listener of the event; our id is then stale and removing it is harmless.
    if (subscribed_ == &event) event.RemoveListener(listener_);
    // Capturing `this` alone keeps the callback inside std::function: reconnecting a pooled
    // monster allocates nothing.
    listener_ = event.AddListener([this](int damage, Engine::Vector3 hit, std::string keyValue, ProjectileSettings::GunType gunType) {
        DamagedEventHandler(damage, hit, std::move(keyValue), gunType);
    });
    subscribed_ = &event;
}

void TextDamageBridge::Disconnect() {
    if (haveHealth != nullptr && subscribed_ == &haveHealth->GetDamagedEvent()) subscribed_->RemoveListener(listener_);
    subscribed_ = nullptr;
    ReleaseManager();
}

void TextDamageBridge::DamagedEventHandler(int damage, Engine::Vector3, std::string keyValue, ProjectileSettings::GunType) {
    if (IsImmortal) return;
    stringBuilder.clear();
    if (keyValue == kCriticalKey) stringBuilder.append(kCriticalLine);
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof(digits), damage);
    stringBuilder.append(digits, result.ptr);
    PopText(stringBuilder, keyValue);
}

void TextDamageBridge::PopText(const std::string& value, const std::string& key) {
    Engine::DamageTextManager* manager = textManager.get();
    if (manager == nullptr) return;
    Engine::Transform* from = overrideTransform.get();
    manager->Add(value, from != nullptr ? from : transform(), key);
}

void TextDamageManagerInitializer::Start() {
    if (manager.get() == nullptr) manager = GetComponent<Engine::DamageTextManager>();
    Engine::DamageTextManager* m = manager.get();
    if (m == nullptr) return;
    if (Engine::GameObject* camera = Engine::GameObject::FindWithTag("MainCamera")) {
        if (auto* c = camera->GetComponent<Engine::Camera>()) m->SetCamera(c);
    }
}

}  // namespace VeldmarkStudio::Brannock
