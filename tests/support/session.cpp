/*
 * Runs a program on a thread of its own against a headless display and lets the test drive it in
 * strict turns. turn_, guarded by mutex_, says which side may go on: the input methods queue
 * events on the display and call idle(), which hands the turn over and returns when the program's
 * loop runs dry and enters idle_hook(), or when the program ends. The methods that look at
 * windows, pixels and counts read the platform's state directly, which holds still while the
 * program is parked. The constructor points the configuration and runtime directories at fresh
 * temporary ones, and the destructor ends the program before it puts the environment back.
 */
#include "support/session.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "gdi/gdi_state.h"
#include "gdi/png_writer.h"
#include "kernel/kernel_state.h"
#include "user/geometry.h"
#include "user/thread_mail.h"
#include "user/window_manager.h"

namespace testing_support {

namespace fs = std::filesystem;
using platform::InputEvent;

namespace {

// The longest the test waits for its turn to come back before it gives the process up as stuck.
constexpr auto kWatchdog = std::chrono::seconds(30);

std::string make_temp_dir(const char* what) {
  std::string pattern =
      (fs::temp_directory_path() / (std::string("riveroduzu-") + what + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so afterwards the pattern is the directory's real path.
  if (::mkdtemp(pattern.data()) == nullptr) {
    ADD_FAILURE() << "cannot make a temporary directory";
    std::abort();
  }
  // The XDG rules want the runtime directory open to its owner alone.
  fs::permissions(pattern, fs::perms::owner_all, fs::perm_options::replace);
  return pattern;
}

void set_env(const char* name, const std::string& value) {
  ::setenv(name, value.c_str(), 1);
}

// The flag tells a variable that was unset from one that was empty: the first is removed again,
// not set to an empty string.
void restore_env(const char* name, bool had, const std::string& value) {
  if (had)
    ::setenv(name, value.c_str(), 1);
  else
    ::unsetenv(name);
}

// Virtual keys do not tell upper from lower case: 'a' and 'A' both give 0x41. The character itself
// travels in the text event that type() sends beside the key, so all other characters can share
// one key code.
unsigned vk_for_char(char32_t c) {
  if (c >= 'a' && c <= 'z')
    return static_cast<unsigned>(c - 'a' + 'A');
  if (c >= 'A' && c <= 'Z')
    return static_cast<unsigned>(c);
  if (c >= '0' && c <= '9')
    return static_cast<unsigned>(c);
  if (c == ' ')
    return VK_SPACE;
  return 0xBA;  // an OEM punctuation key
}

// The first byte gives the length and the top bits, and each following byte adds six more. The
// bytes C3 A9 make a length of 2 and a start value of 3, then (3 << 6) | 0x29 = 0xE9. The input is
// taken to be well-formed UTF-8.
std::vector<char32_t> decode_utf8(std::string_view s) {
  std::vector<char32_t> out;
  for (std::size_t i = 0; i < s.size();) {
    unsigned char b = static_cast<unsigned char>(s[i]);
    int len = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : 4;
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (int k = 1; k < len && i + k < s.size(); ++k)
      cp = (cp << 6) | (s[i + k] & 0x3F);
    out.push_back(cp);
    i += len;
  }
  return out;
}

}  // namespace

Session::Session() : Session(SessionOptions{}) {}

Session::Session(SessionOptions options) {
  // The old values are copied before set_env() replaces them, because the pointer from getenv need
  // not outlive the change.
  if (const char* v = std::getenv("XDG_CONFIG_HOME"))
    had_config_home_ = true, saved_config_home_ = v;
  if (const char* v = std::getenv("XDG_RUNTIME_DIR"))
    had_runtime_dir_ = true, saved_runtime_dir_ = v;
  config_dir_ = make_temp_dir("config");
  runtime_dir_ = make_temp_dir("runtime");
  // Set before the System is built, so whatever it reads from these directories comes from the
  // temporary ones.
  set_env("XDG_CONFIG_HOME", config_dir_);
  set_env("XDG_RUNTIME_DIR", runtime_dir_);

  wait_for_other_threads_ = options.wait_for_other_threads;
  auto display = std::make_unique<platform::HeadlessDisplay>(options.metrics, options.scale);
  // The System takes ownership of the display. This plain pointer is kept for queueing input and
  // is good until system_ is reset.
  display_ = display.get();
  display_->set_idle_hook([this] { idle_hook(); });
  system_ = std::make_unique<platform::System>(std::move(display), options.frame);
}

// A program left running fails the test, but is still brought down in steps: up to five quit
// requests, then a posted WM_QUIT, then an abort.
Session::~Session() {
  if (running()) {
    ADD_FAILURE() << "the program was still running at the end of the test";
    for (int i = 0; i < 5 && running(); ++i)
      quit_request();
    if (running()) {
      PostQuitMessage(0);
      idle();
    }
    // A program that has not ended is parked in idle_hook(), so joining its thread would block for
    // good.
    if (running()) {
      ADD_FAILURE() << "the program did not end";
      std::abort();
    }
  }
  // The thread must be finished before the System goes, since the program uses the display that
  // the System owns.
  if (program_.joinable())
    program_.join();
  system_.reset();
  // With an error code passed in, a failed removal does not throw out of the destructor.
  std::error_code ignored;
  fs::remove_all(config_dir_, ignored);
  fs::remove_all(runtime_dir_, ignored);
  restore_env("XDG_CONFIG_HOME", had_config_home_, saved_config_home_);
  restore_env("XDG_RUNTIME_DIR", had_runtime_dir_, saved_runtime_dir_);
}

HINSTANCE Session::register_module(const win16::ModuleDefinition& module) {
  return platform::KernelState::current().modules().add(module);
}

void Session::launch(std::function<void()> program) {
  // A thread that has finished still has to be joined, because assigning over a joinable
  // std::thread ends the process. The earlier program must have ended by now, or this waits for
  // it.
  if (program_.joinable())
    program_.join();
  {
    std::lock_guard lock(mutex_);
    // Both are set before the thread starts; otherwise the wait below could see the turn left over
    // from before and return at once.
    program_running_ = true;
    turn_ = Turn::program;
  }
  program_ = std::thread([this, program = std::move(program)] {
    // Runs without the lock, which idle_hook() needs to take. When the program returns, its end
    // hands the turn back just as going idle does.
    program();
    std::lock_guard lock(mutex_);
    program_running_ = false;
    turn_ = Turn::test;
    turn_changed_.notify_all();
  });
  std::unique_lock lock(mutex_);
  if (!turn_changed_.wait_for(lock, kWatchdog, [this] { return turn_ == Turn::test; })) {
    ADD_FAILURE() << "the program did not become idle";
    std::abort();
  }
}

void Session::start(WinMainFunction win_main, const win16::ModuleDefinition& module) {
  HINSTANCE instance = register_module(module);
  launch([this, win_main, instance] {
    // WinMain takes a command line it may write to, so it gets a local array and not a literal.
    char command_line[] = "";
    exit_code_ = win_main(instance, HINSTANCE(), command_line, SW_SHOW);
  });
}

void Session::run(std::function<void()> program) {
  launch(std::move(program));
}

bool Session::running() const {
  auto* self = const_cast<Session*>(this);
  std::lock_guard lock(self->mutex_);
  return program_running_;
}

// Parks the program's thread until the test hands the turn over. There is no time limit on this
// side, so a test may stay at a breakpoint as long as it likes.
void Session::idle_hook() {
  std::unique_lock lock(mutex_);
  turn_ = Turn::test;
  turn_changed_.notify_all();
  turn_changed_.wait(lock, [this] { return turn_ == Turn::program; });
}

void Session::hand_over_and_wait() {
  std::unique_lock lock(mutex_);
  // With no program there is nobody to give the turn back, and the wait would run into the
  // watchdog.
  if (!program_running_)
    return;
  turn_ = Turn::program;
  turn_changed_.notify_all();
  if (!turn_changed_.wait_for(lock, kWatchdog, [this] { return turn_ == Turn::test; })) {
    ADD_FAILURE() << "the program did not become idle";
    std::abort();
  }
}

void Session::idle() {
  if (running()) {
    hand_over_and_wait();
    const auto deadline = std::chrono::steady_clock::now() + kWatchdog;
    // An idle program may still be owed an answer by another thread. When the option asks for it,
    // the program gets further turns until none is outstanding. running() is checked every round
    // because the program may end meanwhile. Running out of time here fails the test but does not
    // abort.
    while (wait_for_other_threads_ && running() && platform::thread_answers_expected() > 0) {
      if (std::chrono::steady_clock::now() >= deadline) {
        ADD_FAILURE() << "an answer the program awaits from another thread never came";
        break;
      }
      display_->fd_ready(10);
      hand_over_and_wait();
    }
  } else {
    // No program: run the loop's pending work here, as a program's loop would.
    MSG msg;
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE)) {
      // PeekMessage returns true for WM_QUIT as well, unlike GetMessage, so the loop has to stop
      // by hand.
      if (msg.message == WM_QUIT)
        break;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
}

// The condition is tested on the test's side, with the program parked or ended, and before the
// deadline is looked at. It is thus tested at least once even with a timeout of 0, and one that
// comes true in the last round still counts.
bool Session::wait_until(const std::function<bool()>& done, int timeout_ms) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  idle();
  while (!done()) {
    if (std::chrono::steady_clock::now() >= deadline)
      return false;
    display_->fd_ready(10);
    idle();
  }
  return true;
}

void Session::queue_key(InputEvent::Kind kind, unsigned vk, unsigned modifiers, bool repeat) {
  InputEvent e{kind};
  e.virtual_key = vk;
  e.modifiers = modifiers;
  e.repeat = repeat;
  display_->queue(e);
}

void Session::type(std::string_view utf8) {
  // Each character becomes key down, text, key up. All of them are queued before the single
  // idle(), so the program finds the whole string waiting.
  for (char32_t c : decode_utf8(utf8)) {
    const unsigned vk = vk_for_char(c);
    queue_key(InputEvent::Kind::key_down, vk, modifiers_);
    InputEvent text{InputEvent::Kind::text};
    text.code_point = c;
    display_->queue(text);
    queue_key(InputEvent::Kind::key_up, vk, modifiers_);
  }
  idle();
}

void Session::key_down(unsigned vk, unsigned modifiers) {
  queue_key(InputEvent::Kind::key_down, vk, modifiers);
  idle();
}

void Session::key_up(unsigned vk, unsigned modifiers) {
  queue_key(InputEvent::Kind::key_up, vk, modifiers);
  idle();
}

// The repeats come on top of the first press: 3 repeats make four key-downs and one key-up. The
// program goes idle after each, so it can react to every repeat separately.
void Session::hold_key(unsigned vk, int repeats, unsigned modifiers) {
  queue_key(InputEvent::Kind::key_down, vk, modifiers);
  idle();
  for (int i = 0; i < repeats; ++i) {
    queue_key(InputEvent::Kind::key_down, vk, modifiers, true);
    idle();
  }
  queue_key(InputEvent::Kind::key_up, vk, modifiers);
  idle();
}

void Session::key(unsigned vk, unsigned modifiers) {
  queue_key(InputEvent::Kind::key_down, vk, modifiers);
  queue_key(InputEvent::Kind::key_up, vk, modifiers);
  idle();
}

// Turns a point in a window's client area into one relative to its top-level window, the window
// the event names. With the top level at x = 100 and a child's client area at screen x = 140, a
// point at x = 5 becomes 45.
InputEvent Session::mouse_event(HWND hwnd, int x, int y, InputEvent::Kind kind) {
  InputEvent e{kind};
  HWND top = platform::top_level_of(hwnd);
  platform::Window* t = platform::window(top);
  platform::Window* w = platform::window(hwnd);
  if (t == nullptr || w == nullptr) {
    ADD_FAILURE() << "no such window";
    return e;
  }
  platform::Rect client = platform::screen_client_rect(*w);
  e.window = top.value;
  e.x = client.left - t->rect.left + x;
  e.y = client.top - t->rect.top + y;
  e.button = 1;
  return e;
}

// The motion goes first so the pointer is already over the spot when the button goes down.
// release() sends no motion, so a drag is press(), move_to(), release().
void Session::press(HWND hwnd, int x, int y) {
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::motion));
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::button_down));
  idle();
}

void Session::release(HWND hwnd, int x, int y) {
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::button_up));
  idle();
}

void Session::move_to(HWND hwnd, int x, int y) {
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::motion));
  idle();
}

void Session::click(HWND hwnd, int x, int y) {
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::motion));
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::button_down));
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::button_up));
  idle();
}

void Session::double_click(HWND hwnd, int x, int y) {
  // The first click is handled completely before the second press, which is marked with a click
  // count of 2.
  click(hwnd, x, y);
  InputEvent down = mouse_event(hwnd, x, y, InputEvent::Kind::button_down);
  down.clicks = 2;
  display_->queue(down);
  display_->queue(mouse_event(hwnd, x, y, InputEvent::Kind::button_up));
  idle();
}

void Session::click_center(HWND hwnd) {
  RECT r;
  GetClientRect(hwnd, &r);
  click(hwnd, r.right / 2, r.bottom / 2);
}

// Unlike press(), the point counts from the window's own corner, frame included, so this reaches
// the caption and the system-menu box.
void Session::press_at(HWND top, int x, int y, int clicks) {
  InputEvent move{InputEvent::Kind::motion};
  move.window = top.value, move.x = x, move.y = y;
  display_->queue(move);
  InputEvent e{InputEvent::Kind::button_down};
  e.window = top.value, e.x = x, e.y = y, e.button = 1, e.clicks = clicks;
  display_->queue(e);
  idle();
}

void Session::release_at(HWND top, int x, int y) {
  InputEvent e{InputEvent::Kind::button_up};
  e.window = top.value, e.x = x, e.y = y, e.button = 1;
  display_->queue(e);
  idle();
}

void Session::move_at(HWND top, int x, int y) {
  InputEvent e{InputEvent::Kind::motion};
  e.window = top.value, e.x = x, e.y = y;
  display_->queue(e);
  idle();
}

void Session::close_request(HWND top) {
  InputEvent e{InputEvent::Kind::close_request};
  e.window = top.value;
  display_->queue(e);
  idle();
}

void Session::quit_request() {
  display_->queue(InputEvent{InputEvent::Kind::quit});
  idle();
}

// Hidden windows are left out, so find_window() cannot return one either.
std::vector<HWND> Session::top_levels() const {
  std::vector<HWND> result;
  for (HWND h : platform::windows().top_levels()) {
    if (IsWindowVisible(h))
      result.push_back(h);
  }
  return result;
}

HWND Session::find_window(std::string_view title) const {
  for (HWND h : top_levels()) {
    if (text(h) == title)
      return h;
  }
  return HWND();
}

HWND Session::find_child(HWND parent, std::string_view wanted, int nth) const {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    // nth counts from 0 and goes down only on a class match. With children Edit, Button, Edit and
    // nth = 1, the first Edit lowers it to 0, the Button leaves it alone and the second Edit is
    // returned. Only direct children are searched.
    if (class_name(c) == wanted && nth-- == 0)
      return c;
  }
  return HWND();
}

std::string Session::text(HWND hwnd) const {
  platform::Window* w = platform::window(hwnd);
  if (w == nullptr)
    return {};
  int length = GetWindowTextLength(hwnd);
  // One byte more than the text for the terminator GetWindowText writes; the string is then cut to
  // the count actually copied.
  std::string s(static_cast<std::size_t>(length) + 1, '\0');
  int n = GetWindowText(hwnd, s.data(), length + 1);
  s.resize(static_cast<std::size_t>(n));
  return s;
}

std::string Session::class_name(HWND hwnd) const {
  char name[64] = {};
  GetClassName(hwnd, name, sizeof name);
  return name;
}

const platform::Surface& Session::real_pixels(HWND top) {
  // The result is a reference, so a window that is not found needs a lasting empty surface to
  // refer to.
  static const platform::Surface empty;
  const platform::HeadlessWindow* w = display_->find(platform::top_level_of(top).value);
  return w ? w->real_pixels : empty;
}

const platform::Surface& Session::pixels(HWND top) {
  static const platform::Surface empty;
  const platform::HeadlessWindow* w = display_->find(platform::top_level_of(top).value);
  return w ? w->pixels : empty;
}

platform::Pixel Session::pixel(HWND hwnd, int x, int y) {
  const platform::Surface& s = pixels(hwnd);
  platform::Rect client = platform::client_rect_in_top_level(hwnd);
  int px = client.left + x, py = client.top + y;
  // A point outside the surface reads as 0, the same value as black.
  if (px < 0 || py < 0 || px >= s.width() || py >= s.height())
    return 0;
  return s.at(px, py) & 0xFFFFFF;
}

bool Session::save_png(HWND top, const std::string& name) {
  fs::path dir = fs::current_path() / "screenshots";
  std::error_code ignored;
  fs::create_directories(dir, ignored);
  return platform::gdi::write_png(pixels(top), (dir / name).string());
}

// A snapshot of the counts, to compare before and after a piece of work.
Session::LiveObjects Session::live_objects() const {
  LiveObjects live;
  live.windows = platform::windows().live_windows();
  live.procedure_instances = platform::KernelState::current().procedures().live_instances();
  auto gdi = platform::gdi::GdiState::current().live_counts();
  live.device_contexts = gdi.dcs;
  live.bitmaps = gdi.bitmaps;
  live.brushes = gdi.brushes;
  live.icons = gdi.icons;
  return live;
}

void Session::trace_messages(bool on) {
  if (!on) {
    platform::windows().set_trace(nullptr);
    return;
  }
  // The callback holds this session's pointer, so it must not be called after the session is gone.
  platform::windows().set_trace([this](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    std::fprintf(stderr, "trace: %s#%u msg 0x%04x w 0x%04x l 0x%lx\n", class_name(hwnd).c_str(),
                 hwnd.value, message, wParam, static_cast<unsigned long>(lParam));
  });
}

std::string Session::read_config(const std::string& name) const {
  std::ifstream in(fs::path(config_dir_) / name, std::ios::binary);
  // A missing file and an empty one both give an empty string.
  if (!in)
    return {};
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

void Session::write_config(const std::string& name, const std::string& bytes) const {
  // Replaces the whole file, byte for byte. To affect what a program reads as it starts, call this
  // before launching it.
  std::ofstream out(fs::path(config_dir_) / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

}  // namespace testing_support
