// The text entry points the controls and the window system call: fonts of the current GdiState.
#include "gdi/gdi_state.h"
#include "gdi/text.h"

namespace platform::gdi {

const Font& font_for(std::string_view family, int point_size) {
  return GdiState::current().fonts().font_for(family, point_size);
}

const Font& dialog_font() {
  return GdiState::current().fonts().dialog_font();
}

const Font& caption_font() {
  return GdiState::current().fonts().caption_font();
}

}  // namespace platform::gdi
