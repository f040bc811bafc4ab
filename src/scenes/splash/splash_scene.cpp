// Building the splash scene and the services that live from it to the end of the run.
#include "scenes/splash/splash_scene.h"

#include "ads/tark_ads_manager.h"
#include "analytics/tark_analytics_manager.h"
#include "frontend/generic_popup.h"
#include "frontend/splash_screen.h"
#include "platform/audio/audio.h"
#include "platform/settings/settings.h"
#include "platform/ui/widgets.h"
#include "scenes/content/clips_content.h"
#include "scenes/content/main_menu_content.h"
#include "scenes/main_menu/menu_panels.h"
#include "scenes/panels/panels_builders.h"
#include "scenes/scene_widgets.h"
#include "scenes/splash/cross_promo_objects.h"
#include "sdk_common/tark_all_plugins_donot_destroy.h"
#include "sdk_common/tark_logs_manager.h"
#include "services/tark_sound_manager.h"
#include "state/game_configuration.h"

using namespace engine;

namespace {

// Builds the splash scene in two steps: first the service objects, then the canvas with its
// picture, its loading screen and two device buttons. Settings supply the configuration domain and
// the log switch, and packaged content supplies the sound clips and the loading screen's data. The
// builders wire components together by filling their public fields, so an object's fields are set
// before it is hidden or used. BuildSoundManager stands apart from the rest because another scene
// can call it too.
const SceneWidgets widgets{{.widget = {160, 30}, .text = {160, 30}}};

// The match is exact and case-sensitive: "UMBREL_DOT_COM" picks that domain, while an empty,
// misspelt or lower-case setting gives NONE.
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
    // The switch is copied once, here; the logger does not follow a later change of the setting.
    logger->AddComponent<TarkLogsManager>()->_DebugLog = Settings::Current().servicesDebugLog;
    DontDestroyOnLoad(logger);

    BuildSoundManager();
    BuildAdsManager();
    BuildAnalyticsManager();
    BuildCrossPromotion();

    GameObject::Create("GameConfiguration")->AddComponent<GameConfiguration>();

    // A null parent makes this a canvas of its own rather than a child of the splash canvas.
    GameObject* popupObject = SceneWidgets::AddCanvas("GenericPopup", nullptr, 100);
    auto* popup = popupObject->AddComponent<GenericPopup>();
    GameObject* panel = widgets.Widget("genericPopup", popupObject->transform(), {0, 0}, {400, 200});
    panel->AddComponent<Image>();
    popup->genericPopup = panel;
    popup->messageText = widgets.AddText("messageText", panel->transform(), {0, 0}, {}, {380, 160});
    // Only the panel is hidden. The canvas object that carries GenericPopup stays active, and the
    // popup reaches the panel through its field.
    panel->SetActive(false);

    // The cash-bundle offers pay into the player's wallet, which every label reads as "Cash".
    BuildCashBundlesManager(GameConfiguration::CashKey);
    BuildCashBundlesScreen();
    BuildSettingsPanel();
}

}  // namespace

// Clips are loaded before any object is created, so content that fails to load leaves no
// half-built sound object behind.
TarkSoundManager* BuildSoundManager() {
    ClipsContent clips = LoadClipsContent();
    GameObject* soundObject = GameObject::Create("TarkSoundManager");
    auto* sfx = soundObject->AddComponent<AudioSource>();
    sfx->playOnAwake = false;
    auto* music = soundObject->AddComponent<AudioSource>();
    music->playOnAwake = false;
    // Only the music source loops; an effect plays through once.
    music->loop = true;
    auto* sound = soundObject->AddComponent<TarkSoundManager>();
    // The click clip has a field of its own and is not added to audioClips by this line.
    sound->_Clip_Btnclick = AudioClips::Register(clips.click.name, clips.click.length);
    for (const ClipContent& c : clips.clips) sound->audioClips.push_back(AudioClips::Register(c.name, c.length));
    return sound;
}

// Services come first so that they exist before SplashScreen is added.
void BuildSplashScene() {
    BuildServices();

    MainMenuContent content = LoadMainMenuContent();
    GameObject* canvas = SceneWidgets::AddCanvas("SplashCanvas");
    auto* splash = canvas->AddComponent<SplashScreen>();

    splash->_SplashImg = widgets.AddImage("_SplashImg", canvas->transform(), {0, 0}, "Splash", {800, 480});

    GameObject* loadingScreen = widgets.Widget("_LoadingScreen", canvas->transform(), {0, 0}, {800, 480});
    BuildLoading(loadingScreen, content);
    splash->_LoadingScreen = loadingScreen;
    // Hidden only after BuildLoading has filled it; SplashScreen keeps the reference through
    // _LoadingScreen.
    loadingScreen->SetActive(false);

    GameObject* dev = widgets.Widget("DevTools", canvas->transform(), {300, -200}, {180, 80});
    // The listener holds a Ref and tests it, so a press after the SplashScreen is gone does
    // nothing.
    widgets.AddButton("LogDeviceInfoBtn", dev->transform(), {0, 20}, "Device info")
        ->onClick.AddListener([s = Ref<SplashScreen>(splash)] {
            if (s) s->LogDeviceInfo();
        });
    widgets.AddButton("SetQualityBtn", dev->transform(), {0, -20}, "Quality by memory")
        ->onClick.AddListener([s = Ref<SplashScreen>(splash)] {
            if (s) s->SetQualitySettings();
        });
}
