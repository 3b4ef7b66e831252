/*
 * Tells the launcher that the program has started. complete_startup takes an ID, such as the one
 * startup_id_of_environment reads, and broadcasts the text in client messages on the root window;
 * with an empty ID or a lost connection it does nothing.
 */
#include "display/x11/startup_notification.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {
namespace {

// Each message carries 20 bytes of the text; the first has its own type.
constexpr std::size_t kBytesPerMessage = 20;

std::string quoted(const std::string& value) {
  std::string out = "\"";
  for (char c : value) {
    if (c == '"' || c == '\\') {
      out += '\\';
    }
    out += c;
  }
  return out + "\"";
}

}  // namespace

std::string startup_id_of_environment() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  return id != nullptr ? id : "";
}

void complete_startup(const Connection& connection, ::Window window, const std::string& id) {
  if (id.empty() || connection.lost()) {
    return;
  }
  std::string text = "remove: ID=" + quoted(id);
  // The zero byte marks the end for the receiver, so it is sent too. An eight-letter ID makes 11 +
  // 10 + 1 = 22 bytes: one message of 20 and one of 2, zero-filled.
  text.push_back('\0');
  ::Display* display = connection.display();
  for (std::size_t at = 0; at < text.size(); at += kBytesPerMessage) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 8;
    event.xclient.message_type =
        at == 0 ? connection.atoms().net_startup_info_begin : connection.atoms().net_startup_info;
    std::memcpy(event.xclient.data.b, text.data() + at,
                std::min(kBytesPerMessage, text.size() - at));
    XSendEvent(display, connection.root(), False, PropertyChangeMask, &event);
  }
  XFlush(display);
}

}  // namespace platform::x11
