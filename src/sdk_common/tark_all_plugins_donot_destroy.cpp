// See tark_all_plugins_donot_destroy.h.
#include "sdk_common/tark_all_plugins_donot_destroy.h"

namespace {
// Keeping a child would not work (only roots survive a load), so the whole tree is kept.
void KeepAcrossLoads(engine::Component* c) { engine::DontDestroyOnLoad(c->transform()->root()->gameObject()); }
}  // namespace

void TarkAllPluginsDonotDestroy::Start() { KeepAcrossLoads(this); }

TarkAllPluginsDonotDestroy* TarkAllPluginsDonotDestroy::instance() {
    if (TarkAllPluginsDonotDestroy* current = _instance->get()) return current;
    TarkAllPluginsDonotDestroy* found = engine::FindObjectOfType<TarkAllPluginsDonotDestroy>();
    if (!found) return nullptr;
    _instance = engine::Ref<TarkAllPluginsDonotDestroy>(found);
    KeepAcrossLoads(found);
    return found;
}

DomainName TarkAllPluginsDonotDestroy::CurrentDomain() {
    const TarkAllPluginsDonotDestroy* root = instance();
    return root ? root->_domianNameURL : DomainName::NONE;
}
