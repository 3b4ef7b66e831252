// What ATK asks of a toolkit: the application's root object, the toolkit's name, and event
// listeners for the window signals ("window:create" and the like), which ATK itself leaves to
// the toolkit. atk-bridge uses these to publish the tree.
#pragma once

#include <atk/atk.h>

namespace platform::a11y {

// Installs the hooks; `root` is what atk_get_root() gives from now on. `toolkit_name` and
// `toolkit_version` must outlive the hooks.
void install_atk_util_hooks(AtkObject* root, const char* toolkit_name, const char* toolkit_version);
void remove_atk_util_hooks();

}  // namespace platform::a11y
