#pragma once
// The cloud realtime database: a tree of JSON values addressed by slash-separated paths
// ("Players/<id>/GamePlay/PlayCount"). Reads report on the main thread in a later frame; writes
// are fire-and-forget. Every path segment must be letters, digits, '-' or '_': a path with any
// other segment is refused (nothing is read or written) so outside text can never steer a path.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace Engine::Services {

// True when `path` is one or more valid segments joined by single slashes.
[[nodiscard]] bool IsValidPath(std::string_view path);

// A read value: a JSON document (null when nothing is stored there).
class DataSnapshot {
public:
    // Parses `json`; nullopt when it is not JSON.
    [[nodiscard]] static std::optional<DataSnapshot> FromJson(std::string_view json);
    // Something is stored at the read path.
    [[nodiscard]] bool Exists() const;
    // A value is stored at `child` ("GamePlay/PlayCount") below the read path.
    [[nodiscard]] bool HasChild(std::string_view child) const;
    // The number at `child`; nullopt when absent or not a number.
    [[nodiscard]] std::optional<double> Number(std::string_view child) const;
    // The text at `child`; nullopt when absent or not a string.
    [[nodiscard]] std::optional<std::string> String(std::string_view child) const;
    // The whole value as compact JSON.
    [[nodiscard]] std::string Json() const;

    // The backends' parsed value (opaque outside the seam).
    struct Impl;
    explicit DataSnapshot(std::shared_ptr<const Impl> impl) : impl_(std::move(impl)) {}

private:
    std::shared_ptr<const Impl> impl_;
};

enum class ReadStatus { Succeeded, Failed, Cancelled };

struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    std::string error;                     // why it failed
    std::optional<DataSnapshot> snapshot;  // set when it succeeded
};

class ICloudDatabase {
public:
    virtual ~ICloudDatabase() = default;
    // Reads the value at `path`; `done` gets Failed at once (next frame) for a refused path.
    virtual void Read(std::string path, std::function<void(ReadResult)> done) = 0;
    // Replaces the value at `path` with a JSON document; false when refused (bad path or text).
    virtual bool SetJson(std::string path, std::string json) = 0;
    // Sets one field; false when refused.
    virtual bool SetInt(std::string path, std::int32_t value) = 0;
    virtual bool SetString(std::string path, std::string value) = 0;
};

// The default: the whole tree in one JSON file beside the saves, rewritten atomically on every
// write. A file that cannot be read is an error naming it; it is left as it is, reads fail and
// writes are refused, so a damaged tally is never overwritten.
class LocalCloudDatabase final : public ICloudDatabase {
public:
    explicit LocalCloudDatabase(std::string file);
    ~LocalCloudDatabase() override;
    void Read(std::string path, std::function<void(ReadResult)> done) override;
    bool SetJson(std::string path, std::string json) override;
    bool SetInt(std::string path, std::int32_t value) override;
    bool SetString(std::string path, std::string value) override;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace Engine::Services
