// Pointer and focus events of the X11 back end, as the window system sees them.
// gtest first: Xlib's headers define macros (None, Bool) that its own names would collide with.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "display/x11/pointer_input.h"

namespace platform::x11 {
namespace {

// Drives PointerInput with hand-made X events and checks the InputEvents it queues. The fixture's
// role map stands in for the window system, and a window missing from it counts as a stranger's.
// Button events are queued at once, while focus events only change state until settle_focus
// compares the outcome with what was last reported. Tests therefore send a burst of focus events
// first and then call settled().
constexpr ::Window kMain = 0x100, kPopup = 0x101, kOther = 0x102, kStranger = 0x999;

class PointerInputTest : public testing::Test {
 public:
  // The lookup runs at each call against the current map. It captures this, so the fixture must
  // stay where it was built.
  PointerInputTest()
      : input_([this](::Window xid) -> std::optional<WindowRole> {
          auto it = roles_.find(xid);
          if (it == roles_.end())
            return std::nullopt;
          return it->second;
        }) {}

  // The defaults describe an ordinary focus move between unrelated windows; tests override mode or
  // detail to get events that must be ignored.
  void focus(int type, ::Window xid, int mode = NotifyNormal, int detail = NotifyNonlinear) {
    XFocusChangeEvent event{};
    event.type = type;
    event.window = xid;
    event.mode = mode;
    event.detail = detail;
    input_.on_focus(event);
  }

  void button(int type, ::Window xid, unsigned number, Time time, int x = 10, int y = 10) {
    XButtonEvent event{};
    event.type = type;
    event.window = xid;
    event.button = number;
    event.time = time;
    event.x = x;
    event.y = y;
    // Root coordinates differ from the window's by 100 and 50, so mixing up the two pairs shows:
    // (7, 9) must arrive as screen (107, 59).
    event.x_root = x + 100;
    event.y_root = y + 50;
    input_.on_button(event, out_);
  }

  // Ends a burst of focus events and spells the result in order, "-1+3" meaning window 1 lost the
  // focus and then 3 gained it. Emptying the queue keeps one step's events out of the next.
  std::string settled() {
    input_.settle_focus(out_);
    std::string told;
    for (const InputEvent& e : out_) {
      if (e.kind == InputEvent::Kind::focus_gained)
        told += "+" + std::to_string(e.window);
      else if (e.kind == InputEvent::Kind::focus_lost)
        told += "-" + std::to_string(e.window);
    }
    out_.clear();
    return told;
  }

  // Each role holds the window's own number, then the one its focus counts for: the popup is 2 but
  // counts as 1, while the other window stands for itself.
  std::map<::Window, WindowRole> roles_ = {{kMain, {1, 1}}, {kPopup, {2, 1}}, {kOther, {3, 3}}};
  PointerInput input_;
  std::deque<InputEvent> out_;
};

TEST_F(PointerInputTest, ReportsOnlyTheFocusChangesThatLast) {
  struct Step {
    const char* what;
    std::function<void(PointerInputTest&)> run;
    const char* told;
  };
  // The steps share one PointerInput and build on each other, so their order matters. The "-1+3"
  // step also proves that window 1 still counted as focused after the ignored grab and pointer
  // events.
  const Step steps[] = {
      {"the main window takes the keyboard", [](auto& t) { t.focus(FocusIn, kMain); }, "+1"},
      {"a popup comes and goes: its owner keeps counting as focused",
       [](auto& t) {
         t.focus(FocusOut, kMain);
         t.focus(FocusIn, kPopup);
         t.focus(FocusOut, kPopup);
         t.focus(FocusIn, kMain);
       },
       ""},
      {"a grab moves no focus", [](auto& t) { t.focus(FocusOut, kMain, NotifyGrab); }, ""},
      {"a pointer detail is about subwindows",
       [](auto& t) { t.focus(FocusOut, kMain, NotifyNormal, NotifyPointer); }, ""},
      {"another window of ours",
       [](auto& t) {
         t.focus(FocusOut, kMain);
         t.focus(FocusIn, kOther);
       },
       "-1+3"},
      {"another program takes it", [](auto& t) { t.focus(FocusOut, kOther); }, "-3"},
      {"a window not ours", [](auto& t) { t.focus(FocusIn, kStranger); }, ""},
  };
  for (const Step& step : steps) {
    step.run(*this);
    EXPECT_EQ(settled(), step.told) << step.what;
  }
}

TEST_F(PointerInputTest, ForgottenWindowIsNotReportedAsLeft) {
  focus(FocusIn, kOther);
  EXPECT_EQ(settled(), "+3");
  // Takes our window number, not the X id. Without this call the next report would be "-3+1",
  // naming a window that is gone.
  input_.forget_window(3);
  focus(FocusIn, kMain);
  EXPECT_EQ(settled(), "+1");
}

TEST_F(PointerInputTest, TurnsButtonsAndTheWheelIntoTheirEvents) {
  struct Case {
    unsigned button;
    InputEvent::Kind kind;
    int number;
    int wheel;
  };
  // X delivers wheel notches as presses of buttons 4 and 5; they must come out as wheel events
  // with button number 0 and a delta of 1 or -1.
  const Case cases[] = {
      {Button1, InputEvent::Kind::button_down, 1, 0},
      {Button2, InputEvent::Kind::button_down, 2, 0},
      {Button3, InputEvent::Kind::button_down, 3, 0},
      {Button4, InputEvent::Kind::wheel, 0, 1},
      {Button5, InputEvent::Kind::wheel, 0, -1},
  };
  Time time = 0;
  for (const Case& c : cases) {
    time += 10000;  // far apart: no double-clicks
    button(ButtonPress, kPopup, c.button, time, 7, 9);
    // ASSERT rather than EXPECT: front() on an empty queue would be undefined.
    ASSERT_EQ(out_.size(), 1u) << "button " << c.button;
    const InputEvent& e = out_.front();
    EXPECT_EQ(e.kind, c.kind) << "button " << c.button;
    EXPECT_EQ(e.button, c.number) << "button " << c.button;
    EXPECT_EQ(e.wheel_delta, c.wheel) << "button " << c.button;
    EXPECT_EQ(e.window, 2) << "a popup's own events are its own";
    EXPECT_EQ(e.x, 7);
    EXPECT_EQ(e.y, 9);
    EXPECT_TRUE(e.has_screen_position);
    EXPECT_EQ(e.screen_x, 107);
    EXPECT_EQ(e.screen_y, 59);
    out_.clear();
  }
  button(ButtonRelease, kMain, Button4, time + 1);
  button(ButtonPress, kMain, 8, time + 2);  // a side button
  button(ButtonPress, kStranger, Button1, time + 3);
  EXPECT_TRUE(out_.empty()) << "wheel releases, side buttons and strangers' windows give nothing";
}

}  // namespace
}  // namespace platform::x11
