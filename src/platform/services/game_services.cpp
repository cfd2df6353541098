#include "platform/services/game_services.h"

#include <array>
#include <filesystem>
#include <fstream>
#include <random>
#include <system_error>

#include "platform/json/json_text.h"
#include "platform/log/log.h"
#include "platform/runtime/world.h"

namespace Engine::Services {

namespace {

constexpr std::size_t kMaxUserIdLength = 128;

// Not a gameplay choice: the id only has to differ between players, so the device's entropy is used.
std::string MakeId() {
    std::random_device device;
    std::uniform_int_distribution<int> digit(0, 15);
    std::string id = "local-";
    for (int i = 0; i < 16; ++i) id += "0123456789abcdef"[digit(device)];
    return id;
}

bool WriteWhole(const std::string& path, const std::string& text) {
    const std::string temp = path + ".tmp";
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out << text;
        if (!out.flush()) return false;
    }
    std::error_code ec;
    std::filesystem::rename(temp, path, ec);
    return !ec;
}

// Where an unreadable id file is kept, by the rule the save store keeps its unreadable records:
// "<file>.unreadable", or the first free "<file>.unreadable.2", ".3", ... when an earlier copy
// holds another text; a copy that already holds `text` is the answer itself (nothing is copied
// twice). `text` is null when the file could not be read at all.
std::string KeptCopyName(const std::string& file, const std::string* text, bool& alreadyKept) {
    std::error_code ec;
    alreadyKept = false;
    std::string name = file + ".unreadable";
    for (int n = 2; std::filesystem::exists(name, ec); ++n) {
        std::string earlier;
        if (text != nullptr && JsonText::ReadFile(name, earlier).empty() && earlier == *text) {
            alreadyKept = true;
            return name;
        }
        name = file + ".unreadable." + std::to_string(n);
    }
    return name;
}

}  // namespace

bool IsValidUserId(std::string_view id) {
    if (id.empty() || id.size() > kMaxUserIdLength) return false;
    for (const char c : id) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

LocalGameServices::LocalGameServices(std::string idFile, std::string displayName)
    : idFile_(std::move(idFile)), displayName_(std::move(displayName)) {}

std::string LocalGameServices::LoadOrCreateId() {
    std::error_code ec;
    if (std::filesystem::exists(idFile_, ec)) {
        std::string text;
        const std::string fault = JsonText::ReadFile(idFile_, text);
        if (fault.empty()) {
            // A trailing line break is what an editor leaves; anything else is not an id.
            std::string trimmed = text;
            while (!trimmed.empty() && (trimmed.back() == '\n' || trimmed.back() == '\r')) trimmed.pop_back();
            if (IsValidUserId(trimmed)) return trimmed;
        }
        bool alreadyKept = false;
        const std::string kept = KeptCopyName(idFile_, fault.empty() ? &text : nullptr, alreadyKept);
        if (fault.empty()) {
            Debug::LogError(idFile_ + ": not an account id (" + JsonText::Excerpt(text) + "); the text is kept in " + kept +
                            " and a new account is made");
        } else {
            Debug::LogError(idFile_ + ": " + fault + "; it is kept in " + kept + " and a new account is made");
        }
        // The old text first, so a hand-edited id can still be put back; an earlier bad id stays
        // in its own copy.
        if (!alreadyKept) std::filesystem::copy_file(idFile_, kept, ec);
        if (ec) {
            Debug::LogError(idFile_ + ": the unreadable id could not be kept (" + ec.message() + "); the account stays signed out");
            return {};
        }
    }
    const std::string id = MakeId();
    if (!WriteWhole(idFile_, id + "\n")) {
        Debug::LogError(idFile_ + ": the account id could not be written; the account stays signed out");
        return {};
    }
    return id;
}

void LocalGameServices::Authenticate(std::function<void(bool success)> done) {
    userId_ = LoadOrCreateId();
    signedIn_ = !userId_.empty();
    World::Current().Post([done = std::move(done), ok = signedIn_] {
        if (done) done(ok);
    });
}

std::string LocalGameServices::GetServerAuthCode() const {
    if (!signedIn_ || !config_.requestServerAuthCode) return {};
    return "local:" + userId_;
}

void LocalGameServices::SignOut() {
    signedIn_ = false;
    userId_.clear();
}

}  // namespace Engine::Services
