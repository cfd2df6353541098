/*
 * Log lines funnel into Debug::Write, which drops those below the shared minimum level and hands
 * the rest to the attached sinks in order. The sink list holds borrowed pointers, so a sink has to
 * be detached before it is destroyed; LogCapture ties both steps to its own lifetime. The list and
 * the minimum sit in one static object without a lock, which fits calls from a single thread.
 */
#include "platform/log/log.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace Engine {

namespace {

struct LogState {
    std::vector<ILogSink*> sinks;
    LogLevel minimum = LogLevel::Info;
};

// Built on first use, so a sink attached during static initialisation already finds a constructed
// list.
LogState& State() {
    static LogState state;
    return state;
}

const char* Prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "[info] ";
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
    }
    // Reached only by a value outside the enum, which then prints without a prefix.
    return "";
}

}  // namespace

namespace Debug {

void Write(LogLevel level, std::string_view line) {
    LogState& s = State();
    if (level < s.minimum) return;
    // A sink must not attach or detach sinks from inside its Write, because that changes the
    // vector being walked here.
    for (ILogSink* sink : s.sinks) sink->Write(level, line);
}

void Log(std::string_view line) { Write(LogLevel::Info, line); }
void LogWarning(std::string_view line) { Write(LogLevel::Warning, line); }
void LogError(std::string_view line) { Write(LogLevel::Error, line); }

void AttachSink(ILogSink* sink) {
    auto& sinks = State().sinks;
    // Attaching twice keeps one entry, so no line is delivered twice.
    if (std::find(sinks.begin(), sinks.end(), sink) == sinks.end()) sinks.push_back(sink);
}

void DetachSink(ILogSink* sink) {
    auto& sinks = State().sinks;
    sinks.erase(std::remove(sinks.begin(), sinks.end(), sink), sinks.end());
}

void SetMinimumLevel(LogLevel level) { State().minimum = level; }

}  // namespace Debug

void ConsoleLogSink::Write(LogLevel level, std::string_view line) {
    // A string_view need not end in a null byte, so its length is passed as the precision.
    std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

bool FileLogSink::RotateIfLarger(const std::string& path, std::uintmax_t maxBytes, std::string* error) {
    std::error_code ec;
    // The error_code overload reports a missing file through `ec` instead of throwing.
    const std::uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec || size <= maxBytes) return true;  // no file yet (or not one to measure): nothing to rotate
    std::filesystem::rename(path, path + ".1", ec);
    if (!ec) return true;
    if (error != nullptr) *error = path + " could not be renamed to " + path + ".1: " + ec.message();
    return false;
}

// A failed open leaves a null handle, which turns Write into a no-op.
FileLogSink::FileLogSink(const std::string& path) : file_(std::fopen(path.c_str(), "a")) {}

FileLogSink::~FileLogSink() {
    if (file_ != nullptr) std::fclose(file_);
}

void FileLogSink::Write(LogLevel level, std::string_view line) {
    if (file_ == nullptr) return;
    std::fprintf(file_, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
    std::fflush(file_);
}

LogCapture::LogCapture() { Debug::AttachSink(this); }
LogCapture::~LogCapture() { Debug::DetachSink(this); }

void LogCapture::Write(LogLevel level, std::string_view line) { entries_.push_back({level, std::string(line)}); }

bool LogCapture::Contains(std::string_view line) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.line == line; });
}

bool LogCapture::Contains(LogLevel level, std::string_view line) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.level == level && e.line == line; });
}

bool LogCapture::ContainsFragment(std::string_view fragment) const {
    return std::any_of(entries_.begin(), entries_.end(),
                       [&](const LogEntry& e) { return e.line.find(fragment) != std::string::npos; });
}

int LogCapture::Count(std::string_view line) const {
    return static_cast<int>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) { return e.line == line; }));
}

}  // namespace Engine
