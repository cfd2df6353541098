#pragma once
// What the picture tests share: the size they draw at, where they save, and a scratch data
// directory for the scenes that sign in (so a test never reads or writes a real player's saves).
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/store/data_directory.h"

namespace Brannock::Testing {

inline constexpr int kWidth = 1280;
inline constexpr int kHeight = 720;

// Where picture `name` is saved: screenshots/ in the build tree (made when missing).
inline std::filesystem::path ShotPath(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::current_path() / "screenshots";
    std::filesystem::create_directories(dir);
    return dir / (name + ".png");
}

// Points the game's data directory at a fresh folder named after `tag` and this process, for as
// long as it lives; then points it back and removes the folder.
class ScratchDataDirectory {
public:
    explicit ScratchDataDirectory(const std::string& tag)
        : dir_(std::filesystem::temp_directory_path() / (tag + "-" + std::to_string(::getpid()))) {
        std::filesystem::create_directories(dir_);
        Engine::DataDirectory::SetOverride(dir_.string());
    }
    ~ScratchDataDirectory() {
        Engine::DataDirectory::SetOverride("");
        std::filesystem::remove_all(dir_);
    }
    ScratchDataDirectory(const ScratchDataDirectory&) = delete;
    ScratchDataDirectory& operator=(const ScratchDataDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return dir_; }

private:
    std::filesystem::path dir_;
};

}  // namespace Brannock::Testing
