#include "app/GameApp.h"

#include "app/AssetPaths.h"
#include "app/FocusPause.h"
#include "app/WindowPlatform.h"
#include "app/demo/RenderDemo.h"
#include "app/demo/UiDemo.h"
#include "core/config/LoadConfiguration.h"
#include "devtools/LevelTally.h"
#include "devtools/Monkey.h"
#include "devtools/NonFiniteWatch.h"
#include "scene/GameScene.h"
#include "scene/LevelFiles.h"

#include <iostream>

#include "engine/core/Application.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/InputTimeline.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PrefsCommand.h"
#include "engine/runtime/Runtime.h"
#include "engine/runtime/SceneManager.h"
#include "engine/services/AdNetwork.h"
#include "engine/services/AnalyticsJournal.h"

namespace glidepath {
namespace {

// A headless run with a script but no limit ends this long after the script's last event.
constexpr double kScriptTailSeconds = 1.0;

void setUpApplication(const CommandLine& cl) {
    engine::Application::setDataDir(cl.dataDir ? *cl.dataDir : engine::Application::defaultDataDir());
    if (cl.development) engine::Application::setDevelopmentBuild(true);
    engine::Application::setHeadless(cl.headless);
}

// The installed share folder when there is one, else the source tree the build came from.
const std::filesystem::path& assetsDir() {
    static const std::filesystem::path dir = findAssetsDir(executablePath(), GLIDEPATH_ASSETS_DIR);
    return dir;
}

std::filesystem::path levelsDir(const CommandLine& cl) { return cl.levelsDir.value_or(assetsDir() / "levels"); }

// Everything authored is read and checked before the first frame, so bad data stops start-up
// with its file and field instead of failing in the middle of a run.
void loadGameData(const CommandLine& cl) {
    const std::filesystem::path& assets = assetsDir();
    LoadConfiguration(cl.configFile.value_or(assets / "config" / "game_config.json"),
                      cl.settingsFile.value_or(assets / "config" / "game_settings.json"));
    validateLevels(levelsDir(cl));
    const std::filesystem::path services = cl.servicesFile.value_or(assets / "config" / "services.json");
    engine::AdNetwork::instance().configure(engine::AdNetworkSettings::load(services));
    std::string token = engine::AnalyticsCollector::tokenFromEnvironment();
    if (token.find_first_of("\r\n") != std::string::npos)
        throw UsageError(std::string(engine::AnalyticsCollector::kTokenVariable) + " must be one line");
    // Opening the journal here also cuts off a line a killed run left torn.
    engine::AnalyticsJournal::instance().configure(engine::AnalyticsSettings::load(services),
                                                   std::move(token));
}

// Development builds check every scene's transforms and bodies for NaN and infinity each step.
engine::SceneManager::Builder watched(std::function<void(engine::Scene&)> i_Build,
                                      std::shared_ptr<NonFiniteWatch::Findings> i_Findings) {
    return [build = std::move(i_Build), i_Findings](engine::Scene& s) {
        if (engine::Application::isDevelopmentBuild()) s.addService<NonFiniteWatch>(s, i_Findings);
        build(s);
    };
}

// Returns the scene the run starts in.
std::string registerScenes(const CommandLine& cl, const std::shared_ptr<NonFiniteWatch::Findings>& findings) {
    if (cl.demo == "render") {
        engine::SceneManager::registerScene("RenderDemo",
                                            watched([](engine::Scene& s) { buildRenderDemo(s); }, findings));
        return "RenderDemo";
    }
    if (cl.demo == "ui") {
        engine::SceneManager::registerScene("UiDemo",
                                            watched([](engine::Scene& s) { buildUiDemo(s); }, findings));
        return "UiDemo";
    }
    std::filesystem::path levels = levelsDir(cl);
    engine::SceneManager::registerScene("Loading",
                                        watched([](engine::Scene& s) { buildLoadingScene(s); }, findings));
    GameSceneOptions options;
    options.autopilot = cl.autopilot;
    options.monkey = cl.monkey;
    engine::SceneManager::registerScene("Game", watched(
                                                    [levels, options](engine::Scene& s) {
                                                        buildGameScene(s, levels, options);
                                                        s.createObject("FocusPause").addComponent<FocusPause>();
                                                    },
                                                    findings));
    return "Loading";
}

// The random player's tally: its gestures and the URLs it kept closed.
void addMonkeySummary(nlohmann::json& io_Summary) {
    engine::Scene* scene = engine::SceneManager::activeScene();
    const Monkey* monkey = scene ? scene->findObjectOfType<Monkey>() : nullptr;
    if (!monkey) return;
    const Monkey::Counts& done = monkey->Done();
    io_Summary["monkey"] = {{"taps", done.taps},
                            {"buttonTaps", done.buttonTaps},
                            {"drags", done.drags},
                            {"keys", done.keys},
                            {"urlsHeld", monkey->UrlsHeld()}};
}

int checkLevels(const CommandLine& cl) {
    std::filesystem::path dir = cl.verbArgs.empty() ? levelsDir(cl) : std::filesystem::path(cl.verbArgs[0]);
    validateLevels(dir);
    std::cout << dir.string() << ": " << listLevelFiles(dir).size() << " levels, all valid\n";
    return 0;
}

engine::RuntimeOptions runtimeOptions(const CommandLine& cl) {
    engine::RuntimeOptions options;
    options.deterministic = cl.headless;
    options.frames = cl.frames;
    options.seconds = cl.seconds;
    options.seed = cl.seed.value_or(1);
    options.record = cl.recordFile;
    options.screenshot = cl.screenshot;
    if (cl.inputFile) options.input = engine::InputTimeline::load(*cl.inputFile);
    if (cl.replayFile) {
        options.input = engine::InputTimeline::load(*cl.replayFile);
        options.replay = true;
        // The recorded run's seed, unless the command line asks for another.
        if (!cl.seed && options.input->seed()) options.seed = *options.input->seed();
    }
    // A recording with its frames ends where it ended; a script a little after its last event.
    bool runsItsFrames = options.replay && options.input->hasFrames();
    if (cl.headless && !options.frames && !options.seconds && !runsItsFrames && !cl.stopAfterLevels) {
        if (!options.input)
            throw UsageError("--headless needs --frames N, --seconds S, --stop-after-levels K or an --input script "
                             "to know when to stop");
        double last = options.input->events().empty() ? 0.0 : options.input->events().back().t;
        options.seconds = last + kScriptTailSeconds;
    }
    return options;
}

// Headless runs draw nothing, unless a screenshot is asked for: then they draw offscreen.
std::unique_ptr<engine::Platform> makePlatform(const CommandLine& cl) {
    if (cl.headless && !cl.screenshot) return nullptr;
    engine::WindowOptions window;
    window.width = cl.width;
    window.height = cl.height;
    window.fullscreen = cl.fullscreen;
    window.offscreen = cl.headless;
    return std::make_unique<WindowPlatform>(window);
}

int play(const CommandLine& cl) {
    engine::RuntimeOptions options = runtimeOptions(cl);
    const std::filesystem::path& data = engine::Application::dataDir();
    std::error_code ec;
    std::filesystem::create_directories(data, ec);
    engine::Log::setFile((data / "glidepath.log").string());
    engine::PlayerPrefs::open(data / "prefs.sqlite");
    auto findings = std::make_shared<NonFiniteWatch::Findings>();
    std::string firstScene = registerScenes(cl, findings);

    engine::Runtime runtime(std::move(options), makePlatform(cl));
    LevelTally tally(cl.stopAfterLevels);
    runtime.setSummaryHook([&tally, findings](nlohmann::json& summary) {
        addGameSummary(summary);
        summary["levelsCompleted"] = tally.levelsCompleted();
        summary["levelsFailed"] = tally.levelsFailed();
        // Checked in development builds only; null where nothing was watched.
        summary["nonFinite"] = engine::Application::isDevelopmentBuild()
                                   ? nlohmann::json(findings->objects.size())
                                   : nlohmann::json();
        addMonkeySummary(summary);
    });
    // The demo answers its keys straight from the input layer; the game reads Input itself.
    std::uint64_t demoKeys = 0;
    if (cl.demo == "render")
        demoKeys = engine::Input::onKeyPressed().subscribe([](const std::string& key) {
            if (engine::Scene* scene = engine::SceneManager::activeScene()) renderDemoKey(*scene, key);
        });
    int status = runtime.run(firstScene);
    engine::Input::onKeyPressed().unsubscribe(demoKeys);
    engine::PlayerPrefs::close();
    if (cl.headless) std::cout << runtime.summary().dump() << std::endl;
    return status;
}

} // namespace

int runGameApp(const CommandLine& cl) {
    switch (cl.verb) {
    case CommandLine::Verb::Help: std::cout << helpText(); return 0;
    case CommandLine::Verb::Version:
        std::cout << engine::Application::productName() << " " << engine::Application::version() << "\n";
        return 0;
    case CommandLine::Verb::Prefs:
        setUpApplication(cl);
        return engine::runPrefsCommand(cl.verbArgs, engine::Application::dataDir(), std::cout, std::cerr);
    case CommandLine::Verb::LevelsCheck: return checkLevels(cl);
    case CommandLine::Verb::Play: break;
    }
    setUpApplication(cl);
    loadGameData(cl);
    return play(cl);
}

} // namespace glidepath
