// The gameplay scenes "GamePlay_1" ... "GamePlay_6" (environments 0 to 5), all from one
// builder over resources/content/missions.json. The menu loads "GamePlay_<e + 1>" for
// environment e; each scene holds only its own environment's data (element 0 of the wave
// manager's lists), and its level table is read at the stored level of that environment.
//
// Objects referenced by a named field of a game class are named after the field. The tree:
//   "NPC Manager" (registry of live enemies)
//   "Environment" (environments[0], switched on by the wave manager): "Floor",
//     "SpawnPoints" ("SP_0".."SP_n"), "PatrolRoutes" ("Route_0".. each with "Waypoint i")
//   "Player" (the kit's rig, CustomCharacterController on the root; "Main Camera/Weapons"
//     holds one child per weapon of the content, named after it)
//   "GameStat" (GameStat + EnemyCounter), "WaveManager", "OnObjectives", "CutSceneScript",
//   "BankCutscene", "CutSceneObject", "LevelAssetGroup"
//   "GameplayCanvas":
//     "GamePlayUI": gameplayTimeText, RemainingText, companionImage, companionHealthBar,
//       crossImage, "playerHealthBar", "healthText", "FireBtn" and "FireBtnLeft" (fireBtns),
//       "ReloadBtn", "JumpBtn", "GrenadeBtn" (gernadeLeftText), "medicKitBtn" (medicKitText),
//       "PauseBtn", "AutoShootBtn", "WeaponBtn", headShotImage, zoomImage, CollectedText,
//       captureFlagInicator, "Crosshair"
//     ObjectivePanel ("ObjectiveText", "ObjectiveOkBtn"), talentsBar (healthObject/health,
//       moreCoinsObject/moreCoins, moreBulletsObject/moreBullets, rapidReloadObject/
//       rapidReload, rapidFireObject/rapidFire, morePowerObject/morePower),
//     PausePanel ("ResumeBtn", "PauseRestartBtn", "PauseHomeBtn", talentsBarForPause),
//     CompletePanel (RewardText, KillReward, "NextBtn", "CompleteRestartBtn",
//       "CompleteHomeBtn", doubleRewardedVideoBtn, tryWeaponBtn with tryWeaponImage and
//       watchVideoImage, moreCoinsBtn with moreCoinsText),
//     FailPanel ("FailRestartBtn", "FailHomeBtn"), FailPanelInifiniteMode
//       ("InfiniteRestartBtn", "InfiniteHomeBtn"),
//     StatsPanel (TotalCash, HeadShot, Timeremain, totalEnemykilled, NoofCollectcoinpack,
//       Coincollected, Coinheadshot, Cointime, Coinenemykilled),
//     "GamePlayWeaponSelection" (weaponSelectionPanel), giftPanel ("giftImage",
//       "GiftVideoBtn", "GiftCloseBtn"), RateUsPanel ("Star_1".."Star_5" each with
//       "fillStar", yesBTN, noBTN, "RateLaterBtn"), LoadingPanel, "FadeImage", "FadeImage2"
//   "TarkSoundManager" only when no sound manager lives yet (a scene booted on its own):
//     the clips of content/clips.json and the gameplay clips of missions.json.
//
// The HUD's FireBtn, FireBtnLeft, ReloadBtn, JumpBtn, GrenadeBtn, ZoomBtn and NextWeaponBtn are
// touch buttons for "Fire", "Reload", "Jump", "Throw Grenade", "Zoom" and "Next Weapon": a tap
// on one is a tap of its touch button; front ends may also press those names directly.
#pragma once

#include <string>
#include <vector>

#include "platform/core/scene.h"
#include "scenes/content/missions_content.h"

// Builds the gameplay scene of `environment` from `content`. Throws engine::ContentError
// when the content has no such environment.
void BuildGameplayScene(const MissionsContent& content, int environment);

// The build-list entry of environment's scene: its build calls LoadMissionsContent, so a
// wrong file throws engine::ContentError and stops that build.
engine::SceneEntry GameplaySceneEntry(int environment);

// The content of `environment`; throws engine::ContentError when there is none.
const MissionEnvironmentContent& EnvironmentOf(const MissionsContent& content, int environment);

// A scene booted on its own (tests, drive) has no first scene to bring the sound manager:
// this gives it one, and adds the content's gameplay clips to whichever manager lives. It
// also registers the kit's own clips (InstallKitSounds) for the player and characters built next.
void EnsureSoundManager(const MissionsContent& content);

// "GamePlay_<environment + 1>".
std::string GameplaySceneName(int environment);

inline constexpr int kGameplaySceneCount = 6;
