/*
 * Turns the argument words into one CommandLine or throws UsageError. The first word picks the
 * route: prefs and levels collect their own words and return early, while anything else goes
 * through the option loop and then the checks for options that exclude each other. Optional fields
 * stay empty when their option is absent, which lets later code tell a default from a choice:
 * runtimeOptions takes a recording's seed only when no --seed was given.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>

namespace glidepath {
namespace {

// The whole text must be the number. from_chars skips no spaces and takes no plus sign, reports
// empty or overflowing text through ec, and stops at the first stray character, so "12ab" leaves
// ptr short of end and is refused. An unsigned T refuses a minus sign too, so --seed -1 is an
// error, not a huge seed.
template <class T> T parseNumber(const std::string& option, const std::string& text) {
    T value{};
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    if (ec != std::errc() || ptr != end) throw UsageError(option + " expects a number, got \"" + text + "\"");
    return value;
}

void parseSize(const std::string& text, CommandLine& cl) {
    auto x = text.find('x');
    if (x == std::string::npos) throw UsageError("--size expects WxH, such as 540x960, got \"" + text + "\"");
    // Splits at the first x: "540x960" gives 540 and 960. In "540x960x2" the second part is
    // "960x2", which parseNumber refuses, as it does the empty part of "x960".
    cl.width = parseNumber<int>("--size", text.substr(0, x));
    cl.height = parseNumber<int>("--size", text.substr(x + 1));
    // Both limits are inclusive and hold for each side separately.
    if (cl.width < 64 || cl.height < 64 || cl.width > 8192 || cl.height > 8192)
        throw UsageError("--size must be between 64x64 and 8192x8192");
}

} // namespace

// A selection of the options only; a new one belongs in helpText as well, which promises the full
// list.
const char* usageLine() {
    return "usage: glidepath [--headless] [--frames N | --seconds S] [--seed N] [--data-dir DIR] [--input FILE] "
           "[--autopilot | --monkey] [--stop-after-levels K] [--development] ...   (glidepath --help lists everything)";
}

// Plain text that nothing ties to the parser: the defaults quoted here live in CommandLine's
// initialisers (540x960) and in runtimeOptions (seed 1), so a change there has to be repeated
// here.
const char* helpText() {
    return R"(Glidepath: a casual 3D flying game.

usage:
  glidepath [options]                 play
  glidepath prefs list                list stored values: key<TAB>type<TAB>value
  glidepath prefs get KEY             print one value (exit 1 when absent)
  glidepath prefs set KEY VALUE [--type int|float|string]
  glidepath prefs delete KEY
  glidepath prefs clear
  glidepath levels check [DIR]        validate the level files (default: the shipped levels)
  glidepath --help | --version

options:
  --data-dir DIR        where progress is stored (default $XDG_DATA_HOME/glidepath,
                        else ~/.local/share/glidepath)
  --levels DIR          level files to play (default: the shipped assets/levels)
  --config FILE         game configuration overriding the shipped assets/config/game_config.json
  --settings FILE       service settings overriding the shipped assets/config/game_settings.json
  --services FILE       the local service stand-ins (ad network, analytics) instead of the shipped
                        assets/config/services.json
  --seed N              seed of the random source (default 1)
  --development         development build: debug shortcuts F1-F7 and developer tools
  --headless            no window, no sound device; deterministic fixed-length frames;
                        prints a JSON summary as the last line on stdout
  --frames N            stop after N frames
  --seconds S           stop after S seconds of simulated time
  --stop-after-levels K end the run once K levels have ended (completed, or failed
                        with no continue); the summary counts levelsCompleted and levelsFailed
  --autopilot           let the autopilot play: it taps, drags the lever and steers like a
                        player, refuels, lands and taps through the result screens
  --monkey              let a random player loose: seeded by --seed, it taps, drags, opens
                        screens and presses the development keys at a person's pace
  --input FILE          scripted pointer and key events:
                        {"events": [{"t": 1.5, "type": "down", "x": 270, "y": 800}, ...,
                                    {"t": 3.0, "type": "key", "key": "F1"}]}
  --record FILE         write this run's pointer and key events to FILE (the --input format),
                        with the seed, each event's frame and every frame's length
  --replay FILE         run a recording made with --record frame for frame: the same seed,
                        frame lengths and events on the same frames, so it ends as the
                        recorded run did (a script without frame lengths plays like --input)
  --screenshot FILE.png write the last frame as a PNG (with --headless it renders offscreen)
  --size WxH            window size in pixels (default 540x960); the game's 540x960 frame is
                        scaled to fit it, with bars on the spare sides
  --fullscreen          fill the screen (F11 switches at any time)
  --demo NAME           show an engine demo scene instead of the game (render, ui)

exit status: 0 done, 1 runtime failure, 2 bad arguments or bad data
)";
}

CommandLine parseCommandLine(const std::vector<std::string>& args) {
    CommandLine cl;
    std::size_t i = 0;
    // Takes the next word and moves the shared index onto it, so the running loop steps past it:
    // with "--seed 7" at 0 and 1, i becomes 1 here and the loop goes on at 2. The word is taken
    // whatever it looks like, so "--data-dir --headless" stores a folder named --headless.
    auto value = [&](const std::string& option) -> std::string {
        if (i + 1 >= args.size()) throw UsageError(option + " needs a value");
        return args[++i];
    };

    // Only the very first word can be a verb; "--headless prefs" ends as an unknown option.
    if (!args.empty() && args[0] == "prefs") {
        cl.verb = CommandLine::Verb::Prefs;
        // The prefs verb parses its own words; only --data-dir is shared.
        for (i = 1; i < args.size(); ++i) {
            // Recognised at any position, so the words --data-dir and its folder never reach
            // verbArgs; the others keep their order.
            if (args[i] == "--data-dir")
                cl.dataDir = value("--data-dir");
            else
                cl.verbArgs.push_back(args[i]);
        }
        return cl;
    }
    if (!args.empty() && args[0] == "levels") {
        // The size test comes first because a bare "levels" has no args[1] to read.
        if (args.size() < 2 || args[1] != "check") throw UsageError("expected \"levels check [DIR]\"");
        cl.verb = CommandLine::Verb::LevelsCheck;
        // No options are recognised here: a word such as --levels counts as the folder.
        for (i = 2; i < args.size(); ++i) cl.verbArgs.push_back(args[i]);
        if (cl.verbArgs.size() > 1) throw UsageError("levels check takes at most one folder");
        return cl;
    }

    for (i = 0; i < args.size(); ++i) {
        // Bound to the option's own word, so it still names the option in messages after value has
        // moved i on.
        const std::string& a = args[i];
        // Help and version don't end the loop: a later bad word still throws, and of the two the
        // last one given wins. A repeated value option likewise keeps its last value.
        if (a == "--help" || a == "-h") cl.verb = CommandLine::Verb::Help;
        else if (a == "--version") cl.verb = CommandLine::Verb::Version;
        else if (a == "--data-dir") cl.dataDir = value(a);
        else if (a == "--levels") cl.levelsDir = value(a);
        else if (a == "--config") cl.configFile = value(a);
        else if (a == "--settings") cl.settingsFile = value(a);
        else if (a == "--services") cl.servicesFile = value(a);
        else if (a == "--seed") cl.seed = parseNumber<std::uint32_t>(a, value(a));
        else if (a == "--development") cl.development = true;
        else if (a == "--headless") cl.headless = true;
        else if (a == "--frames") cl.frames = parseNumber<std::uint64_t>(a, value(a));
        else if (a == "--seconds") {
            cl.seconds = parseNumber<double>(a, value(a));
            // from_chars reads "inf" and "nan" as valid doubles, and nan would pass the < 0 test,
            // so finiteness is checked separately. Zero is allowed.
            if (!std::isfinite(*cl.seconds) || *cl.seconds < 0) throw UsageError("--seconds must be 0 or more");
        }
        else if (a == "--stop-after-levels") {
            // Parsed as a signed int so that -1 gets the range message below rather than the one
            // about expecting a number.
            int levels = parseNumber<int>(a, value(a));
            if (levels < 1) throw UsageError("--stop-after-levels must be 1 or more");
            cl.stopAfterLevels = levels;
        }
        else if (a == "--autopilot") cl.autopilot = true;
        else if (a == "--monkey") cl.monkey = true;
        else if (a == "--input") cl.inputFile = value(a);
        else if (a == "--record") cl.recordFile = value(a);
        else if (a == "--replay") cl.replayFile = value(a);
        else if (a == "--screenshot") cl.screenshot = value(a);
        else if (a == "--size") parseSize(value(a), cl);
        else if (a == "--fullscreen") cl.fullscreen = true;
        else if (a == "--demo") cl.demo = value(a);
        else throw UsageError("unknown option \"" + a + "\"");
    }
    // These checks wait until the loop is done, so the order of the options doesn't matter. They
    // test whether an option was given, not its value: --frames 0 with --seconds 0 still clashes.
    if (cl.frames && cl.seconds) throw UsageError("--frames and --seconds cannot be used together");
    if (cl.inputFile && cl.replayFile) throw UsageError("--input and --replay cannot be used together");
    if (cl.autopilot && (cl.inputFile || cl.replayFile))
        throw UsageError("--autopilot plays by itself: it cannot be used with --input or --replay");
    // Autopilot, monkey, script and recording each drive the input, so at most one may be set; the
    // pairs not named here are covered by the two checks above.
    if (cl.monkey && (cl.autopilot || cl.inputFile || cl.replayFile))
        throw UsageError("--monkey plays by itself: it cannot be used with --autopilot, --input or --replay");
    // registerScenes compares only with these two names, so any other would start the game itself
    // without a word.
    if (cl.demo && *cl.demo != "render" && *cl.demo != "ui")
        throw UsageError("unknown demo \"" + *cl.demo + "\" (expected render or ui)");
    return cl;
}

} // namespace glidepath
