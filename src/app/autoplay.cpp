// The autoplay bot and its run loop. See autoplay.h for what the bot may and may not do.
//
// The bot acts between frames, like a person between two looks at the screen: it finds what
// it needs by the names the scenes give their objects, taps one button at a time with a
// person's reaction time in between (simulated, so a run stays deterministic), and in a
// mission steers the look pad towards the nearest enemy it can see and holds "Fire" while
// the enemy sits under the cross-hair. Its balance is what the menu's cash label reads, plus
// the earnings each result panel shows since; prices are what the shop's price tag read.
// It reads the store only for its report (which level it played, cash and progress).
#include "app/autoplay.h"
#include "app/autoplay_talents.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "ads/tark_ads_manager.h"
#include "mission/game_controller.h"
#include "mission/game_stat.h"
#include "platform/core/log.h"
#include "platform/core/runtime.h"
#include "platform/core/scene.h"
#include "platform/device/application.h"
#include "platform/kits/adnetworks/ad_kit.h"
#include "platform/kits/fps/characters.h"
#include "platform/kits/fps/player.h"
#include "platform/kits/touch/touch_input.h"
#include "platform/physics/physics.h"
#include "platform/prefs/prefs_store.h"
#include "platform/prefs/sqlite_prefs_store.h"
#include "platform/ui/ui_query.h"
#include "platform/ui/widgets.h"
#include "scenes/build_list.h"
#include "scenes/content/menu_content.h"
#include "state/game_configuration.h"

namespace squad {

using engine::GameObject;
using engine::PlayerPrefs;
using engine::Ref;
using engine::Transform;
using engine::Vector3;
using engine::touch::TouchInput;

namespace {

constexpr int kEnvironments = 6;
constexpr double kReactionSeconds = 0.4;    // between two taps
constexpr double kReadResultSeconds = 1.5;  // a look at the result figures before going on
constexpr float kTurnDegreesPerSecond = 240.0f;
constexpr float kCloseEnough = 25.0f;  // metres: nearer than this the bot stands and shoots
constexpr int kVisibilityChecks = 3;   // nearest enemies given a line-of-sight ray per frame
constexpr float kLowHealth = 40.0f;
constexpr int kSkipEveryNthVideo = 4;  // a person loses patience now and then
constexpr int kDoubleRewardEveryNthWin = 3;
constexpr double kSkipAfterSeconds = 2.0;

// The bot's taste in weapons, best first: rapid automatics with deep magazines, since it
// fires at whatever it sees. The first weapon is owned from the start.
constexpr const char* kWishList[] = {"MINIGUN", "HMG", "M64C", "CQ16", "PLUSER", "SMG3"};
constexpr std::size_t kWishes = std::size(kWishList);

constexpr const char* kCashLabel = "Canvas/MainMenuPanel/CashText";
constexpr const char* kShop = "Canvas/ItemSelectionPanel/";

std::optional<int> LeadingNumber(const std::string& text) {
    std::size_t i = text.find_first_not_of(' ');
    if (i == std::string::npos) return std::nullopt;
    bool negative = text[i] == '-';
    if (negative) ++i;
    if (i >= text.size() || text[i] < '0' || text[i] > '9') return std::nullopt;
    long long v = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        v = v * 10 + (text[i] - '0');
        if (v > 2'000'000'000LL) return std::nullopt;
    }
    return static_cast<int>(negative ? -v : v);
}

// Environment names as the level selection shows them; a content file that cannot be read
// leaves numbers, since the run itself will report the file's problem.
std::vector<std::string> EnvironmentNames() {
    std::vector<std::string> names;
    try {
        for (const auto& e : LoadEnvironmentsContent().environments) names.push_back(e.name);
    } catch (const std::exception&) {}
    for (int e = static_cast<int>(names.size()); e < kEnvironments; ++e)
        names.push_back("environment " + std::to_string(e + 1));
    return names;
}

std::string Clock(double seconds) {
    long s = std::lround(seconds);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%ld:%02ld", s / 60, s % 60);
    return buf;
}

class Bot {
public:
    Bot(engine::Runtime& runtime, const AutoplayOptions& options, std::ostream* progress)
        : rt_(runtime), options_(options), progress_(progress), environmentNames_(EnvironmentNames()) {}

    // One look at the screen and at most one action, before the frame `now` starts.
    void Act(double now, double frameSeconds) {
        now_ = now;
        dt_ = frameSeconds;
        engine::SceneInfo scene = engine::SceneManager::GetActiveScene();
        const auto& roots = rt_.roots(false);
        if (scene.name != sceneName_ || !anchor_ || roots.empty()) {
            sceneName_ = scene.name;
            anchor_ = roots.empty() ? nullptr : roots.front();
            EnterScene();
        }
        panels_.Watch(sceneName_.rfind("GamePlay_", 0) == 0);
        if (Advert()) return;
        if (crossPromo_.Act(now_, Ready())) {
            nextTapAt_ = now_ + kReactionSeconds;
            return;
        }
        if (sceneName_.rfind("GamePlay_", 0) == 0) {
            Mission();
        } else if (sceneName_ == kObjectiveSceneName) {
            ObjectiveLevel();
        } else {
            ClearInput();
            if (sceneName_ == "MainMenu") Menu();
            // The splash and the loader scenes run on their own.
        }
    }

    const std::vector<AutoplayMission>& results() const { return results_; }
    const std::vector<AutoplayPurchase>& purchases() const { return purchases_; }
    int videosWatched() const { return videosWatched_; }
    int videosSkipped() const { return videosSkipped_; }
    int interstitialsClosed() const { return interstitialsClosed_; }
    const AutoplayPanelsFigures& panels() const { return panels_.figures(); }
    const AutoplayObjectiveFigures& objective() const { return objective_.figures(); }
    const AutoplayCrossPromoFigures& crossPromo() const { return crossPromo_.figures(); }
    const ProgressionBot& progression() const { return progression_; }
    double lastResultAt() const { return lastResultAt_; }
    std::string Whereabouts() const {
        return "scene \"" + sceneName_ + "\", last action: " + (lastAction_.empty() ? "none" : lastAction_);
    }
    void ClearInput() {
        if (fireHeld_) TouchInput::Release("Fire");
        fireHeld_ = false;
        panels_.ReleaseInput();
        for (const char* axis : {"Mouse X", "Mouse Y", "Horizontal", "Vertical"}) TouchInput::SetAxis(axis, 0.0f);
    }

private:
    // ---- looking at the scene ---------------------------------------------------------------

    // An object by its path, shown or not.
    static GameObject* Find(std::string_view path) { return engine::ui::Find(path, engine::ui::Scope::All); }
    bool Shown(std::string_view path) const {
        GameObject* g = Find(path);
        return g && g->activeInHierarchy();
    }
    static bool Shown(const Ref<GameObject>& g) { return g && g->activeInHierarchy(); }
    // What a person can press now: shown, interactable and not under another panel.
    bool Tappable(std::string_view path) const {
        auto* b = engine::ui::FindButton(path, engine::ui::Scope::All);
        return b && engine::ui::CheckPress(*b).delivered;
    }
    std::string TextOf(std::string_view path) const {
        GameObject* g = Find(path);
        auto* t = g ? g->GetComponent<engine::Text>() : nullptr;
        return t ? t->text : std::string();
    }

    bool Ready() const { return now_ >= nextTapAt_; }
    // A press with a finger, through the same gate as every other press.
    bool Tap(std::string_view path) {
        nextTapAt_ = now_ + kReactionSeconds;
        lastAction_ = "tap " + std::string(path);
        engine::ui::PressResult r = engine::ui::Press(path);
        // A stuck run names the press that was refused and why.
        if (!r.delivered) lastAction_ += " (not delivered: " + r.reason() + ")";
        return r.delivered;
    }

    // An advert covers everything: an interstitial is closed as soon as it lets itself be, a
    // rewarded video is watched to its end, except every few that the bot skips.
    bool Advert() {
        auto up = engine::adnet::AdKit::Current();
        if (!up) {
            if (advertUp_ && advertRewarded_ && !advertSkipped_) ++videosWatched_;
            if (advertUp_) nextTapAt_ = now_ + kReactionSeconds;
            advertUp_ = false;
            return false;
        }
        ClearInput();
        if (!advertUp_) {
            advertUp_ = true;
            advertRewarded_ = up->kind == engine::adnet::AdKind::Rewarded;
            advertSkipped_ = false;
            skipThis_ = advertRewarded_ && ++rewardedSeen_ % kSkipEveryNthVideo == 0;
        }
        if (!Ready()) return true;
        if (!advertRewarded_) {
            if (up->closable && Tap("AdOverlay/AdPanel/AdCloseBtn")) ++interstitialsClosed_;
        } else if (skipThis_ && up->elapsed >= kSkipAfterSeconds && Tap("AdOverlay/AdPanel/AdSkipBtn")) {
            advertSkipped_ = true;
            skipThis_ = false;
            ++videosSkipped_;
        }
        return true;
    }

    // Short of the next weapon on the wish list whose price it has seen.
    bool ShortOfWeapon() const {
        if (!cash_) return false;
        for (std::size_t w = 0; w < playing_ && w < kWishes; ++w)
            if (price_[w] && *price_[w] > *cash_) return true;
        return false;
    }

    void EnterScene() {
        ClearInput();
        freeCashTried_ = doubleTried_ = false;
        resultSeenAt_ = -1;
        resultRecorded_ = false;
        missionRunning_ = false;
        levelVisit_ = shopVisit_ = false;
        earningsCounted_ = false;
        m_ = {};
        // A new scene takes a moment to look at.
        nextTapAt_ = now_ + kReactionSeconds;
    }

    // ---- menus ------------------------------------------------------------------------------

    void Menu() {
        if (!Ready()) return;
        if (Shown("Canvas/LoadingScreenObj")) return;
        // The balance as the menu's label shows it, whenever it is on screen.
        if (Shown(kCashLabel))
            if (auto cash = LeadingNumber(TextOf(kCashLabel))) cash_ = *cash;
        if (Shown("Canvas/PrivacyNotice")) {
            Tap("Canvas/PrivacyNotice/PrivacyNoticeOkBtn");
            return;
        }
        if (auto path = panels_.Menu(cash_)) {
            Tap(*path);
            return;
        }
        // Anything that asks a question the bot did not mean to open gets its "no".
        static constexpr std::pair<const char*, const char*> kDismiss[] = {
            {"Canvas/ExitPanel", "Canvas/ExitPanel/exitNoBtn"},
            {"Canvas/PrivacyPanel", "Canvas/PrivacyPanel/privacyNoBtn"},
            {"Canvas/RateUsPanel", "Canvas/RateUsPanel/rateNoBtn"},
            {"Canvas/MoreGamesPanel", "Canvas/MoreGamesPanel/moreGameNoBtn"},
            {"SettingsPanel/_UIRoot", "SettingsPanel/_UIRoot/settingCloseBtn"},
            {"Canvas/dailyRewardPanel", "Canvas/dailyRewardPanel/DailyRewardDialog/DailyCloseBtn"},
            {"Canvas/rankingPanel", "Canvas/rankingPanel/RankingCloseBtn"},
        };
        for (auto [panel, no] : kDismiss) {
            if (Shown(panel)) {
                Tap(no);
                return;
            }
        }
        bool shop = Shown("Canvas/ItemSelectionPanel");
        if (!shop) shopVisit_ = false;
        if (shop) {
            Shop();
            return;
        }
        bool levels = Shown("Canvas/LevelSelectionPanel");
        if (!levels) levelVisit_ = false;
        if (levels)
            if (auto path = objective_.List(shopTrip_)) {
                Tap(*path);
                return;
            }
        if (levels && shopTrip_) {
            // On the way to the shop: back to the main panel, where the shop button is.
            Tap("Canvas/LevelSelectionPanel/LevelSelectionBackBtn");
            return;
        }
        if (levels) {
            if (Shown("Canvas/LevelSelectionPanel/ModePanel")) {
                Tap(objective_.TakeObjectiveMode(static_cast<int>(results_.size()))
                        ? "Canvas/LevelSelectionPanel/ModePanel/ObjectiveModeBtn"
                        : "Canvas/LevelSelectionPanel/ModePanel/StoryModeBtn");
                return;
            }
            LevelList();
            return;
        }
        // The team and talents screens, every few missions, unless the shop is waiting.
        const ProgressionBot::Action step =
            progression_.Menu(now_, cash_, static_cast<int>(results_.size()), !shopTrip_);
        if (step.step == ProgressionBot::Step::Wait) return;
        if (step.step == ProgressionBot::Step::Tap) {
            Tap(step.path);
            return;
        }
        // Short of a weapon it wants: the menu's free cash, once a visit.
        if (Shown("Canvas/MainMenuPanel") && !freeCashTried_ && ShortOfWeapon() &&
            Tappable("Canvas/MainMenuPanel/WatchVideoBtn")) {
            freeCashTried_ = true;
            Tap("Canvas/MainMenuPanel/WatchVideoBtn");
            return;
        }
        if (Shown("Canvas/MainMenuPanel"))
            Tap(shopTrip_ ? "Canvas/MainMenuPanel/GunShopBtn" : "Canvas/MainMenuPanel/StartBtn");
    }

    static std::string EnvironmentButton(int e) {
        return "Canvas/LevelSelectionPanel/EnvironmentButtons/Environment_" + std::to_string(e + 1);
    }
    static std::string LevelButton(int i) { return "Canvas/LevelSelectionPanel/Levels/Level_" + std::to_string(i + 1); }

    // On each visit: look whether the next environments have opened (tapping one is what
    // opens it), go to the furthest open one the bot has not played to its end, and take its
    // newest open level.
    void LevelList() {
        if (!levelVisit_) {
            levelVisit_ = true;
            probing_ = highestOpenEnvironment_ + 1;
            chosenEnvironment_ = false;
            if (GameObject* grid = Find("Canvas/LevelSelectionPanel/Levels"))
                levelsPerEnvironment_ = std::max(1, grid->transform()->childCount());
        }
        if (probing_ > 0 && probing_ < kEnvironments) {
            if (!Tap(EnvironmentButton(probing_))) {
                probing_ = kEnvironments;
                return;
            }
            if (Tappable(LevelButton(0))) {
                highestOpenEnvironment_ = probing_;
                ++probing_;
            } else {
                probing_ = kEnvironments;
            }
            return;
        }
        if (!chosenEnvironment_) {
            chosenEnvironment_ = true;
            int e = highestOpenEnvironment_;
            while (e > 0 && finished_[static_cast<std::size_t>(e)]) --e;
            Tap(EnvironmentButton(e));
            return;
        }
        for (int i = levelsPerEnvironment_ - 1; i >= 0; --i) {
            if (Tappable(LevelButton(i))) {
                Tap(LevelButton(i));
                return;
            }
        }
        // Nothing open where the bot looked: start the visit over from the first environment.
        highestOpenEnvironment_ = 0;
        levelVisit_ = false;
        lastAction_ = "found no open level";
    }

    // Walks its wish list, best first: buys a wished weapon when the balance it knows covers
    // the price on the tag, and stops at the first one it owns. Come to play (from a level),
    // it selects that weapon, which starts the mission; come only to shop (from the main
    // panel), it goes back, to play on from the level selection.
    void Shop() {
        if (!shopVisit_) {
            shopVisit_ = true;
            wish_ = 0;
            inspecting_ = false;
        }
        const std::string panel = kShop;
        if (Shown(panel + "SorryPanel")) {
            // The balance was less than the bot thought: it is below this price at least.
            if (price_[wish_] && cash_) cash_ = std::min(*cash_, *price_[wish_] - 1);
            Tap(panel + "SorryPanel/SorryCloseBtn");
            ++wish_, inspecting_ = false;
            return;
        }
        if (!inspecting_) {
            if (wish_ >= kWishes) wish_ = kWishes - 1;
            inspecting_ = true;
            if (!Tap(panel + "Entries/Entry_" + kWishList[wish_])) ++wish_, inspecting_ = false;
            return;
        }
        if (Tappable(panel + "selectBtn")) {
            playing_ = wish_;
            if (shopTrip_) {
                shopTrip_ = false;
                Tap(panel + "ItemSelectionBackBtn");
            } else {
                Tap(panel + "selectBtn");
            }
            return;
        }
        if (Tappable(panel + "purchaseBtn")) {
            price_[wish_] = LeadingNumber(TextOf(panel + "coinsBtn/itemPriceTxt"));
            if (price_[wish_] && cash_ && *price_[wish_] <= *cash_) {
                // The shop answers at once: the entry turns owned, or the sorry panel opens.
                if (Tap(panel + "purchaseBtn") && Tappable(panel + "selectBtn"))
                    Bought(kWishList[wish_], *price_[wish_]);
                // The label shows the new balance when it is on screen; otherwise the bot
                // does the sum itself.
                if (!Shown(kCashLabel)) *cash_ -= *price_[wish_];
                return;
            }
        }
        ++wish_;
        inspecting_ = false;
    }

    void Bought(const char* weapon, int price) {
        purchases_.push_back({weapon, price, static_cast<int>(results_.size())});
        if (progress_) {
            *progress_ << "autoplay: bought " << weapon << " for " << price << '\n';
            progress_->flush();
        }
    }

    // After a win: the earnings the result panel shows (the level's reward and, once its
    // figures are up, the mission's total) go on the balance the bot keeps in mind.
    void CountEarnings() {
        if (earningsCounted_ || !cash_) return;
        earningsCounted_ = true;
        const std::string c = "GameplayCanvas/";
        long long sum = *cash_;
        if (auto reward = LeadingNumber(TextOf(c + "CompletePanel/RewardText"))) sum += *reward;
        if (Shown(m_.stats))
            if (auto total = LeadingNumber(TextOf(c + "StatsPanel/TotalCash"))) sum += *total;
        cash_ = static_cast<int>(std::min<long long>(sum, 2'000'000'000LL));
    }

    // A wished weapon better than the one it plays whose price it has seen and can pay.
    bool CanAffordBetterWeapon() const {
        if (!cash_) return false;
        for (std::size_t w = 0; w < playing_ && w < kWishes; ++w)
            if (price_[w] && *price_[w] <= *cash_) return true;
        return false;
    }

    // ---- missions ---------------------------------------------------------------------------

    struct MissionView {
        Ref<GameObject> ui, objective, complete, fail, failInfinite, pause, gift, rate, stats, loading, weapons;
        Ref<engine::fps::LookController> look;
        Ref<engine::fps::FPSPlayer> player;
        Ref<engine::fps::NPCRegistry> registry;
        bool resolved = false;
    };

    void Resolve() {
        if (m_.resolved && m_.ui) return;
        m_ = {};
        const std::string c = "GameplayCanvas/";
        m_.ui = Find(c + "GamePlayUI");
        if (!m_.ui) return;
        m_.objective = Find(c + "ObjectivePanel");
        m_.complete = Find(c + "CompletePanel");
        m_.fail = Find(c + "FailPanel");
        m_.failInfinite = Find(c + "FailPanelInifiniteMode");
        m_.pause = Find(c + "PausePanel");
        m_.gift = Find(c + "giftPanel");
        m_.rate = Find(c + "RateUsPanel");
        m_.stats = Find(c + "StatsPanel");
        m_.loading = Find(c + "LoadingPanel");
        m_.weapons = Find(c + "GamePlayWeaponSelection");
        if (GameObject* camera = Find("Player/Main Camera"))
            m_.look = camera->GetComponent<engine::fps::LookController>();
        if (GameObject* player = Find("Player")) m_.player = player->GetComponent<engine::fps::FPSPlayer>();
        if (GameObject* npcs = Find("NPC Manager")) m_.registry = npcs->GetComponent<engine::fps::NPCRegistry>();
        m_.resolved = true;
    }

    // An objective level: its own panels through the objective bot, the fight as in a mission.
    void ObjectiveLevel() {
        const ObjectiveBot::Step step = objective_.Level(now_);
        if (step.result) lastResultAt_ = now_;
        if (!step.fight) {
            ClearInput();
            if (step.tap && Ready()) Tap(*step.tap);
            return;
        }
        Resolve();
        if (!objective_.Walk(dt_)) Fight();
    }

    void Mission() {
        Resolve();
        if (!m_.ui) {
            ClearInput();
            return;
        }
        const std::string c = "GameplayCanvas/";
        if (Shown(m_.loading)) {
            ClearInput();
            return;
        }
        bool won = Shown(m_.complete) || Shown(m_.gift);
        bool lost = Shown(m_.fail) || Shown(m_.failInfinite);
        if (won || lost) {
            ClearInput();
            if (!resultRecorded_) Record(won);
            if (!Ready() || now_ - resultSeenAt_ < kReadResultSeconds) return;
            if (Shown(m_.gift)) {
                Tap(c + "giftPanel/GiftCloseBtn");
            } else if (Shown(m_.rate)) {
                Tap(c + "RateUsPanel/RateLaterBtn");
            } else if (Shown(m_.complete)) {
                // After an environment's last level, Next has nothing to play: go home and on.
                // With the cash for a better weapon, home to the shop first.
                // Now and then the reward doubled for a video, before counting what it brought.
                if (!doubleTried_ && won_ % kDoubleRewardEveryNthWin == 0 &&
                    Tappable(c + "CompletePanel/doubleRewardedVideoBtn")) {
                    doubleTried_ = true;
                    Tap(c + "CompletePanel/doubleRewardedVideoBtn");
                    return;
                }
                CountEarnings();
                bool last = played_.level >= levelsPerEnvironment_ - 1;
                if (CanAffordBetterWeapon()) shopTrip_ = true;
                const bool home = last || shopTrip_ || progression_.WantsHome(cash_, static_cast<int>(results_.size()));
                Tap(c + (home ? "CompletePanel/CompleteHomeBtn" : "CompletePanel/NextBtn"));
            } else if (Shown(m_.failInfinite)) {
                Tap(c + "FailPanelInifiniteMode/InfiniteHomeBtn");
            } else {
                // One more try at once; after a second failure, home to the shop for a better gun.
                Tap(c + (failsInRow_ >= 2 ? "FailPanel/FailHomeBtn" : "FailPanel/FailRestartBtn"));
                if (failsInRow_ >= 2) failsInRow_ = 0;
            }
            return;
        }
        if (Shown(m_.pause)) {
            ClearInput();
            if (Ready()) Tap(c + "PausePanel/ResumeBtn");
            return;
        }
        if (Shown(m_.objective)) {
            ClearInput();
            if (Ready() && Tap(c + "ObjectivePanel/ObjectiveOkBtn")) StartMission();
            return;
        }
        if (Shown(m_.weapons)) {
            ClearInput();
            if (Ready()) Tap(c + "GamePlayUI/WeaponBtn");
            return;
        }
        if (!Shown(m_.ui)) {
            ClearInput();
            return;  // the cut scene
        }
        Fight();
    }

    void StartMission() {
        missionRunning_ = true;
        missionStartedAt_ = now_;
        int e = PlayerPrefs::GetInt(GameConfiguration::SelectedEnvironmentKey, 0);
        played_ = {};
        played_.environment = e;
        played_.level = PlayerPrefs::GetInt(GameConfiguration::LevelNumKey(e), 0);
        if (e >= 0 && e < static_cast<int>(environmentNames_.size()))
            played_.environmentName = environmentNames_[static_cast<std::size_t>(e)];
        played_.weapon = std::string(GameConfiguration::WeaponCode(PlayerPrefs::GetInt(PrefKey::SelectedGun, 0)));
    }

    void Record(bool won) {
        resultRecorded_ = true;
        resultSeenAt_ = now_;
        lastResultAt_ = now_;
        AutoplayMission r = played_;
        r.won = won;
        r.seconds = missionRunning_ ? now_ - missionStartedAt_ : 0;
        if (!won)
            if (GameStat* stat = GameStat::instance->get()) r.reason = stat->FailDueTo;
        missionRunning_ = false;
        bool same = lastPlayed_ && lastPlayed_->environment == r.environment && lastPlayed_->level == r.level;
        failsInRow_ = won ? 0 : (same ? failsInRow_ : 0) + 1;
        if (won) ++won_;
        doubleTried_ = false;
        lastPlayed_ = r;
        if (won && r.level >= levelsPerEnvironment_ - 1 && r.environment >= 0 && r.environment < kEnvironments)
            finished_[static_cast<std::size_t>(r.environment)] = true;
        results_.push_back(r);
        if (progress_) {
            *progress_ << "autoplay: mission " << results_.size() << ": " << r.environmentName << ' '
                       << r.environment + 1 << "-" << r.level + 1 << (won ? " won" : " lost")
                       << (r.reason.empty() ? "" : " (" + r.reason + ")") << " in " << Clock(r.seconds)
                       << (r.weapon.empty() ? "" : " with " + r.weapon) << ", cash "
                       << GameConfiguration::getTotalCash() << ", videos " << videosWatched_ << " watched "
                       << videosSkipped_ << " skipped, " << TarkAdsManager::videoCashPaid.get() << " cash from videos"
                       << '\n';
            progress_->flush();
        }
    }

    // Turns towards the nearest enemy it can see (else the nearest one it knows of), walks
    // closer when it is far or hidden, and holds "Fire" while the enemy is under the cross-hair.
    void Fight() {
        using namespace engine;
        fps::LookController* look = m_.look.get();
        fps::FPSPlayer* player = m_.player.get();
        fps::NPCRegistry* registry = m_.registry.get();
        if (!look || !player || !registry || player->dead) {
            ClearInput();
            return;
        }
        Transform* eye = look->transform();
        const Vector3 eyeAt = eye->position();

        struct Seen {
            fps::NPCCharacter* npc;
            Vector3 aim;
            float distance;
        };
        std::vector<Seen> enemies;
        for (const auto& ref : registry->Npcs) {
            fps::NPCCharacter* npc = ref.get();
            if (!npc || !npc->gameObject()->activeInHierarchy()) continue;
            if (auto* damage = npc->GetComponent<fps::CharacterDamage>(); damage && damage->dead) continue;
            Transform* body = npc->transform()->Find("Body");
            Vector3 aim = body ? body->position() : npc->transform()->position();
            enemies.push_back({npc, aim, Vector3::Distance(aim, eyeAt)});
        }
        if (enemies.empty()) {
            ClearInput();
            return;
        }
        std::stable_sort(enemies.begin(), enemies.end(),
                         [](const Seen& a, const Seen& b) { return a.distance < b.distance; });
        const Seen* target = &enemies.front();
        bool visible = false;
        for (std::size_t i = 0; i < enemies.size() && i < static_cast<std::size_t>(kVisibilityChecks); ++i) {
            if (Visible(eyeAt, enemies[i])) {
                target = &enemies[i];
                visible = true;
                break;
            }
        }

        Vector3 toward = target->aim - eyeAt;
        Vector3 want = Quaternion::LookRotation(toward.normalized()).eulerAngles();
        Vector3 have = eye->eulerAngles();
        float yawError = Mathf::DeltaAngle(have.y, want.y);
        float pitchError = Mathf::DeltaAngle(have.x, want.x);
        float step = kTurnDegreesPerSecond * static_cast<float>(dt_);
        float yawTurn = std::clamp(yawError, -step, step);
        float pitchTurn = std::clamp(pitchError, -step, step);
        TouchInput::SetAxis("Mouse X", look->sensitivityX != 0 ? yawTurn / look->sensitivityX : 0.0f);
        // The look pad's vertical axis raises the view; a positive pitch lowers it.
        TouchInput::SetAxis("Mouse Y", look->sensitivityY != 0 ? -pitchTurn / look->sensitivityY : 0.0f);

        bool close = visible && target->distance <= kCloseEnough;
        TouchInput::SetAxis("Vertical", !close && std::fabs(yawError) < 30.0f ? 1.0f : 0.0f);
        TouchInput::SetAxis("Horizontal", 0.0f);

        // Under the cross-hair once this frame's turn is made: within the body's radius.
        float remaining = std::hypot(yawError - yawTurn, pitchError - pitchTurn);
        float tolerance = std::atan2(0.4f, std::max(target->distance, 1.0f)) * 57.29578f;
        bool shoot = visible && remaining <= tolerance;
        if (shoot && !fireHeld_) TouchInput::Press("Fire");
        if (!shoot && fireHeld_) TouchInput::Release("Fire");
        fireHeld_ = shoot;
        std::vector<Vector3> aims;
        for (const Seen& e : enemies) aims.push_back(e.aim);
        panels_.Fight(aims, eyeAt, target->aim, shoot, now_);

        // A medikit when the health bar runs low and the button shows one left.
        if (Ready() && player->hitPoints < kLowHealth) {
            const std::string kit = "GameplayCanvas/GamePlayUI/medicKitBtn";
            auto left = LeadingNumber(TextOf(kit + "/medicKitText"));
            if (left && *left > 0 && Tappable(kit)) Tap(kit);
        }
    }

    template <class S>
    static bool Visible(Vector3 from, const S& seen) {
        Vector3 d = seen.aim - from;
        float distance = d.magnitude();
        if (distance < 1e-3f) return true;
        engine::RaycastHit hit;
        if (!engine::Physics::Raycast(from, d / distance, distance + 0.5f, &hit) || !hit.collider) return false;
        for (Transform* t = hit.collider->transform(); t; t = t->parent())
            if (t == seen.npc->transform()) return true;
        return false;
    }

    engine::Runtime& rt_;
    const AutoplayOptions& options_;
    std::ostream* progress_;
    const std::vector<std::string> environmentNames_;

    double now_ = 0, dt_ = 1.0 / 60.0;
    double nextTapAt_ = 0;
    std::string sceneName_;
    Ref<GameObject> anchor_;
    std::string lastAction_;

    // Menus.
    bool levelVisit_ = false, shopVisit_ = false;
    int highestOpenEnvironment_ = 0;
    std::array<bool, kEnvironments> finished_{};  // played to the last level
    int probing_ = 0;
    bool chosenEnvironment_ = false;
    int levelsPerEnvironment_ = 20;
    std::size_t wish_ = 0;
    bool inspecting_ = false;
    bool shopTrip_ = false;                          // going home to buy, not to play
    std::size_t playing_ = kWishes - 1;              // wish-list place of the weapon it plays
    std::array<std::optional<int>, kWishes> price_;  // as the shop's price tag read
    std::optional<int> cash_;                        // the balance as the bot knows it
    bool earningsCounted_ = false;
    ProgressionBot progression_{progress_};  // the talents and team screens

    // Missions.
    MissionView m_;
    bool fireHeld_ = false;
    bool missionRunning_ = false;
    double missionStartedAt_ = 0;
    bool resultRecorded_ = false;
    double resultSeenAt_ = -1;
    double lastResultAt_ = 0;
    AutoplayMission played_;
    std::optional<AutoplayMission> lastPlayed_;
    int failsInRow_ = 0;
    std::vector<AutoplayMission> results_;
    std::vector<AutoplayPurchase> purchases_;
    int won_ = 0;
    bool doubleTried_ = false, freeCashTried_ = false;

    PanelsBot panels_;
    ObjectiveBot objective_{progress_};
    CrossPromoBot crossPromo_;

    // Adverts.
    bool advertUp_ = false, advertRewarded_ = false, advertSkipped_ = false, skipThis_ = false;
    int rewardedSeen_ = 0;
    int videosWatched_ = 0, videosSkipped_ = 0, interstitialsClosed_ = 0;
};

}  // namespace

AutoplaySummary RunAutoplay(const AutoplayOptions& options, std::ostream* progress) {
    const auto wallStart = std::chrono::steady_clock::now();
    AutoplaySummary summary;
    summary.seed = options.settings.seed;

    engine::RuntimeOptions ro;
    ro.seed = static_cast<std::uint64_t>(static_cast<std::int64_t>(options.settings.seed));
    ro.buildList = options.buildList.empty() ? BuildList() : options.buildList;
    auto rt = std::make_unique<engine::Runtime>(std::move(ro));
    // A new run reset every class-wide value, the current settings among them.
    engine::Settings::SetCurrent(options.settings);
    engine::Log::ClearCapture();
    if (options.diskStore)
        PlayerPrefs::SetStore(engine::OpenPrefsStore(options.settings.dataDir));
    else
        PlayerPrefs::SetStore(std::make_shared<engine::MemoryPrefsStore>());
    summary.diskStore = options.diskStore;
    // Two runs on one data folder would each overwrite the other's earnings.
    if (const engine::PrefsStatus store = PlayerPrefs::Status(); store.folderInUse) {
        summary.stopped = "error";
        summary.error = store.reason + "; this run did not start";
    }

    const double frameSeconds = rt->clock().frameSeconds();
    Bot bot(*rt, options, progress);
    double now = 0;
    if (summary.stopped.empty() && !rt->BootScene(0)) {
        summary.stopped = "error";
        summary.error = rt->failed() ? rt->fatalError() : "the first scene could not be loaded";
    }
    while (summary.stopped.empty()) {
        if (options.missions > 0 && static_cast<int>(bot.results().size()) >= options.missions) {
            summary.stopped = "missions";
            break;
        }
        if (options.minutes > 0 && now >= options.minutes * 60.0) {
            summary.stopped = "minutes";
            break;
        }
        if (now - bot.lastResultAt() > options.stuckMinutes * 60.0) {
            summary.stopped = "stuck";
            summary.error =
                "no mission result for " + Clock(options.stuckMinutes * 60.0) + " of game time; " + bot.Whereabouts();
            break;
        }
        bot.Act(now, frameSeconds);
        rt->Step();
        ++summary.frames;
        now = static_cast<double>(summary.frames) * frameSeconds;
        if (rt->failed()) {
            summary.stopped = "error";
            summary.error = "the run stopped: " + rt->fatalError();
        } else if (rt->quitRequested() || engine::Application::isQuitRequested()) {
            summary.stopped = "error";
            summary.error = "the game quit; " + bot.Whereabouts();
        }
    }
    bot.ClearInput();

    summary.missions = bot.results();
    summary.purchases = bot.purchases();
    summary.environmentNames = EnvironmentNames();
    for (const AutoplayMission& m : summary.missions) (m.won ? summary.won : summary.lost) += 1;
    summary.simulatedSeconds = now;
    {
        summary.cash = GameConfiguration::getTotalCash();
        for (int e = 0; e < kEnvironments; ++e)
            summary.levelsUnlocked[static_cast<std::size_t>(e)] = GameConfiguration::UnlockedLevelCount(e);
        summary.weapon = PlayerPrefs::GetInt(PrefKey::SelectedGun, 0);
        summary.weaponName = std::string(GameConfiguration::WeaponCode(summary.weapon));
        summary.progression = ReadProgression(bot.progression());
        summary.videosWatched = bot.videosWatched();
        summary.videosSkipped = bot.videosSkipped();
        summary.interstitialsClosed = bot.interstitialsClosed();
        summary.panels = bot.panels();
        summary.objective = bot.objective();
        summary.crossPromo = bot.crossPromo();
        summary.videosPaid = TarkAdsManager::videosPaid.get();
        summary.cashFromVideos = TarkAdsManager::videoCashPaid.get();
        summary.events = TakeAutoplayEvents();
    }
    if (options.diskStore && !PlayerPrefs::Status().folderInUse) {
        PlayerPrefs::Save();  // one last attempt for changes the disk refused
        if (const engine::PrefsStatus store = PlayerPrefs::Status(); !store.AllSaved()) summary.notSaved = store.Text();
    }
    TouchInput::ReleaseAll();
    rt.reset();
    PlayerPrefs::SetStore(nullptr);

    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    if (summary.frames > 0)
        summary.microsecondsPerFrame = summary.wallSeconds * 1e6 / static_cast<double>(summary.frames);
    if (summary.wallSeconds > 0) summary.speed = summary.simulatedSeconds / summary.wallSeconds;
    return summary;
}

std::string AutoplaySummaryText(const AutoplaySummary& s) {
    std::ostringstream out;
    out << "seed: " << s.seed << '\n';
    out << "missions: " << s.missions.size() << " (won " << s.won << ", lost " << s.lost << ")\n";
    out << "cash: " << s.cash << '\n';
    out << "levels unlocked:";
    for (std::size_t e = 0; e < s.levelsUnlocked.size(); ++e)
        out << (e ? ", " : " ") << (e < s.environmentNames.size() ? s.environmentNames[e] : std::to_string(e + 1))
            << ' ' << s.levelsUnlocked[e];
    out << '\n';
    out << "weapon: " << (s.weaponName.empty() ? "none" : s.weaponName) << " (number " << s.weapon << ")\n";
    out << "bought:";
    if (s.purchases.empty()) out << " nothing";
    for (std::size_t i = 0; i < s.purchases.size(); ++i)
        out << (i ? ", " : " ") << s.purchases[i].weapon << " for " << s.purchases[i].price;
    out << '\n';
    out << ProgressionText(s.progression);
    out << "videos: " << s.videosWatched << " watched, " << s.videosSkipped << " skipped, " << s.videosPaid << " paid ("
        << s.cashFromVideos << " cash)" << (s.videoPayoutsMatch() ? "" : " MISMATCH") << "; " << s.interstitialsClosed
        << " interstitials closed\n";
    out << "objective levels: " << s.objective.won << " won, " << s.objective.lost << " lost of " << s.objective.played
        << " played; " << s.objective.levelsOpen << " open\n";
    const AutoplayPanelsFigures& p = s.panels;
    out << "grenades: " << p.grenadesBought << " bought, " << p.grenadesGiven << " given, " << p.grenadesUsed
        << " used; medikits: " << p.medikitsBought << " bought, " << p.medikitsGiven << " given, " << p.medikitsUsed
        << " used" << (p.stockNeverNegative() ? "" : " NEGATIVE STOCK") << "; settings opened "
        << (p.settingsOpened ? "once" : "never") << '\n';
    out << "cross-promotion: " << s.crossPromo.iconTaps << " icon taps, " << s.crossPromo.interstitialsClosed
        << " interstitials closed (" << s.crossPromo.installTaps << " with install)\n";
    out << AutoplayEventsText(s.events);
    out << "frames simulated: " << s.frames << " (" << Clock(s.simulatedSeconds) << " of game time)\n";
    out << "stopped: " << s.stopped << (s.error.empty() ? "" : ": " + s.error) << '\n';
    if (!s.notSaved.empty()) out << "progress was not saved: " << s.notSaved << '\n';
    char wall[160];
    std::snprintf(wall, sizeof wall, "wall time: %.2f s, frame cost %.1f us, %.0fx real time\n", s.wallSeconds,
                  s.microsecondsPerFrame, s.speed);
    out << wall;
    return out.str();
}

engine::Json AutoplaySummaryJson(const AutoplaySummary& s) {
    engine::Json missions = engine::Json::array();
    for (const AutoplayMission& m : s.missions) {
        engine::Json j = {{"environment", m.environment + 1},
                          {"environmentName", m.environmentName},
                          {"level", m.level + 1},
                          {"weapon", m.weapon},
                          {"won", m.won}};
        if (!m.reason.empty()) j["reason"] = m.reason;
        j["seconds"] = std::round(m.seconds * 100.0) / 100.0;
        missions.push_back(std::move(j));
    }
    engine::Json unlocked = engine::Json::array();
    for (int v : s.levelsUnlocked) unlocked.push_back(v);
    engine::Json out = {{"seed", s.seed},
                        {"missions", s.missions.size()},
                        {"won", s.won},
                        {"lost", s.lost},
                        {"cash", s.cash},
                        {"levelsUnlocked", std::move(unlocked)},
                        {"environments", s.environmentNames},
                        {"weapon", s.weapon},
                        {"weaponName", s.weaponName},
                        {"videos",
                         {{"watched", s.videosWatched},
                          {"skipped", s.videosSkipped},
                          {"paid", s.videosPaid},
                          {"cash", s.cashFromVideos},
                          {"payoutsMatch", s.videoPayoutsMatch()},
                          {"interstitialsClosed", s.interstitialsClosed}}},
                        {"objective",
                         {{"played", s.objective.played},
                          {"won", s.objective.won},
                          {"lost", s.objective.lost},
                          {"levelsOpen", s.objective.levelsOpen}}},
                        {"panels",
                         {{"grenadesBought", s.panels.grenadesBought},
                          {"grenadesGiven", s.panels.grenadesGiven},
                          {"grenadesUsed", s.panels.grenadesUsed},
                          {"medikitsBought", s.panels.medikitsBought},
                          {"medikitsGiven", s.panels.medikitsGiven},
                          {"medikitsUsed", s.panels.medikitsUsed},
                          {"stockNeverNegative", s.panels.stockNeverNegative()}}},
                        {"crossPromo",
                         {{"iconTaps", s.crossPromo.iconTaps},
                          {"interstitialsClosed", s.crossPromo.interstitialsClosed},
                          {"installTaps", s.crossPromo.installTaps}}},
                        {"frames", s.frames},
                        {"simulatedSeconds", std::round(s.simulatedSeconds * 1000.0) / 1000.0},
                        {"stopped", s.stopped}};
    if (!s.error.empty()) out["error"] = s.error;
    if (s.diskStore) out["saved"] = s.notSaved.empty();
    if (!s.notSaved.empty()) out["notSaved"] = s.notSaved;
    out["results"] = std::move(missions);
    engine::Json purchases = engine::Json::array();
    for (const AutoplayPurchase& p : s.purchases)
        purchases.push_back({{"weapon", p.weapon}, {"price", p.price}, {"afterMission", p.afterMission}});
    out["purchases"] = std::move(purchases);
    out["events"] = AutoplayEventsJson(s.events);
    out["progression"] = ProgressionJson(s.progression);
    out["wall"] = {{"seconds", s.wallSeconds}, {"microsecondsPerFrame", s.microsecondsPerFrame}, {"speed", s.speed}};
    return out;
}

}  // namespace squad
