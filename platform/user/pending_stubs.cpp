// Stand-ins for pieces that land separately: removed as each lands.
#include "platform/win16.h"
#include "user/services.h"
#include "user/system.h"

namespace platform {
void register_control_classes() {}
}  // namespace platform
