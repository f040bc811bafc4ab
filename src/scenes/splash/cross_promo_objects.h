// The cross-promotion objects the splash scene builds with the other services; each keeps
// itself across scene loads.
//
// "CrossPromoCanvas" (drawn above the screens) with CrossPromoClientController: panel
// "_CrossPromoPannel" holding the icon button "_crossPromoBtn" (its picture is the app's
// icon; animation "IconAnim"), the badge "_Bagde" and the hide button "_hideButton".
// "CrossPromoInterstitialCanvas" (above everything but the popup) with CrossPromoInterstitial:
// the full-screen "_interstitialPanel" (hidden) with the picture "_adImage", "_installButton"
// and "CloseBtn". "CrossPromotionServerController": the queries and downloads, which start
// as soon as it is built.
#pragma once

class CrossPromotionServerController;

CrossPromotionServerController* BuildCrossPromotion();
