#pragma once
// Where the shipped content pack is found.
#include <filesystem>

namespace Brannock::App {

// An installed game keeps its pack in <prefix>/share/brannock/content beside <prefix>/bin;
// a build run from its tree uses the source tree's content/ folder.
[[nodiscard]] std::filesystem::path ShippedContentDirectory();

}  // namespace Brannock::App
