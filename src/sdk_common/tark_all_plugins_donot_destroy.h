// The services' persistent root: it survives every scene load and carries the one setting
// the services read from it, which configuration server they talk to. A scene without a
// root means no configuration server (`NONE`).
#pragma once

#include "platform/engine.h"

enum class DomainName { NONE, BRISCO_DOT_COM, UMBREL_DOT_COM };

class TarkAllPluginsDonotDestroy : public engine::Behaviour {
public:
    static constexpr const char* kClassName = "TarkAllPluginsDonotDestroy";

    DomainName _domianNameURL = DomainName::NONE;

    void Start() override;

    // The current root, found among the loaded scenes on first use (and then kept across
    // scene loads); null when there is none.
    static TarkAllPluginsDonotDestroy* instance();
    // The root's domain choice, NONE without a root.
    static DomainName CurrentDomain();

    static inline engine::ClassState<engine::Ref<TarkAllPluginsDonotDestroy>> _instance{};
};
