/*
 * Registers a graphic as its RectTransform's only one, and on destruction clears that entry if
 * still its own.
 */
#include "platform/ui/graphic.h"

#include <cassert>

namespace Engine::UI {

void Graphic::Awake() {
    rect_ = &RequireRectTransform(*this);
    assert((rect_->graphic_ == nullptr || rect_->graphic_ == this) && "one graphic per object");
    rect_->graphic_ = this;
}

void Graphic::OnDestroy() {
    if (rect_ != nullptr && rect_->graphic_ == this) rect_->graphic_ = nullptr;
}

}  // namespace Engine::UI
