#pragma once
// The command line of the brannock executable.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Brannock::App {

struct Options {
    bool headless = false;       // no window and no drawing at all
    bool offscreen = false;      // draw without a display (for screenshots)
    int frames = 0;              // 0: run until closed
    std::string scene;           // start in this scene instead of the title
    std::string screenshot;      // save the last frame here (PNG)
    std::string dataDir;         // overrides the data directory
    std::string contentDir;      // another content pack
    std::string cloudUrl;        // the cloud record over REST at this base address; empty: the local store
    std::optional<std::uint32_t> seed;
    bool listScenes = false;
    bool checkContent = false;
    bool mute = false;
    bool fullscreen = false;
    int width = 1280;
    int height = 720;
    // The bot plays (see app/autoplay); the report, stage count, record and replay go with it.
    bool autoplay = false;
    std::string report;          // write the stages' report here at exit (JSON)
    int stages = 0;              // 0: no limit; else exit after this many stages
    std::string record;          // save the run's start and inputs here at exit
    std::string replay;          // play this record back
    int timingEvery = 0;         // 0: never; else a log line of frame times every this many frames
    bool help = false;
    bool version = false;
};

struct ParseResult {
    Options options;
    std::string error;  // one line; empty when the command line is good
    [[nodiscard]] bool ok() const { return error.empty(); }
};

// Reads the arguments after the program name.
[[nodiscard]] ParseResult ParseOptions(const std::vector<std::string>& args);

// The --help text.
[[nodiscard]] std::string UsageText();

}  // namespace Brannock::App
