/*
 * Draws the chosen map's tile: the presenter keeps the lock flag and passes the rest to its view,
 * which sets picture, level text and padlock.
 */
#include "lobby/ui_map_item.h"

#include "platform/runtime/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"

namespace VeldmarkStudio::Brannock {

void UIMapItemView::UpdateInfo(std::string_view picture, std::string_view /*name*/, State state, std::string_view level) {
    if (Image != nullptr) Image->SetSprite(picture);
    if (Level != nullptr) Level->SetText(level);
    if (Lock == nullptr) return;
    // Hidden first, so a tile that was locked before loses its padlock for ComingSoon as well as
    // Able.
    Lock->SetActive(false);
    if (state == State::Lock) Lock->SetActive(true);
}

void UIMapItemPresenter::UpdateInfo(bool isLock, std::string_view picture, std::string_view name, UIMapItemView::State state,
                                    std::string_view level) {
    Lock = isLock;
    if (View != nullptr) View->UpdateInfo(picture, name, state, level);
}

}  // namespace VeldmarkStudio::Brannock
