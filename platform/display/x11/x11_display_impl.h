// The X11 back end's state: the connection, its windows, and the input on its way to the window
// system. Its requests from the window system are in x11_display.cpp, its reading of the X
// connection in x11_display_events.cpp.
#pragma once

#include <X11/Xlib.h>

#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "display/backend.h"
#include "display/x11/connection.h"
#include "display/x11/device_scale.h"
#include "display/x11/event_sources.h"
#include "display/x11/keyboard.h"
#include "display/x11/pointer_input.h"
#include "display/x11/selections.h"
#include "display/x11/top_level.h"
#include "display/x11/visual.h"

namespace platform::x11 {

class X11Display final : public Display {
 public:
  static std::unique_ptr<X11Display> open(const std::string& program_name, std::string* error);
  ~X11Display() override;

  const char* window_system_name() const override { return "X11"; }
  int scale() const override { return scale_.factor(); }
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
  void watch_fd(int fd) override { sources_->watch(fd); }
  void wake() override { sources_->wake(); }
  void beep() override;
  std::string clipboard_text() override;
  void set_clipboard_text(const std::string& utf8) override;
  std::string primary_text() override;
  void set_primary_text(const std::string& utf8) override;
  bool begin_move(DisplayWindowId id) override;
  void set_caret(DisplayWindowId id, const Rect& caret) override;
  LaunchHandoff begin_launch(const LaunchRequest& request) override;
  void end_launch(const std::string& id) override;

 private:
  // Takes over the connection and the event sources, both already made, so neither has an owner
  // outside this object afterwards.
  X11Display(std::unique_ptr<Connection> connection, VisualChoice visual,
             std::unique_ptr<EventSources> sources, int scale);

  TopLevel* find(DisplayWindowId id);
  TopLevel* find_xid(::Window xid);
  std::optional<WindowRole> role_of(::Window xid);
  // Asks the connection each time instead of keeping a flag, so an answer holds only until the
  // connection is next found lost.
  bool live() const { return !connection_->lost(); }

  void give_focus(TopLevel& window);
  void give_focus_back_to(DisplayWindowId owner);
  bool holds_focus(const TopLevel& window) const;
  void grab_pointer(TopLevel& popup);
  void release_pointer(TopLevel& popup);

  void read_queued_events();
  void handle(XEvent& event);
  void on_key(XKeyEvent& event);
  void on_button(XButtonEvent& event);
  bool beyond_window(const TopLevel& window, const XButtonEvent& event);
  void on_focus(XFocusChangeEvent& event);
  void on_expose(const XExposeEvent& event);
  void on_configure(const XConfigureEvent& event);
  void follow_screen_position(TopLevel& window);
  void follow_position(TopLevel& window, int device_x, int device_y);
  void on_map(const XMapEvent& event);
  void on_client_message(const XClientMessageEvent& event);
  void on_destroyed(const XDestroyWindowEvent& event);
  void end_session();
  void on_property(const XPropertyEvent& event);
  void put_pixels(TopLevel& window, const Rect& part);
  void after_first_paint();
  void note_time(const XEvent& event);
  void note_user_time(::Window xid, Time time);
  int until_selection_expiry() const;

  std::unique_ptr<Connection> connection_;
  VisualChoice visual_;
  DeviceScale scale_;
  std::unique_ptr<EventSources> sources_;
  ::Window helper_ = None;  // never shown: owns the selections, sends startup messages
  std::optional<Selections> selections_;
  Keyboard keyboard_;
  PointerInput pointer_;
  std::map<DisplayWindowId, std::unique_ptr<TopLevel>> windows_;
  std::map<::Window, DisplayWindowId> by_xid_;
  std::deque<InputEvent> pending_;
  DisplayWindowId grabbing_popup_ = 0;
  Time last_time_ = CurrentTime;
  Time user_time_ = CurrentTime;  // the last key or button press in one of our windows
  unsigned launches_ = 0;
  XButtonEvent last_press_{};    // the press a move with the pointer starts from
  unsigned buttons_beyond_ = 0;  // bit 1 << n: button n was pressed beyond a window's rectangle
  bool painted_ = false;
  bool input_method_due_ = false;
  bool quit_told_ = false;
  bool ending_ = false;  // a quit was reported: the program is closing
  std::string startup_id_;
};

}  // namespace platform::x11
