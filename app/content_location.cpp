/*
 * Finds the content directory from the running executable's own path, read through /proc, and
 * falls back to the compiled-in directory when no installed folder is found.
 */
#include "content_location.h"

#include <system_error>

namespace Brannock::App {

std::filesystem::path ShippedContentDirectory() {
    std::error_code ec;
    const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        const std::filesystem::path installed = exe.parent_path().parent_path() / "share" / "brannock" / "content";
        if (std::filesystem::is_directory(installed, ec)) return installed;
    }
    return BRANNOCK_CONTENT_DIR;
}

}  // namespace Brannock::App
