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
#include "sdk_common/tark_all_plugins_donot_destroy.h"
#include "sdk_common/tark_logs_manager.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

constexpr const char* kClipsFile = "content/clips.json";

[[noreturn]] void Fail(const std::string& file, const std::string& entry, const std::string& problem) {
    throw ContentError{file + ": " + entry + ": " + problem};
}

ClipContent ParseClip(const Json& v, const std::string& file, const std::string& entry) {
    if (!v.is_object()) Fail(file, entry, "expected an object");
    std::string error;
    auto name = JsonGetString(v, "name", &error);
    if (!name) Fail(file, entry, error);
    if (name->empty()) Fail(file, entry, "name is empty");
    auto length = JsonGetNumber(v, "length", &error);
    if (!length) Fail(file, entry, error);
    if (!(*length > 0.0 && *length <= 3600.0)) Fail(file, entry, "length must be above 0 and at most 3600 seconds");
    return {*name, *length};
}

GameObject* Widget(const std::string& name, Transform* parent, Vector2 position, Vector2 size = {160, 30}) {
    GameObject* g = GameObject::Create(name, parent);
    auto* rect = g->AddComponent<UiRect>();
    rect->anchoredPosition = position;
    rect->sizeDelta = size;
    return g;
}

Button* AddButton(const std::string& name, Transform* parent, Vector2 position, std::string label) {
    GameObject* g = Widget(name, parent, position);
    g->AddComponent<Image>();
    auto* button = g->AddComponent<Button>();
    Widget("Label", g->transform(), {0, 0})->AddComponent<Text>(std::move(label));
    return button;
}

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
    logger->AddComponent<TarkLogsManager>();
    DontDestroyOnLoad(logger);

    ClipsContent clips = LoadClipsContent();
    GameObject* soundObject = GameObject::Create("TarkSoundManager");
    auto* sfx = soundObject->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    auto* music = soundObject->AddComponent<AudioSource>();
    music->playOnAwake = false;
    music->loop = true;
    auto* sound = soundObject->AddComponent<TarkSoundManager>();
    sound->_Clip_Btnclick = AudioClips::Register(clips.click.name, clips.click.length);
    for (const ClipContent& c : clips.clips) sound->audioClips.push_back(AudioClips::Register(c.name, c.length));

    GameObject::Create("GameConfiguration")->AddComponent<GameConfiguration>();

    GameObject* popupObject = GameObject::Create("GenericPopup");
    popupObject->AddComponent<Canvas>()->sortingOrder = 100;
    popupObject->AddComponent<UiRect>()->sizeDelta = {800, 480};
    auto* popup = popupObject->AddComponent<GenericPopup>();
    GameObject* panel = Widget("genericPopup", popupObject->transform(), {0, 0}, {400, 200});
    panel->AddComponent<Image>();
    popup->genericPopup = panel;
    popup->messageText = Widget("messageText", panel->transform(), {0, 0}, {380, 160})->AddComponent<Text>();
    panel->SetActive(false);

    // The cash-bundle offers pay into the player's wallet, which every label reads as "Cash".
    BuildCashBundlesManager(GameConfiguration::CashKey);
}

}  // namespace

ClipsContent ParseClipsContent(std::string_view text, const std::string& file) {
    JsonParseResult parsed = ParseJson(text);
    if (!parsed.ok()) Fail(file, "document", parsed.error);
    const Json& doc = *parsed.value;
    if (!doc.is_object()) Fail(file, "document", "expected an object");
    ClipsContent out;
    if (!doc.contains("click")) Fail(file, "click", "missing");
    out.click = ParseClip(doc["click"], file, "click");
    if (!doc.contains("clips") || !doc["clips"].is_array()) Fail(file, "clips", "expected an array");
    std::set<std::string> seen;
    for (std::size_t i = 0; i < doc["clips"].size(); ++i) {
        std::string entry = "clips[" + std::to_string(i) + "]";
        ClipContent c = ParseClip(doc["clips"][i], file, entry);
        // The sound manager takes the first of two same-named clips; a second one would never play.
        if (!seen.insert(c.name).second) Fail(file, entry, "clip \"" + c.name + "\" is listed twice");
        out.clips.push_back(std::move(c));
    }
    return out;
}

ClipsContent LoadClipsContent() {
    auto text = Resources::LoadText(kClipsFile);
    if (!text) Fail(kClipsFile, "document", "not found among the packaged resources");
    return ParseClipsContent(*text, kClipsFile);
}

void BuildSplashScene() {
    BuildServices();

    MainMenuContent content = LoadMainMenuContent();
    GameObject* canvas = GameObject::Create("SplashCanvas");
    canvas->AddComponent<Canvas>();
    canvas->AddComponent<UiRect>()->sizeDelta = {800, 480};
    auto* splash = canvas->AddComponent<SplashScreen>();

    GameObject* splashImg = Widget("_SplashImg", canvas->transform(), {0, 0}, {800, 480});
    splash->_SplashImg = splashImg->AddComponent<Image>(Sprite("Splash"));

    GameObject* loadingScreen = Widget("_LoadingScreen", canvas->transform(), {0, 0}, {800, 480});
    auto* loading = loadingScreen->AddComponent<Loading>();
    loading->loadingImageComponent = Widget("LoadingBackground", loadingScreen->transform(), {0, 0}, {800, 480})
                                         ->AddComponent<Image>();
    loading->TextforTips = Widget("TipsText", loadingScreen->transform(), {0, -200}, {700, 40})->AddComponent<Text>();
    for (const std::string& bg : content.loadingBackgrounds) loading->loadingBackGrounds.emplace_back(bg);
    loading->AllTips = content.tips;
    splash->_LoadingScreen = loadingScreen;
    loadingScreen->SetActive(false);

    GameObject* dev = Widget("DevTools", canvas->transform(), {300, -200}, {180, 80});
    AddButton("LogDeviceInfoBtn", dev->transform(), {0, 20}, "Device info")
        ->onClick.AddListener([s = Ref<SplashScreen>(splash)] { if (s) s->LogDeviceInfo(); });
    AddButton("SetQualityBtn", dev->transform(), {0, -20}, "Quality by memory")
        ->onClick.AddListener([s = Ref<SplashScreen>(splash)] { if (s) s->SetQualitySettings(); });
}
