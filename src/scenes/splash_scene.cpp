// Building the splash scene and reading the clip list it hands the sound manager.
#include "scenes/splash_scene.h"

#include <set>

#include "frontend/generic_popup.h"
#include "frontend/loading.h"
#include "frontend/splash_screen.h"
#include "platform/audio/audio.h"
#include "platform/json/json.h"
#include "platform/resources/resources.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"
#include "scenes/main_menu_scene.h"
#include "scenes/panels/menu_panels.h"
#include "scenes/scene_widgets.h"
#include "sdk_common/tark_all_plugins_donot_destroy.h"
#include "sdk_common/tark_logs_manager.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

// Reads and checks the clip list, then builds the splash scene around it. LoadClipsContent fetches
// the packaged text and passes it to ParseClipsContent, which either returns a complete
// ClipsContent or throws a ContentError naming the file and entry. BuildSoundManager registers
// those clips, and BuildServices calls it before BuildSplashScene creates the canvas. A bad clip
// list therefore stops the scene before its splash picture is built.
constexpr const char* kClipsFile = "content/clips.json";

// Joins the parts into one message, for example "content/clips.json: clips[2]: name is empty". It
// never returns, so callers may dereference a value right after the check that calls it.
[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& problem) {
    throw ContentError{file + ": " + entry + ": " + problem};
}

// Checks run from the outside in: object, name, then length. The first problem found is the one
// reported, and `entry` tells the reader which clip it belongs to.
ClipContent ParseClip(const Json& v, const std::string& file, const std::string& entry) {
    if (!v.is_object()) Fail(file, entry, "expected an object");
    std::string error;
    auto name = JsonGetString(v, "name", &error);
    if (!name) Fail(file, entry, error);
    if (name->empty()) Fail(file, entry, "name is empty");
    auto length = JsonGetNumber(v, "length", &error);
    if (!length) Fail(file, entry, error);
    // Written as a negated range so that NaN, which fails every comparison, is rejected as well. A
    // length of 0 fails and 3600 passes.
    if (!(*length > 0.0 && *length <= 3600.0)) Fail(file, entry, "length must be above 0 and at most 3600 seconds");
    return {*name, *length};
}

const SceneWidgets widgets{{.widget = {160, 30}, .text = {160, 30}}};

// Any text other than the two exact names, including an empty one, falls through to NONE.
DomainName DomainFromSettings() {
    const std::string& d = Settings::Current().domain;
    if (d == "BRISCO_DOT_COM") return DomainName::BRISCO_DOT_COM;
    if (d == "UMBREL_DOT_COM") return DomainName::UMBREL_DOT_COM;
    return DomainName::NONE;
}

void BuildServices() {
    GameObject::Create("TarkAllPluginsDonotDestroy")->AddComponent<TarkAllPluginsDonotDestroy>()->_domianNameURL =
        DomainFromSettings();
    // The logger keeps itself only once someone logs; the services' lines of every later
    // scene need it, so the splash keeps it from the start.
    GameObject* logger = GameObject::Create("TarkLogsManager");
    // Set right after the logger is added, so the lines of the services built below already follow
    // the setting.
    logger->AddComponent<TarkLogsManager>()->_DebugLog = Settings::Current().servicesDebugLog;
    DontDestroyOnLoad(logger);

    BuildSoundManager();

    GameObject::Create("GameConfiguration")->AddComponent<GameConfiguration>();

    GameObject* popupObject = SceneWidgets::AddCanvas("GenericPopup", nullptr, 100);
    auto* popup = popupObject->AddComponent<GenericPopup>();
    GameObject* panel = widgets.Widget("genericPopup", popupObject->transform(), {0, 0}, {400, 200});
    panel->AddComponent<Image>();
    // GenericPopup gets the panel and the text as fields, which is how it can still reach them
    // once the panel is inactive.
    popup->genericPopup = panel;
    popup->messageText = widgets.AddText("messageText", panel->transform(), {0, 0}, {}, {380, 160});
    panel->SetActive(false);

    // The cash-bundle offers pay into the player's wallet, which every label reads as "Cash".
    BuildCashBundlesManager(GameConfiguration::CashKey);
}

}  // namespace

// Takes the text and the file name separately, so it needs no packaged resource; `file` is used
// only in error messages. Parsing is all or nothing: one bad clip throws and no partial list is
// returned.
ClipsContent ParseClipsContent(std::string_view text, const std::string& file) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok()) Fail(file, "document", parsed.error);
    const Json& doc = *parsed.value;
    if (!doc.is_object()) Fail(file, "document", "expected an object");
    ClipsContent out;
    // Presence is tested before indexing so that a missing key is reported as missing, not as a
    // wrongly shaped clip.
    if (!doc.contains("click")) Fail(file, "click", "missing");
    out.click = ParseClip(doc["click"], file, "click");
    if (!doc.contains("clips") || !doc["clips"].is_array()) Fail(file, "clips", "expected an array");
    // Holds names from the array only, so the click clip may share its name with a listed one.
    std::set<std::string> seen;
    for (std::size_t i = 0; i < doc["clips"].size(); ++i) {
        // The index counts from 0: if "win" stands first and fourth, the error names clips[3], the
        // later of the two.
        std::string entry = "clips[" + std::to_string(i) + "]";
        ClipContent c = ParseClip(doc["clips"][i], file, entry);
        // The sound manager takes the first of two same-named clips; a second one would never play.
        if (!seen.insert(c.name).second) Fail(file, entry, "clip \"" + c.name + "\" is listed twice");
        out.clips.push_back(std::move(c));
    }
    return out;
}

// Loading comes first, so a ContentError leaves no sound object in the scene. The effects source
// is added before the music source, and both are in place before TarkSoundManager joins them.
TarkSoundManager* BuildSoundManager() {
    ClipsContent clips = LoadClipsContent();
    GameObject* soundObject = GameObject::Create("TarkSoundManager");
    auto* sfx = soundObject->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    auto* music = soundObject->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    auto* sound = soundObject->AddComponent<TarkSoundManager>();
    sound->_Clip_Btnclick = AudioClips::Register(clips.click.name, clips.click.length);
    // Registered in file order, so audioClips keeps the order of the list.
    for (const ClipContent& c : clips.clips) sound->audioClips.push_back(AudioClips::Register(c.name, c.length));
    return sound;
}

// A missing resource is an error, not an empty list: the scene cannot be built without the clip
// file.
ClipsContent LoadClipsContent() {
    auto text = Resources::LoadText(kClipsFile);
    if (!text) Fail(kClipsFile, "document", "not found among the packaged resources");
    return ParseClipsContent(*text, kClipsFile);
}

void BuildSplashScene() {
    // Runs before the content is read and the canvas is built, so the services are there when
    // SplashScreen is added.
    BuildServices();

    MainMenuContent content = LoadMainMenuContent();
    GameObject* canvas = SceneWidgets::AddCanvas("SplashCanvas");
    auto* splash = canvas->AddComponent<SplashScreen>();

    splash->_SplashImg = widgets.AddImage("_SplashImg", canvas->transform(), {0, 0}, "Splash", {800, 480});

    GameObject* loadingScreen = widgets.Widget("_LoadingScreen", canvas->transform(), {0, 0}, {800, 480});
    auto* loading = loadingScreen->AddComponent<Loading>();
    loading->loadingImageComponent = widgets.Widget("LoadingBackground", loadingScreen->transform(), {0, 0}, {800, 480})
                                         ->AddComponent<Image>();
    loading->TextforTips = widgets.AddText("TipsText", loadingScreen->transform(), {0, -200}, {}, {700, 40});
    // Each name from the content is turned into an element of loadingBackGrounds; an empty content
    // list leaves the field as it was.
    for (const std::string& bg : content.loadingBackgrounds) loading->loadingBackGrounds.emplace_back(bg);
    loading->AllTips = content.tips;
    splash->_LoadingScreen = loadingScreen;
    // Deactivated last, once Loading has its image, text, backgrounds and tips.
    loadingScreen->SetActive(false);

    GameObject* dev = widgets.Widget("DevTools", canvas->transform(), {300, -200}, {180, 80});
    widgets.AddButton("LogDeviceInfoBtn", dev->transform(), {0, 20}, "Device info")
        ->onClick.AddListener([s = Ref<SplashScreen>(splash)] { if (s) s->LogDeviceInfo(); });
    widgets.AddButton("SetQualityBtn", dev->transform(), {0, -20}, "Quality by memory")
        ->onClick.AddListener([s = Ref<SplashScreen>(splash)] { if (s) s->SetQualitySettings(); });
}
