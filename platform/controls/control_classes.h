// The built-in control classes (button, edit, static, list box, combo box); the System registers
// them when it starts.
#pragma once

namespace platform {

void register_control_classes();

}  // namespace platform
