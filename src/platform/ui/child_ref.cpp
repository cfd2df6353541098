/*
 * Builds a slash-separated path by climbing from target to root, then writing the collected names
 * in reverse.
 */
#include "platform/ui/child_ref.h"

#include <vector>

namespace Engine::UI::detail {

bool RelativePath(const Transform& root, const Transform& target, std::string& out) {
    out.clear();
    if (&root == &target) return true;
    std::vector<const Transform*> chain;
    for (const Transform* t = &target; t != nullptr; t = t->parent()) {
        // Tested before the push, so root's own name stays out: root/A/B gives "A/B".
        if (t == &root) {
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                if (!out.empty()) out += '/';
                out += (*it)->gameObject()->name();
            }
            return true;
        }
        chain.push_back(t);
    }
    out.clear();
    return false;
}

}  // namespace Engine::UI::detail
