// See tark_all_plugins_donot_destroy.h.
#include "sdk_common/tark_all_plugins_donot_destroy.h"

// Keeping a child would not work (only roots survive a load), so the whole tree is kept.
void TarkAllPluginsDonotDestroy::Start() { engine::DontDestroyOnLoad(transform()->root()->gameObject()); }

TarkAllPluginsDonotDestroy* TarkAllPluginsDonotDestroy::instance() { return engine::FindSingleInstance(_instance); }

DomainName TarkAllPluginsDonotDestroy::CurrentDomain() {
    const TarkAllPluginsDonotDestroy* root = instance();
    return root ? root->_domianNameURL : DomainName::NONE;
}
