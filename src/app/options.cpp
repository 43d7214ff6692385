/*
 * Turns the game's argument list into an Options record in one pass from left to right. Each
 * option either sets a flag or takes the next argument as its value, and the first bad one stops
 * the pass with a message. Only the form of the values is checked here; whether files, folders or
 * scenes exist is left to the code that uses them.
 */
#include "app/options.h"

#include <cstdlib>
#include <string_view>

namespace vindrel {

namespace {
// Accepts whole numbers from 0 to 1000000000 and leaves `out` alone on failure. Text too large for
// a long comes back from strtol as the largest long, which the upper limit also rejects. Since
// negatives fail, the -1 default of Options::frames cannot be typed in.
bool ParseInt(std::string_view text, int& out) {
    if (text.empty()) return false;
    char* end = nullptr;
    // strtol needs a terminated string, which a view into part of "540x960" is not.
    std::string s(text);
    long v = std::strtol(s.c_str(), &end, 10);
    if (*end != '\0' || v < 0 || v > 1000000000) return false;
    out = int(v);
    return true;
}
}  // namespace

// The text ends in a line break, so callers print it without adding one.
const char* UsageText() {
    return "usage: vindrel [options]            play the game (desktop window)\n"
           "       vindrel prefs ...                read and change saved values (vindrel prefs --help)\n"
           "       vindrel validate-stages          check every stage's answer and wrong strokes\n"
           "       vindrel list-stages              list the stages in play order, with captions\n"
           "       vindrel notifications ...        the reminders kept for a later start (list, channels)\n"
           "options:\n"
           "  --headless          no window: render offscreen (tests, CI, support)\n"
           "  --size WxH          window or offscreen size in pixels (default 540x960)\n"
           "  --data-dir DIR      folder of the saved store (default $XDG_DATA_HOME/vindrel)\n"
           "  --log FILE          also append log lines to FILE\n"
           "  --replay FILE       play input events from a JSON Lines file\n"
           "  --out-dir DIR       where the replay's screenshots and dumps go (default: its folder)\n"
           "  --frames N          stop after N frames\n"
           "  --fixed-dt S        headless frame time in seconds (default 1/60)\n"
           "  --screenshot FILE   write a PNG of the last frame\n"
           "  --dump-state FILE   write the game state as JSON at the end\n"
           "  --dump-scene FILE   write every scene object as JSON at the end\n"
           "  --scene NAME        start in this scene\n"
           "  --ads MODE          instant | demo | fail:57|58|59 (default demo, instant when headless)\n"
           "  --sdk=none          no publisher SDK: the game then stops after the next button\n"
           "  --sdk-thread        headless: the SDK stand-in answers on its own worker thread, as on\n"
           "                      the desktop, instead of in step with the frames (runs then vary)\n"
           "  --remote-config FILE  the publisher's remote values instead of the shipped ones\n"
           "  --from-notification ID  start as a tap on the kept reminder ID would (see notifications list)\n"
           "  --network STATE     online | offline: the network as the game sees it (default online\n"
           "                      when headless; the desktop looks at its network interfaces)\n"
           "  --help              this text\n";
}

// Fields are written as the options are met, so after a false return `o` may be partly filled and
// should not be used. When an option is repeated, the last one wins.
bool ParseOptions(int argc, char** argv, Options& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Takes the next argument whatever it looks like and moves the loop past it: `--log
        // --headless` logs to a file named "--headless" and does not turn headless on.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = std::string(arg) + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--sdk=none") {
            o.sdkNone = true;
        } else if (arg == "--sdk-thread") {
            o.sdkThread = true;
        } else if (arg == "--size") {
            if (!value(v)) return false;
            size_t x = v.find('x');
            // Splits at the first x: "540x960" gives 540 and 960, while "540x960x2" fails because
            // "960x2" is no number. The missing x must be tested first, since the substrings
            // depend on its position.
            if (x == std::string::npos || !ParseInt(std::string_view(v).substr(0, x), o.width) ||
                !ParseInt(std::string_view(v).substr(x + 1), o.height) || o.width < 16 || o.height < 16 ||
                o.width > 8192 || o.height > 8192) {
                error = "--size wants WxH, e.g. 540x960";
                return false;
            }
        } else if (arg == "--from-notification") {
            if (!value(v)) return false;
            // Zero is a valid number for ParseInt but means "not started from a reminder" in
            // Options, so it is refused here.
            if (!ParseInt(v, o.fromNotification) || o.fromNotification == 0) {
                error = "--from-notification wants a reminder id (a whole number from 1 on)";
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(v)) return false;
            if (!ParseInt(v, o.frames)) {
                error = "--frames wants a whole number";
                return false;
            }
        } else if (arg == "--fixed-dt") {
            if (!value(v)) return false;
            char* end = nullptr;
            o.fixedDt = std::strtod(v.c_str(), &end);
            // Below a millisecond a second of play takes thousands of frames; above 1 s it is no frame rate.
            if (*end != '\0' || !(o.fixedDt >= 0.001 && o.fixedDt <= 1)) {
                error = "--fixed-dt wants seconds from 0.001 to 1";
                return false;
            }
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir)) return false;
            if (o.dataDir.empty()) {
                // Not the default folder: that would be the player's own saved progress.
                error = "--data-dir wants a folder name (leave the option out for the default folder)";
                return false;
            }
        } else if (arg == "--out-dir") {
            if (!value(o.outDir)) return false;
            // Empty stands for the replay's own folder in Options, so an empty value typed by the
            // user is refused rather than taken as that default.
            if (o.outDir.empty()) {
                error = "--out-dir wants a folder name";
                return false;
            }
        } else if (arg == "--log") {
            // An empty file or scene name is accepted from here on and has the same effect as
            // leaving the option out, because empty is also the default of these fields.
            if (!value(o.logFile)) return false;
        } else if (arg == "--replay") {
            if (!value(o.replayFile)) return false;
        } else if (arg == "--screenshot") {
            if (!value(o.screenshot)) return false;
        } else if (arg == "--dump-state") {
            if (!value(o.dumpState)) return false;
        } else if (arg == "--dump-scene") {
            if (!value(o.dumpScene)) return false;
        } else if (arg == "--scene") {
            if (!value(o.scene)) return false;
        } else if (arg == "--remote-config") {
            if (!value(o.remoteConfig)) return false;
        } else if (arg == "--ads") {
            // The mode is not checked here, in this form or in the `--ads=MODE` form below.
            if (!value(o.ads)) return false;
        } else if (arg == "--network") {
            if (!value(o.network)) return false;
            // An unknown state is refused here, so the field holds "online", "offline" or its
            // empty default.
            if (o.network != "online" && o.network != "offline") {
                error = "--network wants online or offline";
                return false;
            }
        } else if (arg.rfind("--ads=", 0) == 0) {
            // Skips the six characters of "--ads=", so `--ads=fail:57` stores "fail:57". Of the
            // options that take a value, this is the one that can also be joined with an equals
            // sign.
            o.ads = std::string(arg.substr(6));
        } else {
            // Stray words end here as well, including a subcommand name that is not the first
            // argument.
            error = "unknown option " + std::string(arg);
            return false;
        }
    }
    return true;
}

}  // namespace vindrel
