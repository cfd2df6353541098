/*
 * Pairs the two transform lists by index and writes each source's local pose onto its partner, so
 * both bodies must list their bones in the same order for the pose to match.
 */
#include "monsters/health/copy_componets.h"

#include <algorithm>

#include "platform/runtime/transform.h"

namespace VeldmarkStudio::Brannock {

void CopyComponets::Copy() {
    const Common::ChildsTransform* from = From.get();
    const Common::ChildsTransform* to = To.get();
    if (from == nullptr || to == nullptr) return;
    const auto& source = from->Childs();
    const auto& target = to->Childs();
    const std::size_t n = std::min(source.size(), target.size());
    for (std::size_t i = 0; i < n; ++i) {
        target[i]->SetLocalPosition(source[i]->localPosition());
        target[i]->SetLocalRotation(source[i]->localRotation());
    }
}

}  // namespace VeldmarkStudio::Brannock
