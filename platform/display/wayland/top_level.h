// One top-level window on the compositor: a wl_surface with its pixels in shared-memory buffers,
// shown as an xdg_toplevel (a window the compositor places) or an xdg_popup (a drop-down list or
// menu placed by a positioner relative to its owner).
//
// The role objects exist while the window is shown; hiding destroys them, showing makes them
// anew. Pixels are copied into a free buffer when presented and committed once the compositor
// has configured the role, so a present before that is shown when it does.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "display/backend.h"
#include "display/wayland/globals.h"
#include "display/wayland/input_state.h"
#include "display/wayland/shm_buffer.h"

namespace platform::wayland {

struct WindowServices {
  Globals& globals;
  InputState& input;
  std::string app_id;
  const char* program_name;
  // A toplevel's pixels reached the compositor for the first time since it was shown.
  std::function<void(wl_surface*)> toplevel_mapped;
};

class TopLevel {
 public:
  TopLevel(DisplayWindowId id, const WindowPlacement& placement, WindowServices& services);
  ~TopLevel();
  TopLevel(const TopLevel&) = delete;
  TopLevel& operator=(const TopLevel&) = delete;

  DisplayWindowId id() const { return id_; }
  DisplayWindowId owner() const { return owner_; }
  bool is_popup() const { return popup_; }
  bool shown() const { return xdg_surface_ != nullptr; }
  wl_surface* surface() const { return surface_.get(); }
  // Its pixels have reached the compositor at least once since it was shown.
  bool mapped() const { return mapped_; }

  // The rectangle the window system gave; the compositor places toplevels itself.
  void set_rect(const Rect& rect);
  void set_title(const std::string& title);
  // The owner a dialog is modal for (a toplevel); nullptr clears it.
  void set_parent(TopLevel* parent);

  // Shows the window; a popup needs its owner shown. False when it cannot be shown.
  bool show(TopLevel* parent);
  void hide();
  void present(const Surface& pixels, const Rect& dirty);
  // Lets the compositor move the toplevel from the latest press; false without a toplevel.
  bool begin_move();

 private:
  static const xdg_surface_listener kSurfaceListener;
  static const xdg_toplevel_listener kToplevelListener;
  static const xdg_popup_listener kPopupListener;
  static void on_configure(void* data, xdg_surface*, std::uint32_t serial);
  static void on_toplevel_configure(void* data, xdg_toplevel*, std::int32_t width,
                                    std::int32_t height, wl_array* states);
  static void on_close(void* data, xdg_toplevel*);
  static void on_popup_configure(void* data, xdg_popup*, std::int32_t x, std::int32_t y,
                                 std::int32_t width, std::int32_t height);
  static void on_popup_done(void* data, xdg_popup*);

  bool make_toplevel(TopLevel* parent);
  bool make_popup(TopLevel& parent, bool grab);
  void set_fixed_size();
  void commit_pixels();
  Rect buffer_damage() const;
  void dismissed();

  DisplayWindowId id_;
  DisplayWindowId owner_;
  bool popup_;
  bool takes_input_;  // false: a popup that only shows, never grabbed
  Rect rect_;
  std::string title_;
  WindowServices& services_;
  TopLevel* parent_ = nullptr;  // of a shown popup, or a dialog's owner
  bool grabbed_ = false;

  SurfacePtr surface_;
  XdgSurfacePtr xdg_surface_;
  ToplevelPtr toplevel_;
  PopupPtr popup_role_;
  bool configured_ = false;
  bool mapped_ = false;

  struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  ViewportPtr viewport_;  // at a fractional scale: shows the buffer at the logical size
  Size logical_size_;     // of the newest pixels
  Size viewport_size_;    // the viewport's destination as last set

  std::vector<std::unique_ptr<ShmBuffer>> buffers_;
  ShmBuffer* latest_ = nullptr;  // holds the newest pixels
  Rect uncommitted_;             // logical part of latest_ the compositor has not been told of
};

}  // namespace platform::wayland
