// The SDL backend: one borderless SDL window per top-level window, drawn from the window system's
// finished surfaces; input read from SDL's queue and translated by InputTranslator.
//
// SDL can wait on its own queue only, so everything else that must end a wait (a watched file
// descriptor, a quit signal, wake() from another thread) pushes an SDL event: the first two from
// the FdWatcher thread. SDL waits without polling only while it has a window to send its wake-up
// message to, so a hidden helper window is made when the program waits with no window of its own.
#include "display/sdl/sdl_display.h"

#include <SDL.h>

#include <cstdio>
#include <deque>
#include <map>
#include <unordered_map>

#include "display/sdl/fd_watcher.h"
#include "display/frame_metrics.h"
#include "display/sdl/input_translator.h"
#include "display/sdl/pixel_transfer.h"
#include "display/quit_signals.h"
#include "display/sdl/video_session.h"
#include "display/sdl/x11_window.h"

namespace platform {
namespace sdl {
namespace {

struct WindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
using WindowPtr = std::unique_ptr<SDL_Window, WindowDeleter>;

struct TopLevel {
  WindowPtr window;
  DisplayWindowId owner = 0;
  bool popup = false;
  bool visible = false;
  bool has_pixels = false;
};

class SdlDisplay final : public Display {
 public:
  static std::unique_ptr<SdlDisplay> open(const std::string& program_name, std::string* error);
  ~SdlDisplay() override;

  ScreenMetrics metrics() const override;
  void create_window(DisplayWindowId id, const WindowPlacement& placement) override;
  void destroy_window(DisplayWindowId id) override;
  void move_window(DisplayWindowId id, const Rect& rect) override;
  void show_window(DisplayWindowId id, bool visible) override;
  void set_title(DisplayWindowId id, const std::string& utf8_title) override;
  void set_icon(DisplayWindowId id, const Surface& icon) override;
  void set_modal_for(DisplayWindowId id, DisplayWindowId owner) override;
  void activate(DisplayWindowId id) override;
  void present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) override;
  std::optional<InputEvent> wait(int timeout_ms) override;
  void watch_fd(int fd) override;
  void wake() override;
  void beep() override;
  std::string clipboard_text() override;
  void set_clipboard_text(const std::string& utf8) override;

 private:
  explicit SdlDisplay(std::string program_name);
  bool start(std::string* error);

  TopLevel* find(DisplayWindowId id);
  SDL_Window* any_window();
  std::optional<WindowRole> role_of(Uint32 sdl_window_id);
  void report_failure(const char* what) const;
  void push_wake();
  void push_quit();
  void mark_focus_swap(Sint32 code);

  bool holds_focus(const TopLevel& window, DisplayWindowId id) const;
  void give_focus_back(DisplayWindowId owner);
  void read_pending_events();

  void fill_pending(int timeout_ms);
  bool next_sdl_event(Uint64 start, int timeout_ms, SDL_Event& event);
  void handle(const SDL_Event& event);
  void repaint_exposed(Uint32 sdl_window_id);

  std::string program_name_;
  VideoSession video_;
  Uint32 wake_event_ = 0;
  Uint32 swap_event_ = 0;
  WindowPtr helper_;
  std::map<DisplayWindowId, TopLevel> windows_;
  std::unordered_map<Uint32, DisplayWindowId> by_sdl_id_;
  std::unordered_map<unsigned long, Uint32> sdl_id_by_x11_window_;
  InputTranslator translator_;
  std::deque<InputEvent> pending_;
  std::unique_ptr<QuitSignals> signals_;
  std::unique_ptr<FdWatcher> watcher_;  // last: its thread pushes SDL events until it is joined
};

SdlDisplay::SdlDisplay(std::string program_name)
    : program_name_(std::move(program_name)),
      translator_([this](Uint32 sdl_id) { return role_of(sdl_id); }, 0, 0) {}

std::unique_ptr<SdlDisplay> SdlDisplay::open(const std::string& program_name, std::string* error) {
  std::unique_ptr<SdlDisplay> display(new SdlDisplay(program_name));
  if (!display->start(error)) {
    return nullptr;
  }
  return display;
}

bool SdlDisplay::start(std::string* error) {
  if (!video_.start(program_name_, error)) {
    return false;
  }
  wake_event_ = SDL_RegisterEvents(2);
  if (wake_event_ == static_cast<Uint32>(-1)) {
    *error = std::string("SDL has no room for an event type: ") + SDL_GetError();
    return false;
  }
  swap_event_ = wake_event_ + 1;
  translator_ =
      InputTranslator([this](Uint32 sdl_id) { return role_of(sdl_id); }, wake_event_, swap_event_);
  if (std::string(SDL_GetCurrentVideoDriver()) == "x11") {
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    translator_.use_x11_motion([this](unsigned long x11_window) -> std::optional<WindowRole> {
      auto it = sdl_id_by_x11_window_.find(x11_window);
      if (it == sdl_id_by_x11_window_.end()) {
        return std::nullopt;
      }
      return role_of(it->second);
    });
  }
  signals_ = QuitSignals::install(error);
  if (!signals_) {
    return false;
  }
  watcher_ = FdWatcher::start(
      signals_->fd(), [this] { push_wake(); },
      [this] {
        signals_->drain();
        push_quit();
      },
      error);
  return watcher_ != nullptr;
}

SdlDisplay::~SdlDisplay() {
  watcher_.reset();
  windows_.clear();
  helper_.reset();
}

void SdlDisplay::report_failure(const char* what) const {
  std::fprintf(stderr, "%s: %s failed: %s\n", program_name_.c_str(), what, SDL_GetError());
}

// A window of ours on the display, for the calls that need one whatever the window: the first
// top-level window, or the helper, made when there is none.
SDL_Window* SdlDisplay::any_window() {
  if (!windows_.empty()) {
    return windows_.begin()->second.window.get();
  }
  if (!helper_) {
    helper_.reset(SDL_CreateWindow("", 0, 0, 1, 1, SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS));
    if (!helper_) {
      report_failure("SDL_CreateWindow");
    }
  }
  return helper_.get();
}

TopLevel* SdlDisplay::find(DisplayWindowId id) {
  auto it = windows_.find(id);
  return it == windows_.end() ? nullptr : &it->second;
}

std::optional<WindowRole> SdlDisplay::role_of(Uint32 sdl_window_id) {
  auto it = by_sdl_id_.find(sdl_window_id);
  if (it == by_sdl_id_.end()) {
    return std::nullopt;
  }
  const TopLevel& window = windows_.at(it->second);
  bool owned_popup = window.popup && window.owner != 0;
  return WindowRole{it->second, owned_popup ? window.owner : it->second};
}

ScreenMetrics SdlDisplay::metrics() const {
  ScreenMetrics metrics;
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(0, &screen) == 0) {
    metrics.width = screen.w;
    metrics.height = screen.h;
  } else {
    report_failure("SDL_GetDisplayBounds");
  }
  metrics.caption_height = kCaptionHeight;
  metrics.border_width = kBorderWidth;
  metrics.min_window_width = kMinWindowWidth;
  metrics.min_window_height = kMinWindowHeight;
  metrics.double_click_ms = kDoubleClickMs;
  return metrics;
}

void SdlDisplay::create_window(DisplayWindowId id, const WindowPlacement& placement) {
  if (find(id) != nullptr) {
    destroy_window(id);
  }
  Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_BORDERLESS;
  if (placement.popup) {
    flags |= SDL_WINDOW_POPUP_MENU | SDL_WINDOW_SKIP_TASKBAR;
  }
  const Rect& r = placement.rect;
  WindowPtr window(
      SDL_CreateWindow("", r.left, r.top, std::max(1, r.width()), std::max(1, r.height()), flags));
  if (!window) {
    report_failure("SDL_CreateWindow");
    return;
  }
  if (video_.sets_class()) {
    set_class_hint(window.get(), program_name_, video_.class_name());
  }
  if (!placement.popup && placement.owner != 0) {
    if (TopLevel* owner = find(placement.owner)) {
      SDL_SetWindowModalFor(window.get(), owner->window.get());
    }
  }
  by_sdl_id_[SDL_GetWindowID(window.get())] = id;
  if (unsigned long x11_window = x11_window_id(window.get()); x11_window != 0) {
    sdl_id_by_x11_window_[x11_window] = SDL_GetWindowID(window.get());
  }
  windows_[id] = TopLevel{std::move(window), placement.owner, placement.popup};
}

void SdlDisplay::destroy_window(DisplayWindowId id) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  bool refocus_owner = holds_focus(*window, id);
  DisplayWindowId owner = window->owner;
  if (refocus_owner) {
    mark_focus_swap(InputTranslator::kSwapBegins);
  }
  by_sdl_id_.erase(SDL_GetWindowID(window->window.get()));
  sdl_id_by_x11_window_.erase(x11_window_id(window->window.get()));
  windows_.erase(id);
  translator_.forget_window(id);
  if (refocus_owner) {
    give_focus_back(owner);
    mark_focus_swap(InputTranslator::kSwapEnds);
  }
}

void SdlDisplay::move_window(DisplayWindowId id, const Rect& rect) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  int width = 0;
  int height = 0;
  SDL_GetWindowSize(window->window.get(), &width, &height);
  if (width != rect.width() || height != rect.height()) {
    SDL_SetWindowSize(window->window.get(), std::max(1, rect.width()), std::max(1, rect.height()));
  }
  SDL_SetWindowPosition(window->window.get(), rect.left, rect.top);
}

void SdlDisplay::show_window(DisplayWindowId id, bool visible) {
  TopLevel* window = find(id);
  if (window == nullptr || window->visible == visible) {
    return;
  }
  bool refocus_owner = holds_focus(*window, id);
  bool swaps_focus = visible ? window->popup : refocus_owner;
  if (swaps_focus) {
    mark_focus_swap(InputTranslator::kSwapBegins);
  }
  window->visible = visible;
  if (visible) {
    SDL_ShowWindow(window->window.get());
    if (window->has_pixels && SDL_UpdateWindowSurface(window->window.get()) != 0) {
      report_failure("SDL_UpdateWindowSurface");
    }
    // Showing a popup takes the keyboard focus where no window manager keeps it.
    refocus_owner = window->popup;
  } else {
    SDL_HideWindow(window->window.get());
  }
  if (refocus_owner) {
    give_focus_back(window->owner);
  }
  if (swaps_focus) {
    mark_focus_swap(InputTranslator::kSwapEnds);
  }
}

// Whether the window, or its owner for a popup, has the keyboard focus as SDL last saw it.
bool SdlDisplay::holds_focus(const TopLevel& window, DisplayWindowId id) const {
  SDL_Window* focused = SDL_GetKeyboardFocus();
  if (focused == nullptr) {
    return false;
  }
  if (focused == window.window.get()) {
    return true;
  }
  return window.popup && window.owner != 0 && windows_.count(window.owner) != 0 &&
         windows_.at(window.owner).window.get() == focused;
}

// Puts the keyboard focus back on `owner` after a popup or an owned window took it or went with
// it. Without a window manager nothing else would, and no key would arrive anywhere.
void SdlDisplay::give_focus_back(DisplayWindowId owner) {
  TopLevel* window = find(owner);
  if (window == nullptr || !window->visible) {
    return;
  }
  SDL_SetWindowInputFocus(window->window.get());
  read_pending_events();
}

// Gets every event caused by our requests so far into SDL's queue, so that a focus change and its
// undoing are read in one run and cancel out.
void SdlDisplay::read_pending_events() {
  if (sync_with_server(any_window())) {
    SDL_PumpEvents();
  }
}

void SdlDisplay::set_title(DisplayWindowId id, const std::string& utf8_title) {
  if (TopLevel* window = find(id)) {
    SDL_SetWindowTitle(window->window.get(), utf8_title.c_str());
  }
}

void SdlDisplay::set_icon(DisplayWindowId id, const Surface& icon) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  if (icon.width() == 0 || icon.height() == 0) {
    clear_icon(window->window.get());
    return;
  }
  SdlSurfacePtr copy = copy_to_sdl_surface(icon);
  if (!copy) {
    report_failure("making the icon");
    return;
  }
  SDL_SetWindowIcon(window->window.get(), copy.get());
}

void SdlDisplay::set_modal_for(DisplayWindowId id, DisplayWindowId owner) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  TopLevel* owner_window = owner != 0 ? find(owner) : nullptr;
  if (owner_window == nullptr) {
    clear_transient_for(window->window.get());
  } else if (SDL_SetWindowModalFor(window->window.get(), owner_window->window.get()) != 0) {
    report_failure("SDL_SetWindowModalFor");
  }
}

void SdlDisplay::activate(DisplayWindowId id) {
  TopLevel* window = find(id);
  if (window == nullptr || !window->visible) {
    return;
  }
  SDL_RaiseWindow(window->window.get());
  SDL_SetWindowInputFocus(window->window.get());
}

void SdlDisplay::present(DisplayWindowId id, const Surface& pixels, const Rect& dirty) {
  TopLevel* window = find(id);
  if (window == nullptr) {
    return;
  }
  if (!show_pixels(window->window.get(), pixels, dirty)) {
    report_failure("showing the window's pixels");
    return;
  }
  window->has_pixels = true;
}

std::optional<InputEvent> SdlDisplay::wait(int timeout_ms) {
  if (pending_.empty()) {
    if (windows_.empty()) {
      any_window();  // SDL polls instead of waiting when it has no window
    }
    watcher_->rearm();
    fill_pending(timeout_ms);
  }
  if (pending_.empty()) {
    return std::nullopt;
  }
  InputEvent event = pending_.front();
  pending_.pop_front();
  return event;
}

// Reads SDL events until one means something to the window system, or the time is up. A run of
// focus events is read to its end first, without waiting, so that it can cancel out.
void SdlDisplay::fill_pending(int timeout_ms) {
  const Uint64 start = SDL_GetTicks64();
  for (;;) {
    SDL_Event event;
    bool got = translator_.focus_unsettled() ? SDL_PollEvent(&event) == 1
                                             : next_sdl_event(start, timeout_ms, event);
    if (got) {
      handle(event);
      if (!pending_.empty() && !translator_.focus_unsettled()) {
        return;
      }
      continue;
    }
    if (translator_.focus_unsettled()) {
      translator_.settle_focus(pending_);
      if (!pending_.empty()) {
        return;
      }
      continue;
    }
    bool time_left = timeout_ms > 0 && SDL_GetTicks64() - start < static_cast<Uint64>(timeout_ms);
    if (!time_left) {
      if (timeout_ms < 0) {
        report_failure("SDL_WaitEvent");
      }
      return;
    }
  }
}

bool SdlDisplay::next_sdl_event(Uint64 start, int timeout_ms, SDL_Event& event) {
  if (timeout_ms < 0) {
    return SDL_WaitEvent(&event) == 1;
  }
  Uint64 elapsed = SDL_GetTicks64() - start;
  if (elapsed >= static_cast<Uint64>(timeout_ms)) {
    return SDL_PollEvent(&event) == 1;
  }
  return SDL_WaitEventTimeout(&event, static_cast<int>(timeout_ms - elapsed)) == 1;
}

void SdlDisplay::handle(const SDL_Event& event) {
  if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
    repaint_exposed(event.window.windowID);
  }
  translator_.translate(event, pending_);
}

// The X server forgets what a window showed when it is covered; SDL keeps our last pixels.
void SdlDisplay::repaint_exposed(Uint32 sdl_window_id) {
  auto it = by_sdl_id_.find(sdl_window_id);
  if (it == by_sdl_id_.end()) {
    return;
  }
  TopLevel& window = windows_.at(it->second);
  if (window.has_pixels) {
    SDL_UpdateWindowSurface(window.window.get());
  }
}

void SdlDisplay::watch_fd(int fd) {
  watcher_->watch(fd);
}

void SdlDisplay::wake() {
  push_wake();
}

void SdlDisplay::push_wake() {
  SDL_Event event{};
  event.type = wake_event_;
  if (SDL_PushEvent(&event) < 0) {
    report_failure("SDL_PushEvent");
  }
}

// Marks in SDL's queue where a focus swap of our own begins and ends, so that the key events SDL
// makes up for it (held keys released and pressed again) are known as such. Events X delivered
// before the swap are read in first.
void SdlDisplay::mark_focus_swap(Sint32 code) {
  if (code == InputTranslator::kSwapBegins) {
    SDL_PumpEvents();
  }
  SDL_Event event{};
  event.type = swap_event_;
  event.user.code = code;
  if (SDL_PushEvent(&event) < 0) {
    report_failure("SDL_PushEvent");
  }
}

void SdlDisplay::push_quit() {
  SDL_Event event{};
  event.type = SDL_QUIT;
  if (SDL_PushEvent(&event) < 0) {
    report_failure("SDL_PushEvent");
  }
}

void SdlDisplay::beep() {
  // SDL has no bell; X has one. Without X (Wayland) there is nothing to ring.
  ring_bell(any_window());
}

std::string SdlDisplay::clipboard_text() {
  char* text = SDL_GetClipboardText();
  if (text == nullptr) {
    return {};
  }
  std::string copy(text);
  SDL_free(text);
  return copy;
}

void SdlDisplay::set_clipboard_text(const std::string& utf8) {
  if (SDL_SetClipboardText(utf8.c_str()) != 0) {
    report_failure("SDL_SetClipboardText");
  }
}

}  // namespace
}  // namespace sdl

std::unique_ptr<Display> make_sdl_display(const std::string& program_name, std::string* error) {
  std::string ignored;
  return sdl::SdlDisplay::open(program_name, error != nullptr ? error : &ignored);
}

}  // namespace platform
