// The wallet accessor of the cash-bundle screen: the cash offers add to the balance through
// it, and after each change it plays its coin sound, starts every cash label's count-up and
// tells its one refresh listener. It also shows and hides the cash-bundle screen.
//
// The balance key is a scene setting (CASH_STR_ASSIGN, "PlayerCash" by default): only when
// it is "Cash" do these amounts reach the wallet that the labels and the shop read.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/engine.h"

class cashBundlesManager : public engine::Behaviour {
public:
    // Scene data, in declared order.
    engine::Ref<engine::GameObject> canvasGameobject;
    std::vector<int> cashRewards_Videos{1000, 3000, 5000};
    engine::Ref<engine::GameObject> TOPBAR;
    engine::Ref<engine::AudioSource> coinRefreshSound;
    std::string CASH_STR_ASSIGN = "PlayerCash";

    static inline engine::ClassState<std::function<void()>> refreshDelegate{};
    static inline engine::ClassState<engine::Ref<cashBundlesManager>> instance{};
    static inline engine::ClassState<std::string> CASH_STR{std::string("PlayerCash")};

    void Awake() override;
    void Start() override;

    static void addCash(int cashi);
    static void setCash(int cashi);
    static int getCash();
    static void setRefreshDelegate(std::function<void()> methodName);
    static void showCashBundle();
    static void hideCashBundleS();
    static void popub_message(const std::string& msg);

    void allRefreshes();
    void showHideCashBundle(bool booleanV);
    void hideCashBundle() { showHideCashBundle(false); }
};
