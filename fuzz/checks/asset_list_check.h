#pragma once
// What the asset list fuzzer checks for one input: the engine's own JSON readers of content (the
// sprite lists of the screens, the audio content, animator controllers). Like the pack's inputs, the
// first line names the reader ("ui/sprites.json", "audio/audio.json" or "animator"), the rest is the
// text. A controller that loads is also played for a while on an object with every trigger pulled,
// since its figures (lengths, exit times, speeds) drive per-frame arithmetic.
#include <string>
#include <string_view>
#include <vector>

namespace Brannock::Fuzz {

struct AssetListReport {
    bool used = false;  // the first line named a reader
    std::vector<std::string> faults;
    std::string violation;  // the first broken property, empty when all hold
};

[[nodiscard]] AssetListReport CheckAssetListInput(std::string_view input);

}  // namespace Brannock::Fuzz
