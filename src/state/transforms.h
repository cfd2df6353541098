#pragma once
// Child lists of a transform: by exact name at any depth, the first layer only, or everything.
// Spawn positions collect their points with these; the camera rail collects its look-at targets.
#include <memory>
#include <string_view>
#include <vector>

#include "platform/runtime/component.h"

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Common {

class Transforms : public Engine::Component {
public:
    using List = std::vector<Engine::Transform*>;

    // Appends every transform of `parent`'s subtree, `parent` included, whose name is exactly `name`,
    // depth first with parents before their children. Inactive objects count too.
    static void FindAllTransformToTheChild(List& items, const Engine::Transform& parent, std::string_view name);
    // Appends the direct children of `parent` in child order.
    static void FindChildInFirstLayer(List& items, const Engine::Transform& parent);
    // Replaces `items` with every descendant of `parent`, depth first, without `parent` itself.
    static void FindAll(List& items, const Engine::Transform& parent);

    // Appends the transforms of this object's subtree named `compareName` to this component's own
    // list and returns that list (calling it twice lists them twice).
    List& GetChilds(std::string_view compareName);
    [[nodiscard]] const List& items() const { return items_; }

    [[nodiscard]] std::unique_ptr<Engine::Component> Clone() const override { return CloneAs(*this); }

private:
    List items_;
};

}  // namespace VeldmarkStudio::Common
