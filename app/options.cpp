/*
 * Turns the command line into an Options value or one line of error text, and holds the help text.
 * ParseOptions walks the arguments once from left to right; the first bad one sets the error and
 * ends the walk, so later arguments go unread. Rules that span several options are checked after
 * the walk, so the order in which those options were given does not matter. A result with an error
 * still carries the options read up to that point, so ok() has to be asked before they are used.
 */
#include "options.h"

#include "platform/services/rest_cloud_database.h"

#include <charconv>
#include <limits>

namespace Brannock::App {

namespace {

// Succeeds only when the whole text is one number within min and max, both included; `out` keeps
// its old value on failure. from_chars skips no blanks and takes no plus sign, so " 5" and "+5"
// are refused, as is a number too large for T.
template <class T>
bool ParseNumber(const std::string& text, T& out, T min, T max) {
    T value{};
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, value);
    // The pointer test catches trailing text: for "12x" from_chars reads 12 without an error but
    // stops at the x, short of `end`.
    if (ec != std::errc() || ptr != end || value < min || value > max) return false;
    out = value;
    return true;
}

}  // namespace

std::string UsageText() {
    // The default size given here repeats the initial width and height in Options, so the two have
    // to be changed together.
    return "Usage: brannock [options]\n"
           "\n"
           "  --headless            run the game without a window or drawing\n"
           "  --offscreen           draw without a display (for screenshots on servers)\n"
           "  --frames N            run N frames, then exit (default: until the window closes)\n"
           "  --scene NAME          start in the scene NAME instead of the title\n"
           "  --list-scenes         print the registered scene names, one a line, and exit\n"
           "  --screenshot FILE     save the last drawn frame as a PNG file\n"
           "  --width W, --height H window size in pixels (default 1280x720)\n"
           "  --fullscreen          start in full screen (F11 toggles)\n"
           "  --mute                no sound\n"
           "  --data-dir DIR        keep saves and the log in DIR\n"
           "                        (default: $XDG_DATA_HOME/brannock or ~/.local/share/brannock)\n"
           "  --content DIR         play with the content pack in DIR instead of the shipped one\n"
           "  --check-content       load and validate the content pack, report, and exit\n"
           "  --cloud-url URL       keep the cloud record in the realtime database at URL (https; http only\n"
           "                        to this machine) instead of the local store; a token, if needed, is read\n"
           "                        from BRANNOCK_CLOUD_TOKEN\n"
           "  --seed N              seed every random choice, for a reproducible run\n"
           "  --autoplay            a bot plays the whole loop from the title, or the stage --scene names\n"
           "                        (fixed 1/60 s frames in every driver)\n"
           "  --stages K            play K stages one after another, then exit\n"
           "  --report FILE         at exit, write what each stage came to as JSON\n"
           "  --record FILE         at exit, save the run's start and every input, for --replay\n"
           "  --replay FILE         play a recorded run back (its seed, scene and stages)\n"
           "  --timing-every N      log the frame times of each N frames (for soak runs)\n"
           "  --version             print the version and exit\n"
           "  --help                print this text and exit\n";
}

ParseResult ParseOptions(const std::vector<std::string>& args) {
    ParseResult r;
    Options& o = r.options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Options that take a value read the next argument.
        const auto value = [&](std::string& out) {
            // An empty argument counts as missing. The next argument is otherwise taken whatever
            // it looks like, so in "--frames -5" the -5 reaches the range check and gets that
            // option's own message.
            if (i + 1 >= args.size() || args[i + 1].empty()) {
                r.error = a + " needs a value";
                return false;
            }
            // Moves the loop's own index onto the value, so the loop's ++i then steps past it. For
            // "--frames 10 --mute" i goes from 0 to 1 here and to 2 for "--mute".
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            o.headless = true;
        } else if (a == "--offscreen") {
            o.offscreen = true;
        } else if (a == "--list-scenes") {
            o.listScenes = true;
        } else if (a == "--check-content") {
            o.checkContent = true;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--stages") {
            // The break leaves the argument loop itself; value() has already set the error.
            if (!value(v)) break;
            // The lower limit is 1 because 0 in the field means that the option was not given; the
            // same holds for --frames and --timing-every.
            if (!ParseNumber(v, o.stages, 1, 1000000)) {
                r.error = "--stages needs a whole number from 1 to 1000000, got '" + v + "'";
                break;
            }
        } else if (a == "--timing-every") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.timingEvery, 1, std::numeric_limits<int>::max())) {
                r.error = "--timing-every needs a positive whole number of frames, got '" + v + "'";
                break;
            }
        } else if (a == "--report") {
            if (!value(o.report)) break;
        } else if (a == "--record") {
            if (!value(o.record)) break;
        } else if (a == "--replay") {
            if (!value(o.replay)) break;
        } else if (a == "--help" || a == "-h") {
            // Only sets a flag and the walk goes on, so a bad argument after --help still ends in
            // an error.
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--frames") {
            if (!value(v)) break;
            if (!ParseNumber(v, o.frames, 1, std::numeric_limits<int>::max())) {
                r.error = "--frames needs a positive whole number, got '" + v + "'";
                break;
            }
        } else if (a == "--width" || a == "--height") {
            if (!value(v)) break;
            // One branch serves both sizes. Writing through the reference is fine because
            // ParseNumber touches it only on success.
            int& target = a == "--width" ? o.width : o.height;
            if (!ParseNumber(v, target, 64, 16384)) {
                r.error = a + " needs a size in pixels from 64 to 16384, got '" + v + "'";
                break;
            }
        } else if (a == "--seed") {
            if (!value(v)) break;
            // Read into a plain number first because the option is an optional: 0 is a valid seed,
            // so only has_value() can tell whether one was given.
            std::uint32_t seed = 0;
            if (!ParseNumber<std::uint32_t>(v, seed, 0u, std::numeric_limits<std::uint32_t>::max())) {
                r.error = "--seed needs a whole number from 0 to 4294967295, got '" + v + "'";
                break;
            }
            o.seed = seed;
        } else if (a == "--scene") {
            if (!value(o.scene)) break;
        } else if (a == "--screenshot") {
            if (!value(o.screenshot)) break;
        } else if (a == "--data-dir") {
            if (!value(o.dataDir)) break;
        } else if (a == "--content") {
            if (!value(o.contentDir)) break;
        } else if (a == "--cloud-url") {
            if (!value(v)) break;
            if (!Engine::Services::IsAcceptedBaseUrl(v) || v.find_first_of("?# ") != std::string::npos) {
                // The address is repeated only up to its first '?', which keeps a query out of the
                // message. Without a '?', find returns npos and substr keeps the whole text.
                r.error = "--cloud-url needs an https:// address (http:// only to this machine), got '" + v.substr(0, v.find('?')) + "'";
                break;
            }
            o.cloudUrl = v;
        } else {
            r.error = "unknown option '" + a + "'";
            break;
        }
    }
    // Each check from here on asks r.ok() first, so an earlier error is never overwritten by a
    // later one.
    if (r.ok() && o.headless && o.offscreen) r.error = "--headless and --offscreen cannot be combined";
    if (r.ok() && o.headless && !o.screenshot.empty()) r.error = "--screenshot needs drawing; use --offscreen instead of --headless";
    // The chain reports one conflict at a time, in this order. Testing stages > 0 is enough to
    // know that --stages was given, since the parser accepts nothing below 1.
    if (r.ok() && !o.replay.empty()) {
        // A record brings its own start; anything that would change it is refused, not ignored.
        if (o.autoplay) r.error = "--replay plays a record back; it cannot be combined with --autoplay";
        else if (!o.record.empty()) r.error = "--replay cannot be combined with --record";
        else if (o.seed.has_value()) r.error = "--replay takes the seed from the record; leave out --seed";
        else if (!o.scene.empty()) r.error = "--replay takes the scene from the record; leave out --scene";
        else if (o.stages > 0) r.error = "--replay takes the stage count from the record; leave out --stages";
    }
    // Both names must be non-empty for the comparison to count; otherwise leaving out both options
    // would look like a clash.
    if (r.ok() && !o.record.empty() && !o.report.empty() && o.record == o.report) r.error = "--record and --report need different files";
    return r;
}

}  // namespace Brannock::App
