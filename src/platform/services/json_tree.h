#pragma once
// Internal to the services seam: the JSON tree both database backends and the snapshot walk.
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/cloud_database.h"

namespace Engine::Services::Detail {

using Tree = nlohmann::ordered_json;

// The segments of a valid path (IsValidPath must hold).
[[nodiscard]] std::vector<std::string> Segments(std::string_view path);
// The node at `path` below `root`, or nullptr.
[[nodiscard]] const Tree* Find(const Tree& root, std::string_view path);
// Sets `value` at `path` below `root`, making objects on the way (and replacing non-objects).
void Put(Tree& root, std::string_view path, Tree value);
// A snapshot holding `value`.
[[nodiscard]] DataSnapshot MakeSnapshot(Tree value);

}  // namespace Engine::Services::Detail
