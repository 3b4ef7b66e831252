// nebbo-report STATUS
//
// Registers the message "NebboMessage" and posts it to every top-level window of the user's
// processes, with STATUS (0..65535, decimal) as its wParam and 0 as its lParam. Exit status 0 when
// at least one window was reached, 1 when none was, 2 for a bad command line.
#include <charconv>
#include <cstdio>
#include <optional>
#include <string_view>

#include "platform/registered_messages.h"
#include "user/message_port.h"

namespace {

constexpr int kReached = 0;
constexpr int kNoneReached = 1;
constexpr int kBadUsage = 2;

// Plain decimal digits only: no sign, blank or other text around them.
std::optional<WPARAM> parse_status(std::string_view text) {
  unsigned int value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || text.front() < '0' || text.front() > '9' || error != std::errc() ||
      stop != end || value > 0xFFFF) {
    return std::nullopt;
  }
  return static_cast<WPARAM>(value);
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<WPARAM> status = argc == 2 ? parse_status(argv[1]) : std::nullopt;
  if (!status) {
    std::fprintf(stderr,
                 "usage: nebbo-report STATUS\n"
                 "Posts the start status STATUS (a decimal number from 0 to 65535) to every\n"
                 "window waiting for \"NebboMessage\".\n");
    return kBadUsage;
  }
  UINT message = RegisterWindowMessage("NebboMessage");
  if (message == 0) {
    return kNoneReached;  // the platform has said why
  }
  platform::RemoteMessage report{platform::kEveryTopLevelWindow, message, *status, 0};
  if (platform::broadcast_to_processes(report, false) == 0) {
    std::fprintf(stderr, "nebbo-report: no window is waiting for the report\n");
    return kNoneReached;
  }
  return kReached;
}
