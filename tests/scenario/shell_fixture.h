// The shell running in a headless session, with a recording `nebbo` first on PATH.
//
// The recording program is a small shell script that appends one line per start to a log:
// its argument count, a colon and its first argument. It can also report a start status to the
// shell with nebbo-report, as the real target application would.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "dialogs/dialogs.h"
#include "platform/win16.h"
#include "shell/shell.h"
#include "support/session.h"

namespace shell_tests {

namespace fs = std::filesystem;

struct Launch {
  int argumentCount = 0;
  std::string argument;
  friend bool operator==(const Launch&, const Launch&) = default;
};

inline std::ostream& operator<<(std::ostream& out, const Launch& launch) {
  return out << launch.argumentCount << ":\"" << launch.argument << "\"";
}

// The settings file with section "MRUCommands" holding `values` as Cmd0, Cmd1, ..., then `rest`.
inline std::string mru_file(const std::vector<std::string>& values, const std::string& rest = "") {
  std::string bytes = "[MRUCommands]\n";
  for (std::size_t i = 0; i < values.size(); ++i) {
    bytes += "Cmd" + std::to_string(i) + "=" + values[i] + "\n";
  }
  return bytes + rest;
}

// "prefix0", "prefix1", ... `count` of them.
inline std::vector<std::string> numbered(const std::string& prefix, int count) {
  std::vector<std::string> items;
  for (int i = 0; i < count; ++i) {
    items.push_back(prefix + std::to_string(i));
  }
  return items;
}

inline std::vector<std::string> joined(std::vector<std::string> first,
                                       const std::vector<std::string>& then) {
  first.insert(first.end(), then.begin(), then.end());
  return first;
}

class ShellTest : public ::testing::Test {
 protected:
  ShellTest() {
    char pattern[] = "/tmp/riveroduzu-bin-XXXXXX";
    binDir_ = ::mkdtemp(pattern);
    log_ = binDir_ / "launches.log";
    if (const char* path = std::getenv("PATH")) {
      savedPath_ = path;
    }
    savedDirectory_ = fs::current_path();
  }

  ~ShellTest() override {
    if (session_ && session_->running()) {
      close_shell();
    }
    session_.reset();
    ::setenv("PATH", savedPath_.c_str(), 1);
    std::error_code ignored;
    fs::current_path(savedDirectory_, ignored);  // a browse changes it
    fs::remove_all(binDir_, ignored);
  }

  // ---- set-up before the shell starts
  testing_support::Session& session() {
    if (!session_) {
      make_session({});
    }
    return *session_;
  }
  void make_session(testing_support::SessionOptions options) {
    session_ = std::make_unique<testing_support::Session>(options);
  }
  // The recording nebbo; with a status it also reports that status to the shell.
  void install_nebbo(int reportStatus = -1) {
    std::ofstream script(binDir_ / "nebbo");
    script << "#!/bin/sh\nprintf '%s:%s\\n' \"$#\" \"$1\" >> '" << log_.string() << "'\n";
    if (reportStatus >= 0) {
      script << "exec '" << TEST_BIN_DIR << "/nebbo-report' " << reportStatus << "\n";
    }
    script.close();
    fs::permissions(binDir_ / "nebbo", fs::perms::owner_all);
    ::setenv("PATH", (binDir_.string() + ":" + savedPath_).c_str(), 1);
  }
  // PATH holds only an empty directory: no nebbo to be found.
  void remove_nebbo_from_path() {
    fs::create_directories(binDir_ / "empty");
    ::setenv("PATH", (binDir_ / "empty").string().c_str(), 1);
  }
  void write_ini(const std::string& bytes) { session().write_config("nebbo.ini", bytes); }
  std::string ini() { return session().read_config("nebbo.ini"); }

  // ---- running the shell
  void start_shell() {
    session().start(WinMain, ApplicationModule());
    mainWindow_ = session().find_window("Nebbo Shell");
    ASSERT_TRUE(mainWindow_) << "the main window did not open";
  }
  HWND main_window() const { return mainWindow_; }
  HWND command_box() const { return GetDlgItem(mainWindow_, IDC_COMMAND); }
  HWND command_edit() const { return GetWindow(command_box(), GW_CHILD); }
  HWND browse_button() const { return GetDlgItem(mainWindow_, IDC_BROWSE_BUTTON); }
  HWND launch_button() const { return GetDlgItem(mainWindow_, IDC_LAUNCH_BUTTON); }

  // Launches `command` and lets nebbo's report arrive with `status`.
  void confirm(const std::string& command, WPARAM status = 32) {
    std::size_t before = launches().size();
    enter_command(command);
    wait_for_launches(before + 1);
    post_status(status);
  }
  // Types into the command box what a person would, replacing what it held, and presses Enter.
  void enter_command(const std::string& text) {
    replace_text(command_edit(), text);
    session().key(VK_RETURN);
  }
  // Clicks into an edit field, empties it and types `text`.
  void replace_text(HWND edit, const std::string& text) {
    session().click(edit, 2, 2);
    session().key(VK_END);
    for (int i = GetWindowTextLength(edit); i > 0; --i) {
      session().key(VK_BACK);
    }
    if (!text.empty()) {
      session().type(text);
    }
  }
  // What a chosen system-menu item sends the window.
  void system_command(WPARAM command) {
    PostMessage(mainWindow_, WM_SYSCOMMAND, command, 0);
    session().idle();
  }
  void post_status(WPARAM status) {
    PostMessage(mainWindow_, RegisterWindowMessage("NebboMessage"), status, 0);
    session().idle();
  }
  // Alt+F4 on the main window; answers a "Could not write ini" box if one comes up.
  void close_shell() {
    closedWith_.clear();
    session().key(VK_F4, static_cast<unsigned>(platform::Modifier::alt));
    for (int i = 0; i < 3 && session().running(); ++i) {
      if (HWND box = session().find_window(APP_CAPTION)) {
        closedWith_ = message_text(box);
        session().key(VK_RETURN);
      }
    }
  }
  const std::string& close_message() const { return closedWith_; }

  std::vector<std::string> items() const {
    std::vector<std::string> result;
    int count = static_cast<int>(SendMessage(command_box(), CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[COMMAND_TEXT_SIZE] = {};
      SendMessage(command_box(), CB_GETLBTEXT, static_cast<WPARAM>(i),
                  reinterpret_cast<LPARAM>(text));
      result.push_back(text);
    }
    return result;
  }
  std::string box_text() const { return session_->text(command_box()); }

  // ---- message boxes: the window with that caption and its static text
  std::string message_text(HWND box) const {
    for (HWND c = GetWindow(box, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      if (session_->class_name(c) == "static" && !session_->text(c).empty()) {
        return session_->text(c);
      }
    }
    return {};
  }
  // True when the box shows the information sign (blue on a white disc) left of its text.
  bool shows_information_sign(HWND box) {
    HWND text = GetWindow(box, GW_CHILD);
    while (text && !(session_->class_name(text) == "static" && !session_->text(text).empty())) {
      text = GetWindow(text, GW_HWNDNEXT);
    }
    if (!text) {
      return false;
    }
    RECT boxRect;
    RECT textRect;
    GetWindowRect(box, &boxRect);
    GetWindowRect(text, &textRect);
    const platform::Surface& pixels = session_->pixels(box);
    int blue = 0;
    for (int y = 0; y < pixels.height(); ++y) {
      for (int x = 0; x < textRect.left - boxRect.left && x < pixels.width(); ++x) {
        blue += (pixels.at(x, y) & 0xFFFFFF) == 0x0000FF;
      }
    }
    return blue > 20;
  }
  // The text of the message box with `caption`, answered with Enter; "" when none is open.
  std::string answer_message_box(const std::string& caption = APP_CAPTION) {
    HWND box = session().find_window(caption);
    if (!box) {
      return {};
    }
    std::string text = message_text(box);
    session().key(VK_RETURN);
    return text;
  }

  // ---- what the recording nebbo saw
  std::vector<Launch> launches() const {
    std::vector<Launch> result;
    std::ifstream in(log_);
    std::string line;
    while (std::getline(in, line)) {
      auto colon = line.find(':');
      if (colon == std::string::npos) {
        continue;
      }
      result.push_back({std::atoi(line.substr(0, colon).c_str()), line.substr(colon + 1)});
    }
    return result;
  }
  // Waits (letting the shell run) until `count` starts are logged.
  std::vector<Launch> wait_for_launches(std::size_t count) {
    session().wait_until([&] { return launches().size() >= count; }, 10000);
    return launches();
  }
  // Starts one more command as a marker and waits for it, so that every start made before it
  // has been logged too; returns the starts before the marker.
  std::vector<Launch> launches_before_marker() {
    const std::string marker = "marker-of-the-test";
    enter_command(marker);
    session().wait_until(
        [&] {
          for (const Launch& l : launches()) {
            if (l.argument == marker)
              return true;
          }
          return false;
        },
        10000);
    std::vector<Launch> result;
    for (const Launch& l : launches()) {
      if (l.argument != marker)
        result.push_back(l);
    }
    return result;
  }

  fs::path binDir_;
  fs::path log_;

 private:
  std::string savedPath_;
  fs::path savedDirectory_;
  std::unique_ptr<testing_support::Session> session_;
  HWND mainWindow_;
  std::string closedWith_;
};

}  // namespace shell_tests
