/*
 * Repaints a hit body for a set time and then restores it. Swap starts the SwapFor routine, which
 * paints through Use before and after its wait; Use walks parts_, the renderers FindRenderers
 * gathered. Initialize and OnDisable go through Use as well to restore the default material when a
 * blink is cut short.
 */
#include "feedback/blinks.h"

#include <vector>

#include "monsters/not_implemented.h"
#include "platform/graphics/renderers.h"
#include "platform/runtime/game_object.h"

namespace VeldmarkStudio::Brannock {

void BlinkBase::Start() { FindRenderers(); }

void BlinkBase::FindRenderers() {
    if (_renderer.get() == nullptr) _renderer = GetComponentInChildren<Engine::Renderer>(true);
    Engine::Renderer* first = _renderer.get();
    if (first == nullptr) return;
    // Read from the renderer only while unset, so a later search made during a swap can't take the
    // damaged material for the default.
    if (defaultMaterial == nullptr) defaultMaterial = first->sharedMaterialPtr();
    parts_.clear();
    // Kept between calls: a pooled body's Start at its first spawn must not allocate.
    static std::vector<Engine::Renderer*> all;
    all.clear();
    gameObject()->GetComponentsInChildren<Engine::Renderer>(all, true);
    for (Engine::Renderer* r : all) {
        // The first renderer counts even without a material; the others must share its non-null
        // material.
        if (r == first || (r->sharedMaterial() != nullptr && r->sharedMaterial() == first->sharedMaterial())) parts_.push_back(r);
    }
    all.clear();
}

void BlinkBase::OnDisable() {
    if (IsSwapped()) Use(defaultMaterial);
}

void BlinkBase::SetMe(Engine::GameObject*) { throw NotImplementedException("IBlink.Me setter"); }

void BlinkBase::Use(const Engine::MaterialPtr& material) {
    // Covers a call that comes before Start has gathered the parts.
    if (parts_.empty()) FindRenderers();
    if (material == nullptr) return;
    for (Engine::Renderer* r : parts_) r->SetSharedMaterial(material);
}

bool BlinkBase::IsSwapped() const {
    const Engine::Renderer* r = _renderer.get();
    return r != nullptr && damagedMaterial != nullptr && r->sharedMaterial() == damagedMaterial.get();
}

void BlinkBase::Initialize() {
    StopCoroutine(swap_);
    swap_ = {};
    Use(defaultMaterial);
}

void BlinkBase::Swap(float seconds) {
    // Routines die with an inactive object; a blink of a body being put away is skipped.
    if (!gameObject()->activeInHierarchy()) return;
    swap_ = StartCoroutine(SwapFor(seconds), "Blink");
}

Engine::Routine BlinkBase::SwapFor(float seconds) {
    Use(damagedMaterial);
    co_await Engine::Wait::Seconds(seconds);
    Use(defaultMaterial);
}

}  // namespace VeldmarkStudio::Brannock
