// Text handed between programs through a pipe, as the clipboard and the primary selection do:
// the text types offered and asked for, reads within the limits every back end keeps
// (display/pasted_text.h) and writes that end within a second, so a program that never answers
// (or never reads) cannot hang the shell or be held up by it.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "base/unique_fd.h"
#include "display/wayland/proxy.h"

namespace platform::wayland {

// The text types, best first: what a selection of ours offers.
extern const char* const kTextTypes[5];

// The best text type among those an offer lists, or nullptr when it has none.
const char* best_text_type(const std::vector<std::string>& offered);

// The text another program offers with `types`, as a paste takes it: `receive` asks it to write
// one type into a pipe's write end; the text is read until it closes it or 64 KiB have come
// (then its start is kept), and is nothing when 2 s pass first or the offer holds no text.
std::string read_offered_text(wl_display* display, const std::vector<std::string>& types,
                              const std::function<void(const char* type, int fd)>& receive);

// Writes `text` for the other program until all is written, it stops reading, or a second has
// passed; the descriptor is closed afterwards (that ends the transfer).
void send_text(UniqueFd fd, const std::string& text);

}  // namespace platform::wayland
