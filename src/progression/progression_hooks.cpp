/*
 * Keeps one shared set of hooks, created at the first Current() call.
 */
#include "progression/progression_hooks.h"

namespace VeldmarkStudio::Brannock {

ProgressionHooks& ProgressionHooks::Current() {
    static ProgressionHooks hooks;
    return hooks;
}

}  // namespace VeldmarkStudio::Brannock
