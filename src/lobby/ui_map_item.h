#pragma once
// The tile of the chosen map: its picture, the level that unlocks it, and a padlock while the
// player's level is below it.
#include <string>
#include <string_view>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace Engine::UI {
class Image;
class Text;
}  // namespace Engine::UI

namespace VeldmarkStudio::Brannock {

class UIMapItemView final : public Engine::Component {
public:
    enum class State : int { Able = 0, Lock = 1, ComingSoon = 2 };

    Engine::Ref<Engine::UI::Image> Image;
    Engine::Ref<Engine::GameObject> Lock;
    Engine::Ref<Engine::UI::Text> Level;

    // Picture and level text; the padlock shows only for State::Lock.
    void UpdateInfo(std::string_view picture, std::string_view name, State state, std::string_view level);
};

class UIMapItemPresenter final : public Engine::Component {
public:
    Engine::Ref<UIMapItemView> View;
    bool Lock = true;

    void UpdateInfo(bool isLock, std::string_view picture, std::string_view name, UIMapItemView::State state, std::string_view level);
};

}  // namespace VeldmarkStudio::Brannock
