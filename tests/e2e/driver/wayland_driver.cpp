// wayland-driver: what a person does at a Wayland desktop, for the end-to-end tests, through the
// protocols compositors offer to tools of that kind:
//   - a pointer: kwin's org_kde_kwin_fake_input, or wlroots' zwlr_virtual_pointer_v1 (sway);
//   - a keyboard: org_kde_kwin_fake_input (sway's keyboard is wtype's);
//   - an input method: zwp_input_method_v2 (sway), or with --input-method-v1 the
//     zwp_input_method_v1 that kwin grants only to the program it starts itself.
//
// Commands come one a line on standard input (or from the file --commands names); each is
// answered with "ok" once the compositor has seen it, or "error: ..." (on standard output, or the
// file --events names). The input method reports what the compositor tells it, a line each:
// "im activate", "im deactivate", "im content_type HINT PURPOSE", "im rectangle X Y W H",
// "im done", "im unavailable".
//
//   pointer X Y        moves the pointer to a point of the screenshots (output pixels)
//   button N down|up   N 1 left, 2 middle, 3 right
//   click X Y [N]      moves there, presses and releases (button 1 unless N)
//   key COMBO          presses the keys of alt+F4, shift+Home, Return... and releases them
//   type TEXT          types ASCII text on the compositor's US keymap
//   preedit TEXT       the input method composes TEXT (cursor at its end); "preedit" alone clears
//   commit TEXT        the input method commits TEXT
#include <fcntl.h>
#include <linux/input-event-codes.h>
#include <poll.h>
#include <unistd.h>
#include <wayland-client.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fake-input-client-protocol.h"
#include "input_methods.h"
#include "test-input-protocols-client-protocol.h"
#include "us_keys.h"

namespace driver {
namespace {

struct Options {
  bool input_method_v1 = false;
  bool input_method_v2 = false;
  double pixels_per_unit = 1;  // output pixels per unit of the compositor's global space
  const char* commands = nullptr;
  const char* events = nullptr;
};

struct Globals {
  wl_seat* seat = nullptr;
  wl_output* output = nullptr;
  wl_compositor* compositor = nullptr;
  org_kde_kwin_fake_input* fake_input = nullptr;
  zwlr_virtual_pointer_manager_v1* pointer_manager = nullptr;
  zwp_input_method_manager_v2* input_method_manager = nullptr;
  zwp_input_method_v1* input_method_v1 = nullptr;
  int output_width = 0;  // the current mode, in pixels
  int output_height = 0;
};

void on_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width, std::int32_t height,
             std::int32_t) {
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    static_cast<Globals*>(data)->output_width = width;
    static_cast<Globals*>(data)->output_height = height;
  }
}
const wl_output_listener kOutputListener = {
    .geometry = [](void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                   std::int32_t, const char*, const char*, std::int32_t) {},
    .mode = on_mode,
    .done = [](void*, wl_output*) {},
    .scale = [](void*, wl_output*, std::int32_t) {},
};

void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
  auto& g = *static_cast<Globals*>(data);
  auto is = [interface](const wl_interface& wanted) {
    return std::strcmp(interface, wanted.name) == 0;
  };
  auto bind = [&](const wl_interface& wanted, std::uint32_t highest) {
    return wl_registry_bind(registry, name, &wanted, std::min(version, highest));
  };
  if (is(wl_seat_interface) && g.seat == nullptr) {
    g.seat = static_cast<wl_seat*>(bind(wl_seat_interface, 1));
  } else if (is(wl_output_interface) && g.output == nullptr) {
    g.output = static_cast<wl_output*>(bind(wl_output_interface, 2));
    wl_output_add_listener(g.output, &kOutputListener, &g);
  } else if (is(wl_compositor_interface)) {
    g.compositor = static_cast<wl_compositor*>(bind(wl_compositor_interface, 4));
  } else if (is(org_kde_kwin_fake_input_interface)) {
    g.fake_input =
        static_cast<org_kde_kwin_fake_input*>(bind(org_kde_kwin_fake_input_interface, 4));
  } else if (is(zwlr_virtual_pointer_manager_v1_interface)) {
    g.pointer_manager = static_cast<zwlr_virtual_pointer_manager_v1*>(
        bind(zwlr_virtual_pointer_manager_v1_interface, 1));
  } else if (is(zwp_input_method_manager_v2_interface)) {
    g.input_method_manager =
        static_cast<zwp_input_method_manager_v2*>(bind(zwp_input_method_manager_v2_interface, 1));
  } else if (is(zwp_input_method_v1_interface)) {
    g.input_method_v1 = static_cast<zwp_input_method_v1*>(bind(zwp_input_method_v1_interface, 1));
  }
}
const wl_registry_listener kRegistryListener = {
    .global = on_global, .global_remove = [](void*, wl_registry*, std::uint32_t) {}};

std::uint32_t now_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

std::vector<std::string_view> words(std::string_view line) {
  std::vector<std::string_view> out;
  std::size_t pos = 0;
  while (pos < line.size()) {
    while (pos < line.size() && line[pos] == ' ') {
      ++pos;
    }
    const std::size_t end = std::min(line.find(' ', pos), line.size());
    if (end > pos) {
      out.push_back(line.substr(pos, end - pos));
    }
    pos = end;
  }
  return out;
}

unsigned evdev_button(int classic) {
  return classic == 2 ? BTN_MIDDLE : classic == 3 ? BTN_RIGHT : BTN_LEFT;
}

class Driver {
 public:
  Driver(wl_display* display, Globals& globals, const Options& options, FILE* events)
      : display_(display), g_(globals), options_(options), events_(events) {}

  bool start(std::string* error);
  // Runs one command line; false with *error set when it cannot be done.
  bool run(std::string_view line, std::string* error);

 private:
  bool move_pointer(int x, int y, std::string* error);
  bool button(int classic, bool down, std::string* error);
  bool key(unsigned code, bool down, std::string* error);
  bool key_combo(std::string_view combo, std::string* error);
  bool type(std::string_view text, std::string* error);
  void pointer_frame();

  wl_display* display_;
  Globals& g_;
  const Options& options_;
  FILE* events_;
  zwlr_virtual_pointer_v1* virtual_pointer_ = nullptr;
  std::unique_ptr<InputMethod> input_method_;
};

bool Driver::start(std::string* error) {
  if (g_.fake_input != nullptr) {
    org_kde_kwin_fake_input_authenticate(g_.fake_input, "wayland-driver", "end-to-end tests");
  } else if (g_.pointer_manager != nullptr) {
    // Made at once: the seat has a pointer from now on, before the programs under test start.
    virtual_pointer_ =
        zwlr_virtual_pointer_manager_v1_create_virtual_pointer(g_.pointer_manager, g_.seat);
  }
  if (options_.input_method_v1) {
    if (g_.input_method_v1 == nullptr) {
      *error = "the compositor grants no zwp_input_method_v1 to this program";
      return false;
    }
    input_method_ = make_input_method_v1(g_.input_method_v1, events_);
  } else if (options_.input_method_v2) {
    if (g_.input_method_manager == nullptr || g_.seat == nullptr || g_.compositor == nullptr) {
      *error = "the compositor offers no zwp_input_method_manager_v2";
      return false;
    }
    input_method_ = make_input_method_v2(g_.input_method_manager, g_.seat, g_.compositor, events_);
  }
  return true;
}

void Driver::pointer_frame() {
  if (virtual_pointer_ != nullptr) {
    zwlr_virtual_pointer_v1_frame(virtual_pointer_);
  }
}

bool Driver::move_pointer(int x, int y, std::string* error) {
  if (g_.fake_input != nullptr) {
    org_kde_kwin_fake_input_pointer_motion_absolute(
        g_.fake_input, wl_fixed_from_double(x / options_.pixels_per_unit),
        wl_fixed_from_double(y / options_.pixels_per_unit));
    return true;
  }
  if (virtual_pointer_ == nullptr) {
    *error = "the compositor offers no way to move a pointer";
    return false;
  }
  if (g_.output_width <= 0 || g_.output_height <= 0) {
    *error = "the output's size is not known";
    return false;
  }
  zwlr_virtual_pointer_v1_motion_absolute(virtual_pointer_, now_ms(), x, y, g_.output_width,
                                          g_.output_height);
  pointer_frame();
  return true;
}

bool Driver::button(int classic, bool down, std::string* error) {
  const unsigned state = down ? 1 : 0;
  if (g_.fake_input != nullptr) {
    org_kde_kwin_fake_input_button(g_.fake_input, evdev_button(classic), state);
    return true;
  }
  if (virtual_pointer_ == nullptr) {
    *error = "the compositor offers no way to press a button";
    return false;
  }
  zwlr_virtual_pointer_v1_button(virtual_pointer_, now_ms(), evdev_button(classic), state);
  pointer_frame();
  return true;
}

bool Driver::key(unsigned code, bool down, std::string* error) {
  if (g_.fake_input == nullptr) {
    *error = "the compositor offers no fake keyboard";
    return false;
  }
  org_kde_kwin_fake_input_keyboard_key(g_.fake_input, code, down ? 1 : 0);
  return true;
}

bool Driver::key_combo(std::string_view combo, std::string* error) {
  std::vector<unsigned> codes;
  std::size_t pos = 0;
  while (pos <= combo.size()) {
    const std::size_t end = std::min(combo.find('+', pos), combo.size());
    const std::string_view name = combo.substr(pos, end - pos);
    auto code = key_by_name(name);
    if (!code) {
      *error = "unknown key " + std::string(name);
      return false;
    }
    codes.push_back(*code);
    pos = end + 1;
  }
  for (unsigned code : codes) {
    if (!key(code, true, error)) {
      return false;
    }
  }
  for (auto it = codes.rbegin(); it != codes.rend(); ++it) {
    key(*it, false, error);
  }
  return true;
}

bool Driver::type(std::string_view text, std::string* error) {
  for (char c : text) {
    auto typed = key_for_character(c);
    if (!typed) {
      *error = std::string("no US key types ") + c;
      return false;
    }
    if (typed->shift && !key(KEY_LEFTSHIFT, true, error)) {
      return false;
    }
    key(typed->code, true, error);
    key(typed->code, false, error);
    if (typed->shift) {
      key(KEY_LEFTSHIFT, false, error);
    }
    // Each key seen before the next: a compositor may merge a press and release it gets at once.
    wl_display_roundtrip(display_);
  }
  return true;
}

bool Driver::run(std::string_view line, std::string* error) {
  const std::vector<std::string_view> w = words(line);
  if (w.empty()) {
    return true;
  }
  const std::string_view command = w[0];
  // The rest of the line after the command and one blank, kept as typed.
  const std::string_view rest = line.size() > command.size() + 1
                                    ? line.substr(line.find(command) + command.size() + 1)
                                    : std::string_view();
  auto number = [](std::string_view word) { return std::atoi(std::string(word).c_str()); };
  if (command == "pointer" && w.size() == 3) {
    return move_pointer(number(w[1]), number(w[2]), error);
  }
  if (command == "button" && w.size() == 3) {
    return button(number(w[1]), w[2] == "down", error);
  }
  if (command == "click" && (w.size() == 3 || w.size() == 4)) {
    const int which = w.size() == 4 ? number(w[3]) : 1;
    if (!move_pointer(number(w[1]), number(w[2]), error)) {
      return false;
    }
    wl_display_roundtrip(display_);
    return button(which, true, error) && button(which, false, error);
  }
  if (command == "key" && w.size() == 2) {
    return key_combo(w[1], error);
  }
  if (command == "type") {
    return type(rest, error);
  }
  if (command == "preedit" || command == "commit") {
    if (!input_method_) {
      *error = "no input method: start with --input-method-v2 or --input-method-v1";
      return false;
    }
    return command == "preedit" ? input_method_->preedit(std::string(rest), error)
                                : input_method_->commit(std::string(rest), error);
  }
  *error = "unknown command: " + std::string(line);
  return false;
}

Options parse_options(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--input-method-v1") {
      options.input_method_v1 = true;
    } else if (arg == "--input-method-v2") {
      options.input_method_v2 = true;
    } else if (arg == "--pixels-per-unit" && i + 1 < argc) {
      options.pixels_per_unit = std::atof(argv[++i]);
    } else if (arg == "--commands" && i + 1 < argc) {
      options.commands = argv[++i];
    } else if (arg == "--events" && i + 1 < argc) {
      options.events = argv[++i];
    } else {
      std::fprintf(stderr, "wayland-driver: unknown argument %s\n", argv[i]);
      std::exit(2);
    }
  }
  if (options.pixels_per_unit <= 0) {
    options.pixels_per_unit = 1;
  }
  return options;
}

// Reads commands as they come while the compositor's events are dispatched.
int serve(wl_display* display, Driver& driver, int commands, FILE* events) {
  std::string pending;
  for (;;) {
    while (wl_display_prepare_read(display) != 0) {
      wl_display_dispatch_pending(display);
    }
    wl_display_flush(display);
    pollfd items[2] = {{.fd = wl_display_get_fd(display), .events = POLLIN, .revents = 0},
                       {.fd = commands, .events = POLLIN, .revents = 0}};
    if (::poll(items, 2, -1) < 0 && errno != EINTR) {
      wl_display_cancel_read(display);
      return 1;
    }
    if (items[0].revents & POLLIN) {
      if (wl_display_read_events(display) < 0) {
        std::fprintf(stderr, "wayland-driver: the compositor ended the connection\n");
        return 1;
      }
    } else {
      wl_display_cancel_read(display);
    }
    if (wl_display_dispatch_pending(display) < 0) {
      std::fprintf(stderr, "wayland-driver: the compositor ended the connection\n");
      return 1;
    }
    if ((items[1].revents & (POLLIN | POLLHUP)) == 0) {
      continue;
    }
    char chunk[4096];
    const ssize_t got = ::read(commands, chunk, sizeof chunk);
    if (got <= 0) {
      return got == 0 ? 0 : 1;
    }
    pending.append(chunk, static_cast<std::size_t>(got));
    for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
      const std::string line = pending.substr(0, end);
      pending.erase(0, end + 1);
      std::string error;
      const bool done = driver.run(line, &error);
      wl_display_roundtrip(display);
      std::fprintf(events, done ? "ok\n" : "error: %s\n", error.c_str());
      std::fflush(events);
    }
  }
}

}  // namespace
}  // namespace driver

int main(int argc, char** argv) {
  using namespace driver;
  const Options options = parse_options(argc, argv);
  FILE* events = stdout;
  if (options.events != nullptr && (events = std::fopen(options.events, "a")) == nullptr) {
    std::fprintf(stderr, "wayland-driver: cannot open %s: %s\n", options.events,
                 std::strerror(errno));
    return 1;
  }
  int commands = 0;
  if (options.commands != nullptr && (commands = ::open(options.commands, O_RDWR)) < 0) {
    std::fprintf(stderr, "wayland-driver: cannot open %s: %s\n", options.commands,
                 std::strerror(errno));
    return 1;
  }
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "wayland-driver: cannot connect to the compositor: %s\n",
                 std::strerror(errno));
    return 1;
  }
  Globals globals;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kRegistryListener, &globals);
  wl_display_roundtrip(display);
  wl_display_roundtrip(display);  // the output's mode
  Driver driver(display, globals, options, events);
  std::string error;
  if (!driver.start(&error)) {
    std::fprintf(stderr, "wayland-driver: %s\n", error.c_str());
    return 1;
  }
  wl_display_roundtrip(display);
  std::fprintf(events, "ready\n");
  std::fflush(events);
  return serve(display, driver, commands, events);
}
