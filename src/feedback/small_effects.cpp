/*
 * Holds several unrelated scene helpers, most of which work by changing a material or an image.
 * ChangeMaterial and SpriteChanger act when called, while MoveOffset and DisableMe run on their
 * own for as long as they are enabled. ToonShader outlives scene changes and sets the outline
 * width again after each scene load.
 */
#include "feedback/small_effects.h"

#include "platform/graphics/renderers.h"
#include "platform/runtime/engine.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"

namespace VeldmarkStudio::Brannock::View {

void ChangeMaterial::Awake() {
    if (renderer.get() == nullptr) renderer = GetComponent<Engine::Renderer>();
}

// There is no range check: index must be 0 or 1, as Enter and Exit pass. An unset material leaves
// the current one in place.
void ChangeMaterial::Use(int index) {
    Engine::Renderer* r = renderer.get();
    const Engine::MaterialPtr& m = Materials[static_cast<std::size_t>(index)];
    if (r != nullptr && m != nullptr) r->SetSharedMaterial(m);
}

void ChangeMaterial::Enter() { Use(1); }
void ChangeMaterial::Exit() { Use(0); }

}  // namespace VeldmarkStudio::Brannock::View

namespace VeldmarkStudio::Brannock {

void SpriteChanger::Change(int index) {
    Engine::UI::Image* image = Image.get();
    if (image == nullptr || index < 0 || index >= static_cast<int>(SpriteList.size())) return;
    image->SetSprite(SpriteList[static_cast<std::size_t>(index)]);
    // Must follow SetSprite, since the native size is that of the sprite now shown.
    image->SetNativeSize();
    rectTransform = image->rectTransform();
}

void MoveOffset::OnEnable() {
    if (mMaterial == nullptr) {
        // This is the shared material, so every renderer using it scrolls along, and two
        // MoveOffsets on one material add up their steps.
        if (auto* r = GetComponent<Engine::Renderer>()) mMaterial = r->sharedMaterialPtr();
    }
    // Enabling again must not leave two loops running, which would double the speed.
    StopCoroutine(routine_);
    routine_ = StartCoroutine(Scroll(), "MoveOffset");
}

Engine::Routine MoveOffset::Scroll() {
    while (true) {
        co_await mWFS;
        if (mMaterial == nullptr) continue;
        Engine::Vector2 offset = mMaterial->GetTextureOffset("_MainTex");
        offset.x += kStep;
        // Wraps by subtracting, which keeps the overshoot: 0.999 + 0.002 = 1.001 becomes 0.001. A
        // full turn takes 500 steps, about 25 s.
        if (offset.x > 1.0f) offset.x -= 1.0f;
        mMaterial->SetTextureOffset("_MainTex", offset);
    }
}

void ToonShader::Awake() {
    // A second copy removes itself before subscribing, so its OnDestroy leaves the listener and
    // Instance of the first untouched.
    if (Instance != nullptr && Instance != this) {
        Engine::Object::Destroy(gameObject());
        return;
    }
    Instance = this;
    Engine::Object::DontDestroyOnLoad(gameObject());
    listener_ = Engine::SceneManager::sceneLoaded().AddListener(
        [this](Engine::Scene& scene, Engine::LoadSceneMode mode) { SceneLoaded(scene, mode); });
    subscribed_ = true;
}

void ToonShader::OnDestroy() {
    if (subscribed_) Engine::SceneManager::sceneLoaded().RemoveListener(listener_);
    if (Instance == this) Instance = nullptr;
}

void ToonShader::SceneLoaded(Engine::Scene& scene, Engine::LoadSceneMode) {
    const int robby = Engine::SceneManager::GetBuildIndexByName(RobbyScene);
    // The test for robby >= 0 keeps a failed name lookup from matching a scene whose own build
    // index is negative.
    SetOutlineWidth(robby >= 0 && scene.buildIndex() == robby ? 1 : 0);
}

void ToonShader::SetOutlineWidth(int index) {
    if (index < 0 || index >= static_cast<int>(OutlineWidths.size())) return;
    const float width = OutlineWidths[static_cast<std::size_t>(index)];
    for (const Engine::MaterialPtr& m : Materials) {
        if (m != nullptr) m->SetFloat("_Outline", width);
    }
}

}  // namespace VeldmarkStudio::Brannock

namespace VeldmarkStudio::Common {

void DisableMe::FixedUpdate() {
    timer += Engine::Time::deltaTime();
    // OnEnable sets the timer back to zero, so an object switched on again gets the full time.
    if (timer >= disableTimer) gameObject()->SetActive(false);
}

}  // namespace VeldmarkStudio::Common
