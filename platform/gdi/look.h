// The two looks a window may be drawn in: the flat classic one and the grey 3D one.
#pragma once

namespace platform {

enum class Look { flat, three_d };

}  // namespace platform
