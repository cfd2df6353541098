#pragma once
// A field pick-up kind: what it is and which templates show it.
#include <cstdint>
#include <string>

namespace VeldmarkStudio::Brannock {

class ItemSetting {
public:
    enum class FieldItem : std::int32_t { Coin = 0, Exp = 1, Gem = 2 };

    FieldItem type = FieldItem::Coin;
    std::string model;       // visible object template
    std::string mainEffect;  // optional effect templates around it
    std::string subEffect;
    std::string getEffect;   // optional, played when collected
    std::int32_t Value = 0;  // no rule reads it: values come from the damage calculator

    [[nodiscard]] FieldItem Type() const { return type; }
    [[nodiscard]] const std::string& Model() const { return model; }
    [[nodiscard]] const std::string& MainEffect() const { return mainEffect; }
    [[nodiscard]] const std::string& SubEffect() const { return subEffect; }
    [[nodiscard]] const std::string& GetEffect() const { return getEffect; }
};

}  // namespace VeldmarkStudio::Brannock
