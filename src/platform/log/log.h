#pragma once
// The game's log: three levels, written to every attached sink. Log lines are the game's own
// texts (mostly Korean), passed through byte-exact as UTF-8.
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

enum class LogLevel : std::uint8_t { Info = 0, Warning = 1, Error = 2 };

// A destination for log lines. Sinks are called on the main thread, in attach order.
class ILogSink {
public:
    virtual ~ILogSink() = default;
    virtual void Write(LogLevel level, std::string_view line) = 0;
};

namespace Debug {
// Writes an information line.
void Log(std::string_view line);
// Writes a warning line.
void LogWarning(std::string_view line);
// Writes an error line.
void LogError(std::string_view line);
// Writes a line at the given level.
void Write(LogLevel level, std::string_view line);

// Attaches a sink; it receives every later line until detached. The sink must outlive its attachment.
void AttachSink(ILogSink* sink);
// Detaches a sink attached earlier; unknown sinks are ignored.
void DetachSink(ILogSink* sink);
// Lines below this level are dropped before reaching any sink (the console default is Info).
void SetMinimumLevel(LogLevel level);
}  // namespace Debug

// Writes every line to stderr with a level prefix.
class ConsoleLogSink final : public ILogSink {
public:
    void Write(LogLevel level, std::string_view line) override;
};

// Appends every line to a file, flushed per line so a crash keeps the tail.
class FileLogSink final : public ILogSink {
public:
    // Called before the file is opened for a run: a file already larger than `maxBytes` is renamed
    // "<path>.1" (replacing the one there), so the log stays bounded across runs while the lines
    // of the runs before are still at hand; false (with `error` set) when the rename failed.
    static bool RotateIfLarger(const std::string& path, std::uintmax_t maxBytes, std::string* error = nullptr);

    // Opens (creating or appending to) the file; IsOpen() tells whether that worked.
    explicit FileLogSink(const std::string& path);
    ~FileLogSink() override;
    FileLogSink(const FileLogSink&) = delete;
    FileLogSink& operator=(const FileLogSink&) = delete;
    [[nodiscard]] bool IsOpen() const { return file_ != nullptr; }
    void Write(LogLevel level, std::string_view line) override;

private:
    std::FILE* file_ = nullptr;
};

struct LogEntry {
    LogLevel level;
    std::string line;
};

// Collects lines while it lives, so tests can assert the exact log lines of a behaviour.
class LogCapture final : public ILogSink {
public:
    LogCapture();
    ~LogCapture() override;
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    void Write(LogLevel level, std::string_view line) override;
    [[nodiscard]] const std::vector<LogEntry>& Entries() const { return entries_; }
    // True when some captured line equals `line` exactly (at any level, or at `level`).
    [[nodiscard]] bool Contains(std::string_view line) const;
    [[nodiscard]] bool Contains(LogLevel level, std::string_view line) const;
    // True when some captured line contains `fragment`.
    [[nodiscard]] bool ContainsFragment(std::string_view fragment) const;
    [[nodiscard]] int Count(std::string_view line) const;
    void Clear() { entries_.clear(); }

private:
    std::vector<LogEntry> entries_;
};

}  // namespace Engine
