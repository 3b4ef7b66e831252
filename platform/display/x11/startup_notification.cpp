/*
 * Builds startup-notification texts and broadcasts them through the root window as a run of
 * 20-byte client messages. complete_startup() joins the steps for an id, such as the one
 * startup_id_of_environment() returns, and does nothing when it is empty.
 */
#include "display/x11/startup_notification.h"

#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace platform::x11 {
namespace {

// Each message carries 20 bytes of the text; the first has its own type.
constexpr std::size_t kBytesPerMessage = 20;

// An empty value is no number, so it is written as "" instead of leaving nothing after the equals
// sign.
bool is_number(const std::string& value) {
  return !value.empty() &&
         std::all_of(value.begin(), value.end(), [](char c) { return c >= '0' && c <= '9'; });
}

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

// Type "remove" with ID set to app-1 gives: remove: ID="app-1"
std::string startup_message(std::string_view type, const std::vector<StartupKey>& keys) {
  std::string text(type);
  text += ':';
  for (const StartupKey& key : keys) {
    text += ' ' + key.name + '=' + (is_number(key.value) ? key.value : quoted(key.value));
  }
  return text;
}

// Program app, process 120, sequence 3, host box and input time 4500 give app-120-3-box_TIME4500.
// CurrentTime is no real moment, so it adds no suffix.
std::string new_startup_id(const std::string& program_name, unsigned sequence, Time input_time) {
  std::string id = program_name + '-' + std::to_string(getpid()) + '-' + std::to_string(sequence);
  const std::string host = host_name();
  if (!host.empty()) {
    id += '-' + host;
  }
  if (input_time != CurrentTime) {
    id += "_TIME" + std::to_string(input_time);
  }
  return id;
}

void send_startup_message(const Connection& connection, ::Window window, const std::string& text) {
  if (connection.lost()) {
    return;
  }
  std::string bytes = text;
  // The terminating zero is sent too, as it tells receivers where the text ends: 40 bytes of text
  // make 41, sent in three messages of 20, 20 and 1.
  bytes.push_back('\0');
  ::Display* display = connection.display();
  for (std::size_t at = 0; at < bytes.size(); at += kBytesPerMessage) {
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.format = 8;
    // The first message's type marks where a new text starts; the window, the same in each, ties
    // the rest to it.
    event.xclient.message_type =
        at == 0 ? connection.atoms().net_startup_info_begin : connection.atoms().net_startup_info;
    std::memcpy(event.xclient.data.b, bytes.data() + at,
                std::min(kBytesPerMessage, bytes.size() - at));
    XSendEvent(display, connection.root(), False, PropertyChangeMask, &event);
  }
  XFlush(display);
}

std::string startup_id_of_environment() {
  const char* id = std::getenv("DESKTOP_STARTUP_ID");
  return id != nullptr ? id : "";
}

void complete_startup(const Connection& connection, ::Window window, const std::string& id) {
  if (!id.empty()) {
    send_startup_message(connection, window, startup_message("remove", {{"ID", id}}));
  }
}

}  // namespace platform::x11
