// The sample target application: the window size and options it takes from nebbo.ini, and the
// start report that the shell listens for.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/session.h"
#include "tools/nebbo/nebbo_window.h"

namespace {

// A top-level window of the test's own that notes every "NebboMessage" it receives.
std::vector<WPARAM> reports;

// RegisterWindowMessage gives the same number for the same name wherever it is asked, so sender
// and listener need share only the string. The number is known at run time, hence a comparison and
// not a switch.
LRESULT ListenerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == RegisterWindowMessage("NebboMessage")) {
    reports.push_back(wParam);
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class NebboSample : public ::testing::Test {
 protected:
  // The list is global because a window procedure cannot reach the fixture, so each test must
  // start by emptying it.
  NebboSample() { reports.clear(); }
  ~NebboSample() override {
    // A test may already have closed the window and ended the program.
    if (session_.running()) {
      session_.close_request(nebbo_);
    }
  }

  // A configuration file must be written before this call. The listener is created before
  // NebboMain runs, or the report made at the start would have no one to receive it.
  void start(const std::string& commandLine) {
    HINSTANCE instance = session_.register_module(NebboModule());
    WNDCLASS listenerClass;
    listenerClass.lpfnWndProc = ListenerProc;
    listenerClass.hInstance = instance;
    listenerClass.lpszClassName = "ReportListener";
    RegisterClass(&listenerClass);
    CreateWindow("ReportListener", "listener", WS_POPUP, 0, 0, 10, 10, HWND(), HMENU(), instance,
                 nullptr);
    // NebboMain gets a writable pointer into this string and is still running when start returns,
    // so the text lives in the fixture and not in a local variable.
    commandLine_ = commandLine;
    session_.run([this, instance] { NebboMain(instance, commandLine_.data(), SW_SHOW); });
    nebbo_ = session_.find_window("NEBBO: " + commandLine);
    ASSERT_TRUE(nebbo_);
  }
  RECT rect() const {
    RECT r;
    GetWindowRect(nebbo_, &r);
    return r;
  }

  testing_support::Session session_;
  std::string commandLine_;
  HWND nebbo_;
};

TEST_F(NebboSample, OpensAtTheStoredSizeAndReportsAGoodStart) {
  session_.write_config("nebbo.ini",
                        "[Dimensions]\nStartupSizeX=400\nStartupSizeY=250\n\n"
                        "[MouseType]\nThreeButtonMouse=0\n\n[RightButton]\nMaximize=0\n");
  start("game.exe");
  EXPECT_EQ(rect().right - rect().left, 400);
  EXPECT_EQ(rect().bottom - rect().top, 250);
  EXPECT_EQ(reports, (std::vector<WPARAM>{32}));
}

TEST_F(NebboSample, WithoutAFileItOpensAtTheDefaultSize) {
  start("");
  EXPECT_EQ(rect().right - rect().left, 300);
  EXPECT_EQ(rect().bottom - rect().top, 200);
}

TEST_F(NebboSample, ARightClickAppliesTheRightButtonChoice) {
  session_.write_config("nebbo.ini", "[RightButton]\nMaximize=1\n");
  start("x");
  RECT client;
  GetClientRect(nebbo_, &client);
  // A left click comes first and must leave the width at 300, so the later change is due to the
  // right button.
  session_.press(nebbo_, 10, 10);
  session_.release(nebbo_, 10, 10);
  EXPECT_EQ(rect().right - rect().left, 300) << "a left click changes nothing";
  // The right button, given as the display gives it.
  platform::InputEvent down{platform::InputEvent::Kind::button_down};
  down.window = nebbo_.value;
  down.x = 20, down.y = 40, down.button = 3;
  // The release copies the press, so position, window and button agree and only the kind differs.
  platform::InputEvent up = down;
  up.kind = platform::InputEvent::Kind::button_up;
  session_.display().queue(down);
  session_.display().queue(up);
  session_.idle();
  EXPECT_EQ(rect().right - rect().left, 640);
  EXPECT_EQ(rect().bottom - rect().top, 480);
}

TEST_F(NebboSample, ClosingTheWindowEndsIt) {
  start("x");
  session_.close_request(nebbo_);
  EXPECT_FALSE(session_.running());
}

}  // namespace
