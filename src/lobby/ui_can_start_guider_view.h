#pragma once
// Hints that point at whatever keeps the player from starting: a hint shows while its value is
// false (a locked gun, a locked map, too little energy...).
#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/object.h"

namespace VeldmarkStudio::Brannock {

class UICanStartGuiderView final : public Engine::Component {
public:
    enum class Type : std::int32_t {
        None = 0,
        Energy = 1,
        Character = 2,
        Gun = 4,
        Ammo = 8,
        Map = 16,
        Start = 32,
        All = 2147483647,
    };

    Engine::Ref<Engine::GameObject> Energy;
    Engine::Ref<Engine::GameObject> Character;
    Engine::Ref<Engine::GameObject> Gun;
    Engine::Ref<Engine::GameObject> Ammo;
    Engine::Ref<Engine::GameObject> Map;
    Engine::Ref<Engine::GameObject> Start;

    void UpdateValueFromEnergy(bool value) { SetActive(Type::Energy, !value); }
    void UpdateValueFromCharacter(bool value) { SetActive(Type::Character, !value); }
    void UpdateValueFromGun(bool value) { SetActive(Type::Gun, !value); }
    void UpdateValueFromAmmo(bool value) { SetActive(Type::Ammo, !value); }
    void UpdateValueFromMap(bool value) { SetActive(Type::Map, !value); }
    void UpdateValueFromStart(bool value) { SetActive(Type::Start, !value); }
    // Shows or hides every hint whose flag is in `flags`.
    void SetActive(Type flags, bool value);
};

[[nodiscard]] constexpr UICanStartGuiderView::Type operator|(UICanStartGuiderView::Type a, UICanStartGuiderView::Type b) {
    return static_cast<UICanStartGuiderView::Type>(static_cast<std::int32_t>(a) | static_cast<std::int32_t>(b));
}

}  // namespace VeldmarkStudio::Brannock
