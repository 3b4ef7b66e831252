// x11-probe: a window driven through the X11 display back end alone, for end-to-end tests and the
// start-up benchmark. It shows a 300 x 80 window with a caption band holding its title, prints
// every input event it receives as one line, and exits on a close request or quit.
//
//   x11-probe [--title TEXT] [--at X,Y] [--commands]
//
// Keys: F2 opens a popup over the window's lower edge, F3 closes it; F8 opens a dialog window
// owned by (and modal for) the probe's window, F9 closes it.
// With --commands, lines on standard input are commands (through watch_fd): "clip-set TEXT",
// "clip-set-large BYTES" (that many 'L's), "clip-get", "beep", "title TEXT", "thread-wake" (wake()
// from another thread), "poll" (wait(0) until nothing is left), "timed-wait" (one wait(100)). End
// of input ends the probe.
//
// Output lines: "metrics ...", "painted NANOSECONDS" (CLOCK_REALTIME, once the window is first
// shown with its pixels), one line per event ("KIND window=N vk=0xNN mods=M cp=U+XXXX x=X y=Y
// button=B clicks=C wheel=D repeat=R"), and replies to keys and commands.
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>
#include <string_view>
#include <thread>

#include "gdi/frame_geometry.h"
#include "system/display_factory.h"

namespace {

using platform::DisplayWindowId;
using platform::InputEvent;
using platform::Pixel;
using platform::Rect;
using platform::Surface;

// The probe chooses these ids itself: it hands them to create_window and compares them with
// event.window, and they are the N in an output line's "window=N".
constexpr DisplayWindowId kMainWindow = 1;
constexpr DisplayWindowId kPopup = 2;
constexpr DisplayWindowId kDialog = 3;
// Windows virtual-key codes, which count on from F1 at 0x70, so F8 is 0x70 + 7 = 0x77.
constexpr unsigned kF2 = 0x71, kF3 = 0x72, kF8 = 0x77, kF9 = 0x78;

constexpr Pixel kBody = 0xFFC0C0C0;
constexpr Pixel kCaption = 0xFF000080;
constexpr Pixel kCaptionText = 0xFFFFFFFF;
constexpr Pixel kFrame = 0xFF000000;
constexpr Pixel kPopupFill = 0xFFFFFF00;
constexpr Pixel kDialogFill = 0xFF00C000;
// Used as the band's exclusive bottom edge. The fill starts at row 1, under the frame, so the band
// covers rows 1 to 18.
constexpr int kCaptionHeight = 19;

// A 3 x 5 pixel font for captions: rows top-down, "1" is ink.
struct Glyph {
  char c;
  // Fifteen characters, three per row, so the pixel at a row and column is rows[row * 3 + column].
  // 'L' is four rows of "100" and a last one of "111".
  const char* rows;
};
constexpr std::array kFont = {
    Glyph{'A', "010101111101101"}, Glyph{'B', "110101110101110"}, Glyph{'C', "011100100100011"},
    Glyph{'D', "110101101101110"}, Glyph{'E', "111100110100111"}, Glyph{'F', "111100110100100"},
    Glyph{'G', "011100101101011"}, Glyph{'H', "101101111101101"}, Glyph{'I', "111010010010111"},
    Glyph{'J', "001001001101010"}, Glyph{'K', "101101110101101"}, Glyph{'L', "100100100100111"},
    Glyph{'M', "101111111101101"}, Glyph{'N', "110101101101101"}, Glyph{'O', "010101101101010"},
    Glyph{'P', "110101110100100"}, Glyph{'Q', "010101101110011"}, Glyph{'R', "110101110101101"},
    Glyph{'S', "011100010001110"}, Glyph{'T', "111010010010010"}, Glyph{'U', "101101101101111"},
    Glyph{'V', "101101101101010"}, Glyph{'W', "101101111111101"}, Glyph{'X', "101101010101101"},
    Glyph{'Y', "101101010010010"}, Glyph{'Z', "111001010100111"}, Glyph{'0', "111101101101111"},
    Glyph{'1', "010110010010111"}, Glyph{'2', "110001010100111"}, Glyph{'3', "110001010001110"},
    Glyph{'4', "101101111001001"}, Glyph{'5', "111100110001110"}, Glyph{'6', "011100111101111"},
    Glyph{'7', "111001010010010"}, Glyph{'8', "111101111101111"}, Glyph{'9', "111101111001110"},
    Glyph{'-', "000000111000000"}, Glyph{'.', "000000000000010"}, Glyph{'_', "000000000000111"},
};

// Lower-case letters share the capitals' glyphs. A character without a glyph, the blank included,
// gives null, which draw_text turns into an empty cell.
const char* glyph_rows(char c) {
  if (c >= 'a' && c <= 'z') {
    c = static_cast<char>(c - 'a' + 'A');
  }
  for (const Glyph& glyph : kFont) {
    if (glyph.c == c) {
      return glyph.rows;
    }
  }
  return nullptr;
}

void fill(Surface& surface, const Rect& rect, Pixel colour) {
  // Clipping first lets callers pass rectangles that reach past the surface, as draw_text does
  // with a long title. If nothing is left, the loops do not run.
  Rect part = rect.intersect(surface.bounds());
  for (int y = part.top; y < part.bottom; ++y) {
    for (int x = part.left; x < part.right; ++x) {
      surface.set(x, y, colour);
    }
  }
}

// Each ink pixel becomes a 2 x 2 block, so a glyph is 6 pixels wide and 10 high. For "AB" at x =
// 6, A covers columns 6 to 11 and B starts at 14.
void draw_text(Surface& surface, int x, int y, std::string_view text, Pixel colour) {
  constexpr int kScale = 2;
  for (char c : text) {
    if (const char* rows = glyph_rows(c)) {
      for (int row = 0; row < 5; ++row) {
        for (int column = 0; column < 3; ++column) {
          if (rows[row * 3 + column] == '1') {
            fill(surface,
                 Rect{x + column * kScale, y + row * kScale, x + (column + 1) * kScale,
                      y + (row + 1) * kScale},
                 colour);
          }
        }
      }
    }
    // Moves on for characters without a glyph too, so they keep their place as a gap. The step is
    // per byte, so a character of several UTF-8 bytes leaves several gaps.
    x += 4 * kScale;
  }
}

// Paints from back to front, and the order matters. The surface starts in the frame colour, the
// body leaves one pixel of it on each side, the caption covers the top of the body, and the title
// goes on last.
Surface paint_window(int width, int height, std::string_view title) {
  Surface surface(width, height, kFrame);
  fill(surface, Rect{1, 1, width - 1, height - 1}, kBody);
  fill(surface, Rect{1, 1, width - 1, kCaptionHeight}, kCaption);
  draw_text(surface, 6, 5, title, kCaptionText);
  return surface;
}

Surface paint_icon() {
  Surface icon(32, 32, 0xFF800000);
  fill(icon, Rect{8, 8, 24, 24}, 0xFFFFFF00);
  return icon;
}

const char* kind_name(InputEvent::Kind kind) {
  using K = InputEvent::Kind;
  // There is no default label, so a compiler that checks enum switches can point out a kind added
  // without a name. A value outside the list prints as "?".
  switch (kind) {
    case K::key_down:
      return "key_down";
    case K::key_up:
      return "key_up";
    case K::text:
      return "text";
    case K::composition:
      return "composition";
    case K::button_down:
      return "button_down";
    case K::button_up:
      return "button_up";
    case K::motion:
      return "motion";
    case K::wheel:
      return "wheel";
    case K::close_request:
      return "close_request";
    case K::moved:
      return "moved";
    case K::focus_gained:
      return "focus_gained";
    case K::focus_lost:
      return "focus_lost";
    case K::quit:
      return "quit";
    case K::wake:
      return "wake";
  }
  return "?";
}

// Names come in the fixed order shift, ctrl, alt, whatever the order of the bits: ctrl and alt
// together give "ctrl+alt". Other bits are ignored, and "none" keeps the field from being empty.
std::string modifier_names(unsigned bits) {
  std::string names;
  auto add = [&](platform::Modifier m, const char* name) {
    if (bits & static_cast<unsigned>(m)) {
      names += names.empty() ? name : std::string("+") + name;
    }
  };
  add(platform::Modifier::shift, "shift");
  add(platform::Modifier::ctrl, "ctrl");
  add(platform::Modifier::alt, "alt");
  return names.empty() ? "none" : names;
}

// Every field is printed for every kind, so all event lines have the same shape and a reader can
// parse them with one pattern.
void echo(const InputEvent& e) {
  std::printf(
      "%s window=%u vk=0x%02X mods=%s cp=U+%04X x=%d y=%d button=%d clicks=%d wheel=%d "
      "repeat=%d\n",
      kind_name(e.kind), e.window, e.virtual_key, modifier_names(e.modifiers).c_str(),
      static_cast<unsigned>(e.code_point), e.x, e.y, e.button, e.clicks, e.wheel_delta,
      e.repeat ? 1 : 0);
}

// Keeps a clipboard reply on one line. The backslash is doubled as well, so that a real line break
// and a typed backslash followed by "n" still read differently.
std::string escaped(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c == '\n') {
      out += "\\n";
    } else if (c == '\\') {
      out += "\\\\";
    } else {
      out += c;
    }
  }
  return out;
}

struct Options {
  std::string title = "X11 probe";
  // The main window's position on the screen, and also the origin from which the popup and the
  // dialog are placed.
  int x = 40;
  int y = 40;
  bool commands = false;
};

bool parse_options(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    // An option that needs a value but comes last fails the i + 1 test, falls through to the final
    // else and is refused.
    if (arg == "--title" && i + 1 < argc) {
      options.title = argv[++i];
    } else if (arg == "--at" && i + 1 < argc) {
      if (std::sscanf(argv[++i], "%d,%d", &options.x, &options.y) != 2) {
        return false;
      }
    } else if (arg == "--commands") {
      options.commands = true;
    } else {
      return false;
    }
  }
  return true;
}

// Turns display events into window changes and printed replies. It holds references to the display
// and the options, so both must outlive it; main declares it after them.
class Probe {
 public:
  Probe(platform::Display& display, const Options& options)
      : display_(display), options_(options) {}

  void open_main_window() {
    Rect rect{options_.x, options_.y, options_.x + kWidth, options_.y + kHeight};
    display_.create_window(kMainWindow, platform::WindowPlacement{rect});
    display_.set_title(kMainWindow, options_.title);
    display_.set_icon(kMainWindow, paint_icon());
    Surface pixels = paint_window(kWidth, kHeight, options_.title);
    // The pixels are handed over before the window is shown, so that it does not first appear
    // without them.
    display_.present(kMainWindow, pixels, pixels.bounds());
    display_.show_window(kMainWindow, true);
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    // Seconds are widened to long long before the multiplication, so a narrower time_t cannot
    // overflow. 2 s and 5 ns print as 2000000005.
    std::printf("painted %lld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec);
  }

  // Returns false when the probe should end.
  bool on_event(const InputEvent& event) {
    // Echoed before it is acted on, so the event's line comes ahead of the reply it causes:
    // "key_down" first, then "popup_shown".
    echo(event);
    switch (event.kind) {
      case InputEvent::Kind::key_down:
        on_key(event.virtual_key);
        return true;
      case InputEvent::Kind::close_request:
        if (event.window == kDialog) {
          close(kDialog, "dialog_closed");
          return true;
        }
        // A close request for the main window ends the probe. One for the popup is echoed and
        // changes nothing.
        return event.window != kMainWindow;
      case InputEvent::Kind::quit:
        return false;
      case InputEvent::Kind::wake:
        // Without --commands a wake is merely echoed. With it, the probe ends when read_commands
        // meets the end of input.
        return !options_.commands || read_commands();
      default:
        return true;
    }
  }

 private:
  static constexpr int kWidth = 300;
  static constexpr int kHeight = 80;

  void on_key(unsigned vk) {
    // The open flags keep an id from being created twice or destroyed when it is not there: a
    // second F2 with the popup open does nothing beyond its echo.
    if (vk == kF2 && !popup_open_) {
      // Relative to the main window, which is 80 high, so a popup from row 60 to row 140 hangs 60
      // pixels below its lower edge.
      open_owned(kPopup, Rect{20, 60, 140, 140}, true, kPopupFill);
      popup_open_ = true;
      std::printf("popup_shown\n");
    } else if (vk == kF3 && popup_open_) {
      close(kPopup, "popup_closed");
      popup_open_ = false;
    } else if (vk == kF8 && !dialog_open_) {
      open_owned(kDialog, Rect{50, 30, 250, 110}, false, kDialogFill);
      display_.set_title(kDialog, "Probe dialog");
      display_.set_modal_for(kDialog, kMainWindow);
      dialog_open_ = true;
      std::printf("dialog_shown\n");
    } else if (vk == kF9 && dialog_open_) {
      close(kDialog, "dialog_closed");
    }
  }

  void open_owned(DisplayWindowId id, Rect relative, bool popup, Pixel colour) {
    // The offset is the position asked for on the command line. With the default 40,40 the popup's
    // rectangle becomes 60,100 to 180,180.
    Rect rect = relative.offset(options_.x, options_.y);
    display_.create_window(id, platform::WindowPlacement{rect, kMainWindow, popup});
    Surface pixels(rect.width(), rect.height(), colour);
    display_.present(id, pixels, pixels.bounds());
    display_.show_window(id, true);
  }

  void close(DisplayWindowId id, const char* reply) {
    display_.destroy_window(id);
    // The dialog can go by F9 or by its own close request, so its flag is cleared here for both.
    // The popup's flag is cleared by its one caller.
    if (id == kDialog) {
      dialog_open_ = false;
    }
    std::printf("%s\n", reply);
  }

  // Returns false at the end of input.
  bool read_commands() {
    char buffer[4096];
    for (;;) {
      // Relies on main having made standard input non-blocking. Otherwise this read would wait for
      // the next command and hold up the window's events.
      ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
      if (count == 0) {
        return false;
      }
      if (count < 0) {
        return true;  // nothing more for now
      }
      // A read may stop in the middle of a line, so the rest stays in input_ for the next call.
      // "bee" followed by "p" and a line break runs "beep" once.
      input_.append(buffer, static_cast<std::size_t>(count));
      std::size_t end;
      while ((end = input_.find('\n')) != std::string::npos) {
        run_command(input_.substr(0, end));
        input_.erase(0, end + 1);
      }
    }
  }

  void run_command(const std::string& line) {
    std::string_view view = line;
    // The blank is part of the prefix, so "clip-set-large 5" does not match here. What follows it
    // is taken as it stands, further blanks included.
    if (view.starts_with("clip-set ")) {
      display_.set_clipboard_text(std::string(view.substr(9)));
      std::printf("clipboard_set\n");
    } else if (view.starts_with("clip-set-large ")) {
      display_.set_clipboard_text(std::string(std::stoul(std::string(view.substr(15))), 'L'));
      std::printf("clipboard_set\n");
    } else if (view == "clip-get") {
      std::printf("clipboard %s\n", escaped(display_.clipboard_text()).c_str());
    } else if (view == "beep") {
      display_.beep();
      std::printf("beeped\n");
    } else if (view == "thread-wake") {
      // Joined before the reply is printed, so wake() has returned in the other thread by the time
      // "thread_wake_sent" appears.
      std::thread([this] { display_.wake(); }).join();
      std::printf("thread_wake_sent\n");
    } else if (view == "poll") {
      echo_until_empty(0);
      std::printf("poll_empty\n");
    } else if (view == "timed-wait") {
      // Takes the event out of the queue and prints its kind alone; it does not pass through
      // on_event.
      std::optional<InputEvent> event = display_.wait(100);
      std::printf("timed_wait %s\n", event ? kind_name(event->kind) : "none");
    } else if (view.starts_with("title ")) {
      display_.set_title(kMainWindow, std::string(view.substr(6)));
      std::printf("titled\n");
    } else {
      std::printf("unknown_command %s\n", line.c_str());
    }
  }

  // Echoes what wait(timeout_ms) returns until it returns nothing.
  void echo_until_empty(int timeout_ms) {
    // These events are echoed but not acted on: an F2 press taken here opens no popup.
    while (std::optional<InputEvent> event = display_.wait(timeout_ms)) {
      echo(*event);
    }
  }

  platform::Display& display_;
  const Options& options_;
  bool popup_open_ = false;
  bool dialog_open_ = false;
  std::string input_;
};

}  // namespace

int main(int argc, char** argv) {
  // Output to a pipe is otherwise fully buffered, and a reader would not see each line as it is
  // printed. This has to come before the first output.
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  Options options;
  if (!parse_options(argc, argv, options)) {
    std::fprintf(stderr, "usage: x11-probe [--title TEXT] [--at X,Y] [--commands]\n");
    return 2;
  }
  std::string error;
  std::unique_ptr<platform::Display> display = platform::make_desktop_display("riveroduzu", &error);
  if (!display) {
    std::fprintf(stderr, "x11-probe: %s\n", error.c_str());
    return 1;
  }
  // What the screen tells, and the frame sizes the window system draws with beside it.
  platform::ScreenMetrics m = display->metrics();
  platform::gdi::FrameMetrics frame;
  std::printf("metrics screen=%dx%d caption=%d border=%d min=%dx%d double_click=%d\n", m.width,
              m.height, frame.caption_height, frame.border_width, frame.min_window_width,
              frame.min_window_height, m.double_click_ms);
  if (options.commands) {
    int flags = ::fcntl(STDIN_FILENO, F_GETFL);
    // The existing flags are read first and kept. The descriptor is made non-blocking before it is
    // watched, so a wake cannot lead to a blocking read.
    if (flags < 0 || ::fcntl(STDIN_FILENO, F_SETFL, flags | O_NONBLOCK) < 0) {
      std::perror("x11-probe: standard input");
      return 1;
    }
    display->watch_fd(STDIN_FILENO);
  }
  Probe probe(*display, options);
  probe.open_main_window();
  for (;;) {
    std::optional<InputEvent> event = display->wait(-1);
    // An empty result is no reason to stop; the loop simply waits again. The probe ends when
    // on_event returns false.
    if (event && !probe.on_event(*event)) {
      return 0;
    }
  }
}
