// How the display's input becomes messages: each mouse button's press, release and double-click,
// with and without CS_DBLCLKS, the wheel, the keys' state bits; and how peeking and waiting leave
// the queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/win16.h"
#include "support/session.h"

namespace {

using platform::InputEvent;
using testing_support::Session;

// Feeds synthetic display events to recording windows and compares the messages that arrive, then
// checks that peeking and waiting leave a queue in order. Events go into the session's display
// queue, idle() lets the message loop deliver them, and the window procedure writes each one as a
// line of text into this shared log. The log is global because a window procedure has no link to
// the fixture, so it has to be cleared before each event under test. The key-state and queue tests
// collect into local vectors instead.
std::vector<std::string> input_log;

// An empty name means the message is not one to record as mouse input; motion falls in that group
// too, so stray moves cannot disturb the expected lists.
std::string mouse_message_name(UINT message) {
  switch (message) {
    case WM_LBUTTONDOWN:
      return "WM_LBUTTONDOWN";
    case WM_LBUTTONUP:
      return "WM_LBUTTONUP";
    case WM_LBUTTONDBLCLK:
      return "WM_LBUTTONDBLCLK";
    case WM_MBUTTONDOWN:
      return "WM_MBUTTONDOWN";
    case WM_MBUTTONUP:
      return "WM_MBUTTONUP";
    case WM_MBUTTONDBLCLK:
      return "WM_MBUTTONDBLCLK";
    case WM_RBUTTONDOWN:
      return "WM_RBUTTONDOWN";
    case WM_RBUTTONUP:
      return "WM_RBUTTONUP";
    case WM_RBUTTONDBLCLK:
      return "WM_RBUTTONDBLCLK";
    case WM_MOUSEWHEEL:
      return "WM_MOUSEWHEEL";
    default:
      return "";
  }
}

// Records every mouse message but motion as "NAME wParam x,y" (wParam signed for the wheel), and
// every key message as "message wParam lParam".
LRESULT CALLBACK input_recorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  std::string name = mouse_message_name(message);
  if (!name.empty()) {
    // The wheel's distance fills the 16-bit wParam as a signed number, so it goes through short:
    // 0xFF88 reads as -120. For the buttons wParam holds flags and stays unsigned.
    const int w = message == WM_MOUSEWHEEL ? static_cast<short>(wParam) : static_cast<int>(wParam);
    input_log.push_back(name + " " + std::to_string(w) + " " +
                        std::to_string(static_cast<short>(LOWORD(lParam))) + "," +
                        std::to_string(static_cast<short>(HIWORD(lParam))));
    // Recorded messages end here and skip DefWindowProc, so its default handling cannot add
    // further messages to the log.
    return 0;
  }
  // The range from 0x0100 to 0x0105 covers the plain and the system key messages. WM_CHAR lies
  // inside it and is left out, because TranslateMessage makes one from a press of Return and the
  // log would then hold two lines for one key.
  if (message >= WM_KEYDOWN && message <= WM_SYSKEYUP && message != WM_CHAR) {
    char line[64];
    std::snprintf(line, sizeof line, "0x%04X %u 0x%08lX", message, static_cast<unsigned>(wParam),
                  static_cast<unsigned long>(lParam));
    input_log.push_back(line);
    return 0;
  }
  // The quit message makes GetMessage return zero, which ends run_message_loop. The close still
  // goes on to DefWindowProc, which destroys the window.
  if (message == WM_CLOSE)
    PostQuitMessage(0);
  return DefWindowProc(hwnd, message, wParam, lParam);
}

void register_class(const char* name, UINT style) {
  WNDCLASS wc;
  wc.style = style;
  wc.lpfnWndProc = input_recorder;
  wc.lpszClassName = name;
  RegisterClass(&wc);
}

void run_message_loop() {
  MSG msg;
  while (GetMessage(&msg, HWND(), 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// Two frameless windows at 50,60 on the screen, one asking for double-clicks and one not.
class InputMessages : public ::testing::Test {
 protected:
  void SetUp() override {
    input_log.clear();
    register_class("plain", 0);
    register_class("double", CS_DBLCLKS);
    session.run([this] {
      // Both windows have the same corner, so the expected screen points hold for either. Each
      // mouse event names its window, so the overlap does not decide who receives it.
      plain = CreateWindow("plain", "plain", WS_POPUP | WS_VISIBLE, 50, 60, 100, 100, HWND(),
                           HMENU(), HINSTANCE(), nullptr);
      double_clicks = CreateWindow("double", "double", WS_POPUP | WS_VISIBLE, 50, 60, 100, 100,
                                   HWND(), HMENU(), HINSTANCE(), nullptr);
      run_message_loop();
    });
  }
  void TearDown() override { session.quit_request(); }

  // What one display event becomes, with any button it leaves down let go afterwards.
  std::vector<std::string> messages_for(HWND target, InputEvent event) {
    input_log.clear();
    event.window = target.value;
    event.x = 10;
    event.y = 20;
    session.display().queue(event);
    session.idle();
    // Copied before the release below is delivered, so the result holds the messages of the event
    // alone.
    std::vector<std::string> seen = input_log;
    // A button left down would show in the flags of later cases: with the left button still held,
    // a middle press would carry 17 instead of 16.
    if (event.kind == InputEvent::Kind::button_down) {
      event.kind = InputEvent::Kind::button_up;
      session.display().queue(event);
      session.idle();
    }
    return seen;
  }

  Session session;
  HWND plain;
  HWND double_clicks;
};

struct MouseCase {
  const char* what;
  InputEvent::Kind kind;
  int button;
  // The position of the press in a series: 2 marks a second press, which becomes a double-click
  // message if the class has CS_DBLCLKS and another plain press if not.
  int clicks;
  int wheel_notches;
  bool class_double_clicks;
  std::vector<std::string> expected;
};

TEST_F(InputMessages, EachButtonAndTheWheelBecomeTheirClassicMessages) {
  using K = InputEvent::Kind;
  const std::string at = " 10,20";
  // The number after the name is the key flags: left 1, right 2, middle 16. A press includes its
  // own button and a release no longer does. A wheel notch counts 120, so three give 360. The
  // flood of -100000 notches would overflow 16 bits and stops at -32760, which is -273 times 120,
  // the last whole notch that fits. Client point 10,20 becomes 60,80 on the screen for the wheel.
  const MouseCase cases[] = {
      {"left press", K::button_down, 1, 1, 0, false, {"WM_LBUTTONDOWN 1" + at}},
      {"left release", K::button_up, 1, 1, 0, false, {"WM_LBUTTONUP 0" + at}},
      {"left second press", K::button_down, 1, 2, 0, false, {"WM_LBUTTONDOWN 1" + at}},
      {"left double-click", K::button_down, 1, 2, 0, true, {"WM_LBUTTONDBLCLK 1" + at}},
      {"middle press", K::button_down, 2, 1, 0, false, {"WM_MBUTTONDOWN 16" + at}},
      {"middle release", K::button_up, 2, 1, 0, false, {"WM_MBUTTONUP 0" + at}},
      {"middle second press", K::button_down, 2, 2, 0, false, {"WM_MBUTTONDOWN 16" + at}},
      {"middle double-click", K::button_down, 2, 2, 0, true, {"WM_MBUTTONDBLCLK 16" + at}},
      {"right press", K::button_down, 3, 1, 0, false, {"WM_RBUTTONDOWN 2" + at}},
      {"right release", K::button_up, 3, 1, 0, false, {"WM_RBUTTONUP 0" + at}},
      {"right second press", K::button_down, 3, 2, 0, false, {"WM_RBUTTONDOWN 2" + at}},
      {"right double-click", K::button_down, 3, 2, 0, true, {"WM_RBUTTONDBLCLK 2" + at}},
      {"an unknown button", K::button_down, 4, 1, 0, true, {}},
      // The wheel's point is on the screen: the window's corner is at 50,60.
      {"wheel away", K::wheel, 0, 1, 1, false, {"WM_MOUSEWHEEL 120 60,80"}},
      {"wheel toward", K::wheel, 0, 1, -1, true, {"WM_MOUSEWHEEL -120 60,80"}},
      {"three notches", K::wheel, 0, 1, 3, false, {"WM_MOUSEWHEEL 360 60,80"}},
      {"a flood of notches", K::wheel, 0, 1, -100000, false, {"WM_MOUSEWHEEL -32760 60,80"}},
  };
  for (const MouseCase& c : cases) {
    InputEvent event{c.kind};
    event.button = c.button;
    event.clicks = c.clicks;
    event.wheel_delta = c.wheel_notches;
    EXPECT_EQ(messages_for(c.class_double_clicks ? double_clicks : plain, event), c.expected)
        << c.what;
  }
}

TEST_F(InputMessages, ButtonsHeldTogetherAreAllInTheKeyFlags) {
  InputEvent left{InputEvent::Kind::button_down};
  left.window = plain.value, left.x = 10, left.y = 20, left.button = 1;
  // Queued directly and not through messages_for, which would let the button go again. It waits in
  // the queue until messages_for runs idle(), so both presses land in one log.
  session.display().queue(left);
  InputEvent middle = left;
  middle.button = 2;
  input_log.clear();
  EXPECT_EQ(messages_for(plain, middle),
            (std::vector<std::string>{"WM_LBUTTONDOWN 1 10,20", "WM_MBUTTONDOWN 17 10,20"}));
  // messages_for has released the middle button by now, while the left one is still down; a
  // negative state means held.
  EXPECT_LT(GetKeyState(VK_LBUTTON), 0);
  EXPECT_EQ(GetKeyState(VK_MBUTTON), 0);
}

// The classic key-state bits: bit 29 Alt, bit 30 the key was down before (a repeat, or a key
// going up), bit 31 a key going up; the repeat count is 1.
TEST_F(InputMessages, KeysCarryTheClassicStateBits) {
  // The key events below set no window, so the focus decides that the recorder receives them.
  SetFocus(plain);
  session.idle();
  const unsigned alt = static_cast<unsigned>(platform::Modifier::alt);
  struct KeyCase {
    const char* what;
    InputEvent::Kind kind;
    bool repeat;
    unsigned modifiers;
    std::string expected;
  };
  using K = InputEvent::Kind;
  // Each lParam is the sum of its bits: a release with Alt has bits 31, 30 and 29 plus the count
  // 1, which gives 0xE0000001. Alt also changes the message, from 0x0100 and 0x0101 to the system
  // pair 0x0104 and 0x0105.
  const KeyCase cases[] = {
      {"a press", K::key_down, false, 0, "0x0100 13 0x00000001"},
      {"a repeat", K::key_down, true, 0, "0x0100 13 0x40000001"},
      {"a release", K::key_up, false, 0, "0x0101 13 0xC0000001"},
      {"Alt held", K::key_down, false, alt, "0x0104 13 0x20000001"},
      {"Alt held, repeated", K::key_down, true, alt, "0x0104 13 0x60000001"},
      {"Alt held, released", K::key_up, false, alt, "0x0105 13 0xE0000001"},
  };
  for (const KeyCase& c : cases) {
    input_log.clear();
    InputEvent e{c.kind};
    e.virtual_key = VK_RETURN;
    e.repeat = c.repeat;
    e.modifiers = c.modifiers;
    session.display().queue(e);
    session.idle();
    EXPECT_EQ(input_log, std::vector<std::string>{c.expected}) << c.what;
  }
}

// Keys that come in one burst (a remote desktop, an input method, a fast typist) are each handled
// with the keys' state of their own time: Shift+Home with Shift down though its release is queued.
TEST_F(InputMessages, KeyStateIsTheStateOfTheMessageBeingHandled) {
  std::vector<std::string> seen;
  // A window procedure is a plain function pointer, so the lambda can capture nothing and reaches
  // the local vector through this static. It is assigned separately because a static initializer
  // runs once.
  static std::vector<std::string>* log = nullptr;
  log = &seen;
  WNDCLASS wc;
  wc.style = 0;
  wc.lpfnWndProc = [](HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) -> LRESULT {
    if (message == WM_KEYDOWN || message == WM_KEYUP) {
      log->push_back(std::string(message == WM_KEYDOWN ? "down " : "up ") + std::to_string(wParam) +
                     (GetKeyState(VK_SHIFT) < 0 ? " shift" : ""));
    }
    return DefWindowProc(hwnd, message, wParam, lParam);
  };
  wc.lpszClassName = "keystate";
  RegisterClass(&wc);
  HWND keys = CreateWindow("keystate", "keys", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, HWND(), HMENU(),
                           HINSTANCE(), nullptr);
  SetFocus(keys);
  session.idle();
  const unsigned shift = static_cast<unsigned>(platform::Modifier::shift);
  using K = InputEvent::Kind;
  const struct {
    K kind;
    unsigned vk;
    unsigned modifiers;
  } burst[] = {{K::key_down, VK_SHIFT, shift},
               {K::key_down, VK_HOME, shift},
               {K::key_up, VK_HOME, shift},
               {K::key_up, VK_SHIFT, 0}};
  for (const auto& key : burst) {
    InputEvent e{key.kind};
    e.window = keys.value;
    e.virtual_key = key.vk;
    e.modifiers = key.modifiers;
    // All four events are queued before any is handled. If GetKeyState gave the newest state,
    // Shift would already be up when Home arrives and " shift" would be missing from its lines.
    session.display().queue(e);
  }
  session.idle();
  EXPECT_EQ(seen,
            (std::vector<std::string>{"down 16 shift", "down 36 shift", "up 36 shift", "up 16"}));
  DestroyWindow(keys);
}

// Peeking or waiting leaves the queue as it was: the messages come in the order they were posted.
TEST(MessageQueue, PeekingAndWaitingKeepTheOrder) {
  Session session;
  register_class("queue", 0);
  std::vector<UINT> order;
  // Starts as TRUE so that the FALSE expected at the end has to come from the filtered peek.
  BOOL peeked_other = TRUE;
  session.run([&] {
    HWND first = CreateWindow("queue", "first", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    HWND other = CreateWindow("queue", "other", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(),
                              HINSTANCE(), nullptr);
    for (UINT m : {WM_USER + 1, WM_USER + 2, WM_USER + 3})
      PostMessage(first, m, 0, 0);
    MSG msg;
    for (int i = 0; i < 3; ++i) {
      // Without removal each round sees the same first message, so WM_USER + 1 is noted three
      // times.
      PeekMessage(&msg, HWND(), 0, 0, PM_NOREMOVE);
      order.push_back(msg.message);
      // Messages are still queued, so the wait has to return at once; if it blocked, the test
      // would hang here.
      WaitMessage();
    }
    // A filter that matches nothing returns at once, though other messages wait.
    peeked_other = PeekMessage(&msg, other, 0, 0, PM_NOREMOVE);
    // Drains the queue and adds 1, 2 and 3 in the order posted. With the three peeks that makes
    // six entries, and a message lost or moved by peeking or waiting would show in them.
    while (PeekMessage(&msg, HWND(), 0, 0, PM_REMOVE))
      order.push_back(msg.message);
    DestroyWindow(first);
    DestroyWindow(other);
  });
  EXPECT_EQ(order, (std::vector<UINT>{WM_USER + 1, WM_USER + 1, WM_USER + 1, WM_USER + 1,
                                      WM_USER + 2, WM_USER + 3}));
  EXPECT_FALSE(peeked_other);
}

}  // namespace
