#pragma once
// Shared helpers on transforms.
#include <span>

namespace Engine {
class Transform;
}

namespace VeldmarkStudio::Brannock {
class IAimTargetSource;
}

namespace VeldmarkStudio::Common {

class TargetUtililty {
public:
    TargetUtililty() = delete;
    // The entry nearest to `me` (straight-line distance); ties go to the earlier entry; nullptr for
    // an empty list. Null entries are skipped.
    [[nodiscard]] static Engine::Transform* GetNearestTarget(std::span<Engine::Transform* const> targets,
                                                            const Engine::Transform* me);
    // The same over a live list.
    [[nodiscard]] static Engine::Transform* GetNearestTarget(const Brannock::IAimTargetSource& targets,
                                                            const Engine::Transform* me);
};

}  // namespace VeldmarkStudio::Common
