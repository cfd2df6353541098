#pragma once
// Shared list helpers.
#include <cstddef>
#include <utility>
#include <vector>

#include "platform/random/random.h"

namespace VeldmarkStudio::Common::ListExtention {

// Shuffles in place (Fisher-Yates) with a new generator drawn from the global stream, so a
// seeded run shuffles the same way every time.
template <class T>
void Shuffle(std::vector<T>& list) {
    Engine::RandomGenerator random;
    int n = static_cast<int>(list.size());
    while (n > 1) {
        const int k = random.Range(0, n);
        --n;
        using std::swap;
        swap(list[static_cast<std::size_t>(k)], list[static_cast<std::size_t>(n)]);
    }
}

}  // namespace VeldmarkStudio::Common::ListExtention
