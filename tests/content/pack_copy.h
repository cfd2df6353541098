#pragma once
// A copy of the shipped pack's record files in a fresh directory, for tests that load a pack
// changed on purpose.
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include <unistd.h>

namespace Brannock::Testing {

inline std::string ReadText(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Removed again when it goes.
class PackCopy {
public:
    PackCopy() {
        namespace fs = std::filesystem;
        static std::atomic<int> counter{0};
        dir_ = fs::temp_directory_path() / ("brannock-pack-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        fs::create_directories(dir_);
        for (const auto& entry : fs::directory_iterator(BRANNOCK_CONTENT_DIR)) {
            if (entry.is_regular_file() && entry.path().extension() == ".json") fs::copy_file(entry.path(), dir_ / entry.path().filename());
        }
    }
    ~PackCopy() {
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    PackCopy(const PackCopy&) = delete;
    PackCopy& operator=(const PackCopy&) = delete;

    // The stage scenes' layouts too, for the checks that read them.
    void CopyScenes() const {
        std::filesystem::copy(std::filesystem::path(BRANNOCK_CONTENT_DIR) / "scenes", dir_ / "scenes",
                              std::filesystem::copy_options::recursive);
    }

    [[nodiscard]] const std::filesystem::path& dir() const { return dir_; }
    void Write(const std::string& file, const std::string& text) const { std::ofstream(dir_ / file, std::ios::binary) << text; }

private:
    std::filesystem::path dir_;
};

}  // namespace Brannock::Testing
