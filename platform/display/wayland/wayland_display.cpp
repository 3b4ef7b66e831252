// The Wayland backend: each top-level window a TopLevel (toplevel or popup), input from the seat,
// and one poll() over the compositor's socket, the signal pipe, the wake pipe and the watched
// descriptors.
//
// The compositor places windows and gives the keyboard; the window system's rectangles are kept
// as it set them and used only for sizes and for placing popups relative to their owners. When
// the connection ends (the compositor went away, or it ended it for a protocol error) the program
// is asked to quit as at a session end, and keeps being asked until it does.
#include "display/wayland/wayland_display.h"

#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>
#include <map>
#include <vector>

#include "display/pipe.h"
#include "display/poll_timeout.h"
#include "display/quit_signals.h"
#include "display/scale.h"
#include "display/wayland/activation.h"
#include "display/wayland/globals.h"
#include "display/wayland/primary_selection.h"
#include "display/wayland/seat.h"
#include "display/wayland/selection.h"
#include "display/wayland/text_input.h"
#include "display/wayland/top_level.h"

namespace platform::wayland {
namespace {

// How long start-up waits for the compositor's answers.
constexpr auto kStartLimit = std::chrono::seconds(5);
// With the connection gone, how often a program that has not ended is asked again.
constexpr int kLostRetryMs = 250;

class WaylandDisplay final : public Display {
 public:
  static std::unique_ptr<WaylandDisplay> open(const std::string& program_name, std::string* error);
  ~WaylandDisplay() override;

  const char* window_system_name() const override { return "Wayland"; }
  int scale() const override {
    return input_.scale.fractional() ? input_.scale.grid().widest() : input_.scale.app;
  }
  int scale_120ths() const override { return input_.scale.grid().scale(); }
  ScreenMetrics metrics() const override { return metrics_; }
  void create_window(DisplayWindowId id, const WindowPlacement& placement) override;
  void destroy_window(DisplayWindowId id) override;
  void move_window(DisplayWindowId id, const Rect& rect) override;
  void show_window(DisplayWindowId id, bool visible) override;
  void set_title(DisplayWindowId id, const std::string& utf8_title) override;
  void set_icon(DisplayWindowId, const Surface&) override {}  // the .desktop entry's, by app id
  void set_modal_for(DisplayWindowId id, DisplayWindowId owner) override;
  void activate(DisplayWindowId) override {}  // the compositor alone gives the keyboard
  bool begin_move(DisplayWindowId id) override;
  void present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) override;
  std::optional<InputEvent> wait(int timeout_ms) override;
  void watch_fd(int fd) override;
  void wake() override;
  void beep() override {}  // Wayland has no bell
  std::string clipboard_text() override;
  void set_clipboard_text(const std::string& utf8) override;
  std::string primary_text() override;
  void set_primary_text(const std::string& utf8) override;
  void set_caret(DisplayWindowId id, const Rect& caret) override;
  LaunchHandoff begin_launch(const LaunchRequest& request) override;
  void clear_caret(DisplayWindowId id) override { set_caret(id, Rect{}); }

 private:
  explicit WaylandDisplay(std::string program_name);
  bool start(std::string* error);
  bool sync(std::string* error);
  void pump(int timeout_ms);
  void connection_lost();
  TopLevel* find(DisplayWindowId id);
  std::optional<WindowRole> role_of(wl_surface* surface);
  void hide_popups_of(DisplayWindowId id);
  void compute_metrics();

  std::string program_name_;
  std::string socket_name_;
  std::unique_ptr<QuitSignals> signals_;
  Pipe wake_;
  DisplayPtr display_;
  RegistryPtr registry_;
  Globals globals_;
  std::deque<InputEvent> pending_;
  InputState input_;
  WindowServices services_;
  ScreenMetrics metrics_;
  std::unique_ptr<Seat> seat_;
  std::unique_ptr<Clipboard> clipboard_;
  std::unique_ptr<PrimarySelection> primary_;
  std::unique_ptr<Activation> activation_;
  std::unique_ptr<TextInput> text_input_;
  std::vector<int> watched_;
  bool lost_ = false;
  std::map<DisplayWindowId, std::unique_ptr<TopLevel>> windows_;
};

WaylandDisplay::WaylandDisplay(std::string program_name)
    : program_name_(std::move(program_name)),
      input_(pending_, [this](wl_surface* surface) { return role_of(surface); }),
      services_{globals_, input_, program_name_, program_name_.c_str(),
                [this](wl_surface* surface) {
                  // The first window of ours on the screen takes the keyboard with our start's
                  // token.
                  if (activation_) {
                    activation_->activate_started(surface);
                  }
                }} {}

std::unique_ptr<WaylandDisplay> WaylandDisplay::open(const std::string& program_name,
                                                     std::string* error) {
  std::unique_ptr<WaylandDisplay> display(new WaylandDisplay(program_name));
  if (!display->start(error)) {
    return nullptr;
  }
  return display;
}

bool WaylandDisplay::start(std::string* error) {
  const char* socket = std::getenv("WAYLAND_DISPLAY");
  socket_name_ = socket != nullptr && *socket != '\0' ? socket : "wayland-0";
  signals_ = QuitSignals::install(error);
  if (!signals_) {
    return false;
  }
  if (!make_pipe(wake_)) {
    *error = std::string("cannot make the wake pipe: ") + std::strerror(errno);
    return false;
  }
  display_.reset(wl_display_connect(nullptr));
  if (!display_) {
    *error = "cannot connect to the Wayland compositor \"" + socket_name_ +
             "\": " + std::strerror(errno);
    return false;
  }
  registry_.reset(wl_display_get_registry(display_.get()));
  globals_.listen(registry_.get());
  if (!sync(error)) {
    return false;
  }
  const char* missing = !globals_.compositor ? "wl_compositor"
                        : !globals_.shm      ? "wl_shm"
                        : !globals_.wm_base  ? "xdg_wm_base"
                                             : nullptr;
  if (missing != nullptr) {
    *error = "the Wayland compositor \"" + socket_name_ + "\" does not offer " + missing +
             ", which windows need";
    return false;
  }
  if (globals_.seat) {
    seat_ = std::make_unique<Seat>(globals_, input_, program_name_.c_str());
  }
  globals_.ask_output_sizes();
  if (!sync(error)) {  // the outputs' and the seat's first events
    return false;
  }
  const int output_scale = globals_.output_scale();
  const std::optional<int> chosen = scale_from_environment(program_name_.c_str());
  input_.scale = Scale{chosen.value_or(output_scale), output_scale};
  // A compositor that scales by a fraction (wp_fractional_scale_manager_v1) gets buffers in the
  // output's own pixels, shown at the logical size by a viewport. The fraction is the output's
  // (its pixels against its size in the compositor's space): a surface's own preferred scale
  // comes only once it is shown, after its first drawing.
  if (!chosen && globals_.viewporter && globals_.fractional_scale_manager) {
    if (const int fraction = globals_.output_fraction(); fraction % kScaleUnit != 0) {
      input_.scale = Scale{.fraction = fraction};
    }
  }
  // A seat may have no devices yet (GNOME's before a remote-desktop session, sway before a
  // keyboard is plugged in): they are taken as they come. Without a seat at all nothing could ever
  // reach the window.
  if (!seat_) {
    *error = "the Wayland compositor \"" + socket_name_ +
             "\" offers no seat (no keyboard or pointer); the shell needs one to be used";
    return false;
  }
  compute_metrics();
  if (globals_.data_device_manager) {
    clipboard_ =
        std::make_unique<Clipboard>(display_.get(), globals_.data_device_manager.get(), input_);
  }
  if (globals_.primary_selection_manager) {
    primary_ = std::make_unique<PrimarySelection>(display_.get(),
                                                  globals_.primary_selection_manager.get(), input_);
  }
  if (globals_.activation) {
    const char* token = std::getenv("XDG_ACTIVATION_TOKEN");
    activation_ = std::make_unique<Activation>(display_.get(), globals_.activation.get(), input_,
                                               token != nullptr ? token : "");
  }
  if (globals_.text_input_manager) {
    text_input_ = std::make_unique<TextInput>(globals_.text_input_manager.get(), input_);
  }
  return true;
}

void WaylandDisplay::compute_metrics() {
  metrics_.double_click_ms = kDoubleClickMs;
  if (const Output* output = globals_.first_output(); output != nullptr && output->width > 0) {
    const int scale = input_.scale.grid().scale();
    metrics_.width = static_cast<int>(static_cast<long long>(output->width) * kScaleUnit / scale);
    metrics_.height = static_cast<int>(static_cast<long long>(output->height) * kScaleUnit / scale);
  }
}

WaylandDisplay::~WaylandDisplay() {
  windows_.clear();
  text_input_.reset();
  activation_.reset();
  primary_.reset();
  clipboard_.reset();
  seat_.reset();
  if (display_ && !lost_) {
    wl_display_flush(display_.get());
  }
}

// Waits until the compositor has answered every request so far.
bool WaylandDisplay::sync(std::string* error) {
  bool done = false;
  static const wl_callback_listener listener = {
      .done = [](void* data, wl_callback*, std::uint32_t) { *static_cast<bool*>(data) = true; }};
  CallbackPtr callback(wl_display_sync(display_.get()));
  wl_callback_add_listener(callback.get(), &listener, &done);
  const auto deadline = Clock::now() + kStartLimit;
  while (!done) {
    const bool quit = std::any_of(pending_.begin(), pending_.end(), [](const InputEvent& e) {
      return e.kind == InputEvent::Kind::quit;
    });
    if (lost_ || quit || Clock::now() >= deadline) {
      *error = lost_  ? "the Wayland compositor \"" + socket_name_ + "\" ended the connection"
               : quit ? std::string("interrupted while connecting to the Wayland compositor")
                      : "the Wayland compositor \"" + socket_name_ + "\" does not answer";
      return false;
    }
    pump(poll_ms_until(deadline));
  }
  return true;
}

TopLevel* WaylandDisplay::find(DisplayWindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : it->second.get();
}

std::optional<WindowRole> WaylandDisplay::role_of(wl_surface* surface) {
  auto* window = static_cast<TopLevel*>(wl_surface_get_user_data(surface));
  if (window == nullptr) {
    return std::nullopt;
  }
  const bool owned_popup = window->is_popup() && window->owner() != 0;
  return WindowRole{window->id(), owned_popup ? window->owner() : window->id()};
}

void WaylandDisplay::create_window(DisplayWindowId id, const WindowPlacement& placement) {
  if (find(id) != nullptr) {
    destroy_window(id);
  }
  windows_[id] = std::make_unique<TopLevel>(id, placement, services_);
}

void WaylandDisplay::destroy_window(DisplayWindowId id) {
  if (find(id) == nullptr) {
    return;
  }
  hide_popups_of(id);
  windows_.erase(id);
  input_.forget_window(id);
  if (text_input_) {
    text_input_->set_caret(id, Rect{});
  }
  input_.clicks.reset();
}

// A popup goes before the window it is placed on: the protocol wants the topmost popup first.
void WaylandDisplay::hide_popups_of(DisplayWindowId id) {
  for (auto& [popup_id, window] : windows_) {
    if (window->is_popup() && window->owner() == id && window->shown()) {
      // Goes down to the deepest popup first. With menu 2 on window 1 and submenu 3 on menu 2,
      // hiding for window 1 takes down 3, then 2. Only hide() is called, so the map does not
      // change while it is being walked.
      hide_popups_of(popup_id);
      window->hide();
    }
  }
}

void WaylandDisplay::move_window(DisplayWindowId id, const Rect& rect) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  window->set_rect(rect);
  // A shown popup is placed anew; a toplevel stays where the compositor put it.
  if (window->is_popup() && window->shown()) {
    hide_popups_of(id);
    window->hide();
    window->show(find(window->owner()));
  }
}

void WaylandDisplay::show_window(DisplayWindowId id, bool visible) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  if (!visible) {
    hide_popups_of(id);
    window->hide();
    return;
  }
  if (!window->show(find(window->owner()))) {
    std::fprintf(stderr, "%s: a popup cannot be shown while its owner is hidden\n",
                 program_name_.c_str());
  }
}

void WaylandDisplay::set_title(DisplayWindowId id, const std::string& utf8_title) {
  if (TopLevel* window = find(id)) {
    window->set_title(utf8_title);
  }
}

void WaylandDisplay::set_modal_for(DisplayWindowId id, DisplayWindowId owner) {
  if (TopLevel* window = find(id)) {
    window->set_parent(owner != 0 ? find(owner) : nullptr);
  }
}

bool WaylandDisplay::begin_move(DisplayWindowId id) {
  TopLevel* window = find(id);
  return window != nullptr && window->begin_move();
}

void WaylandDisplay::present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) {
  if (TopLevel* window = find(id)) {
    window->present(pixels, dirty);
  }
}

std::optional<InputEvent> WaylandDisplay::wait(int timeout_ms) {
  const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(0, timeout_ms));
  while (pending_.empty()) {
    const int left = timeout_ms < 0 ? -1 : poll_ms_until(deadline);
    pump(left);
    if (pending_.empty() && left == 0) {
      return std::nullopt;
    }
  }
  InputEvent event = pending_.front();
  pending_.pop_front();
  return event;
}

// One round: dispatches what the compositor sent, waits up to `timeout_ms` (-1: no limit) for
// anything that must end a wait, and reads it.
void WaylandDisplay::pump(int timeout_ms) {
  wl_display* display = display_.get();
  bool reading = false;
  short wayland_events = POLLIN;
  if (!lost_) {
    while (wl_display_prepare_read(display) != 0) {
      if (wl_display_dispatch_pending(display) < 0) {
        connection_lost();
        break;
      }
    }
    reading = !lost_;
    if (reading && wl_display_flush(display) < 0) {
      if (errno == EAGAIN) {
        wayland_events |= POLLOUT;
      } else {
        wl_display_cancel_read(display);
        reading = false;
        connection_lost();
      }
    }
  }
  input_.settle_focus();
  if (!pending_.empty()) {
    timeout_ms = 0;
  }
  Keyboard* keyboard = seat_ ? seat_->keyboard() : nullptr;
  if (keyboard != nullptr) {
    timeout_ms = earlier_timeout(timeout_ms, keyboard->repeat_timeout_ms(Clock::now()));
  }
  const bool waits_forever = timeout_ms < 0;
  if (lost_ && waits_forever) {
    timeout_ms = kLostRetryMs;
  }

  std::vector<pollfd> items;
  items.push_back({.fd = reading ? wl_display_get_fd(display) : -1, .events = wayland_events});
  items.push_back({.fd = signals_->fd(), .events = POLLIN});
  items.push_back({.fd = wake_.read_end.get(), .events = POLLIN});
  for (int fd : watched_) {
    items.push_back({.fd = fd, .events = POLLIN});
  }
  int ready = ::poll(items.data(), items.size(), timeout_ms);
  if (ready < 0 && errno != EINTR) {
    std::fprintf(stderr, "%s: poll failed: %s\n", program_name_.c_str(), std::strerror(errno));
  }
  if (reading) {
    if (ready > 0 && (items[0].revents & (POLLIN | POLLERR | POLLHUP)) != 0) {
      if (wl_display_read_events(display) < 0) {
        connection_lost();
      }
    } else {
      wl_display_cancel_read(display);
    }
    if (!lost_ && wl_display_dispatch_pending(display) < 0) {
      connection_lost();
    }
  }
  if (ready > 0 && (items[1].revents & POLLIN) != 0) {
    signals_->drain();
    input_.push(InputEvent{.kind = InputEvent::Kind::quit});
  }
  bool woken = false;
  if (ready > 0 && (items[2].revents & POLLIN) != 0) {
    char buffer[64];
    while (::read(wake_.read_end.get(), buffer, sizeof buffer) > 0) {
    }
    woken = true;
  }
  for (std::size_t i = 3; ready > 0 && i < items.size(); ++i) {
    woken = woken || (items[i].revents & (POLLIN | POLLHUP | POLLERR)) != 0;
  }
  if (woken) {
    input_.push(InputEvent{.kind = InputEvent::Kind::wake});
  }
  if (keyboard != nullptr && seat_->keyboard() == keyboard) {
    keyboard->repeat_due(Clock::now());
  }
  if (lost_ && waits_forever && ready == 0) {
    input_.push(InputEvent{.kind = InputEvent::Kind::quit});
  }
  input_.settle_focus();
}

void WaylandDisplay::connection_lost() {
  // Several steps of one pump() can notice the same loss; the message and the first quit event are
  // given once.
  if (lost_) {
    return;
  }
  lost_ = true;
  wl_display* display = display_.get();
  const int error = wl_display_get_error(display);
  // EPROTO means the compositor rejected a request; only then are an interface, object id and
  // error code available to report.
  if (error == EPROTO) {
    const wl_interface* interface = nullptr;
    std::uint32_t id = 0;
    const std::uint32_t code = wl_display_get_protocol_error(display, &interface, &id);
    std::fprintf(stderr,
                 "%s: the Wayland compositor \"%s\" ended the connection (protocol error %u on "
                 "%s@%u); closing\n",
                 program_name_.c_str(), socket_name_.c_str(), code,
                 interface != nullptr ? interface->name : "?", id);
  } else {
    std::fprintf(stderr,
                 "%s: the connection to the Wayland compositor \"%s\" was lost (%s); "
                 "closing\n",
                 program_name_.c_str(), socket_name_.c_str(), std::strerror(error));
  }
  input_.keyboard_focus = 0;
  input_.push(InputEvent{.kind = InputEvent::Kind::quit});
}

// A token for the program about to start, from the press that launched it; the program gets it
// as XDG_ACTIVATION_TOKEN and, for toolkits that read only that, DESKTOP_STARTUP_ID. The
// compositor needs no word at the launch's end.
LaunchHandoff WaylandDisplay::begin_launch(const LaunchRequest& request) {
  if (!activation_ || lost_) {
    return {};
  }
  TopLevel* window = find(request.window);
  const std::string token = activation_->token_for_launch(
      window != nullptr ? window->surface() : nullptr, request.binary);
  if (token.empty()) {
    return {};
  }
  return {"", {"XDG_ACTIVATION_TOKEN=" + token, "DESKTOP_STARTUP_ID=" + token}};
}

// A descriptor is listed once, however often it is added. The list holds plain numbers, and this
// class does not close them.
void WaylandDisplay::watch_fd(int fd) {
  if (std::find(watched_.begin(), watched_.end(), fd) == watched_.end()) {
    watched_.push_back(fd);
  }
}

// One byte in the pipe ends a poll() in progress, or the next one if none is running, and pump()
// turns it into a wake event.
void WaylandDisplay::wake() {
  const char byte = 1;
  // A full pipe already holds a wake-up.
  [[maybe_unused]] ssize_t written = ::write(wake_.write_end.get(), &byte, 1);
}

std::string WaylandDisplay::clipboard_text() {
  // With the connection gone no transfer could be answered, so the clipboard reads as empty.
  return clipboard_ && !lost_ ? clipboard_->text() : std::string();
}

void WaylandDisplay::set_clipboard_text(const std::string& utf8) {
  if (clipboard_) {
    clipboard_->set_text(utf8);
  }
}

std::string WaylandDisplay::primary_text() {
  return primary_ && !lost_ ? primary_->text() : std::string();
}

void WaylandDisplay::set_caret(DisplayWindowId id, const Rect& caret) {
  if (text_input_ && !lost_) {
    text_input_->set_caret(id, caret);
  }
}

void WaylandDisplay::set_primary_text(const std::string& utf8) {
  if (primary_) {
    primary_->set_text(utf8);
  }
}

}  // namespace
}  // namespace platform::wayland

namespace platform {

std::unique_ptr<Display> make_wayland_display(const std::string& program_name, std::string* error) {
  std::string ignored;
  return wayland::WaylandDisplay::open(program_name, error != nullptr ? error : &ignored);
}

}  // namespace platform
