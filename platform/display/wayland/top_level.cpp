/*
 * Gives a window its Wayland surface, its role as a toplevel or popup, and its pixels. show()
 * creates the role and commits without a buffer; the compositor answers with a configure event,
 * and only then may pixels be attached. present() may come before or after that: it fills a
 * shared-memory buffer and gathers the changed area in uncommitted_, and commit_pixels() sends it
 * once the window is configured. hide() drops the role but keeps the surface and the buffers, so
 * the window can be shown again.
 */
#include "display/wayland/top_level.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "display/fractional_scale.h"
#include "display/scale.h"

namespace platform::wayland {
namespace {

// A press older than this did not open the popup (a report or a timer did): no grab from it.
constexpr auto kGrabSerialLifetime = std::chrono::seconds(1);
// At most this many buffers per window; when the compositor holds all of them the newest is
// written again rather than making more.
constexpr std::size_t kMaxBuffers = 3;
// Where the press that stands for a dismissal lands: far outside every window.
constexpr int kFarOutside = -10000;

}  // namespace

const xdg_surface_listener TopLevel::kSurfaceListener = {.configure = on_configure};
const xdg_toplevel_listener TopLevel::kToplevelListener = {
    .configure = on_toplevel_configure,
    .close = on_close,
};
const xdg_popup_listener TopLevel::kPopupListener = {
    .configure = on_popup_configure,
    .popup_done = on_popup_done,
};

TopLevel::TopLevel(DisplayWindowId id, const WindowPlacement& placement, WindowServices& services)
    : id_(id),
      owner_(placement.owner),
      popup_(placement.popup),
      takes_input_(placement.takes_input),
      rect_(placement.rect),
      services_(services),
      surface_(wl_compositor_create_surface(services.globals.compositor.get())) {
  // Lets code that holds just the wl_surface get back to this object, which must therefore stay at
  // one address.
  wl_surface_set_user_data(surface_.get(), this);
  if (services_.input.scale.fractional()) {
    // On a fractional scale the buffer holds real pixels, and the viewport states the size at
    // which the surface shows them.
    viewport_.reset(wp_viewporter_get_viewport(services.globals.viewporter.get(), surface_.get()));
  }
  if (services_.input.scale.buffer != 1) {
    wl_surface_set_buffer_scale(surface_.get(), services_.input.scale.buffer);
  }
}

TopLevel::~TopLevel() {
  // Drops the role objects before the surface, whatever the order of the members.
  hide();
}

void TopLevel::set_rect(const Rect& rect) {
  const bool resized = rect.width() != rect_.width() || rect.height() != rect_.height();
  rect_ = rect;
  // Only a new size is sent: xdg-shell has no request to place a toplevel. The position still
  // counts, as popups are placed relative to it.
  if (resized && toplevel_) {
    set_fixed_size();
  }
}

void TopLevel::set_title(const std::string& title) {
  // Kept while hidden too, since make_toplevel() sends it with each new role.
  title_ = title;
  if (toplevel_) {
    xdg_toplevel_set_title(toplevel_.get(), title_.c_str());
  }
}

void TopLevel::set_parent(TopLevel* parent) {
  if (toplevel_) {
    // A parent without a toplevel role of its own is sent as none.
    xdg_toplevel_set_parent(toplevel_.get(), parent != nullptr && parent->toplevel_
                                                 ? parent->toplevel_.get()
                                                 : nullptr);
  }
}

// Our windows have the size the window system gives them: the compositor should not offer others.
void TopLevel::set_fixed_size() {
  const Scale& scale = services_.input.scale;
  const int width = scale.surface_size(std::max(1, rect_.width()));
  const int height = scale.surface_size(std::max(1, rect_.height()));
  // Equal minimum and maximum sizes make the window fixed. The lower bound of 1 above matters
  // because 0 means "no limit" in this protocol. Both take effect at the next surface commit.
  xdg_toplevel_set_min_size(toplevel_.get(), width, height);
  xdg_toplevel_set_max_size(toplevel_.get(), width, height);
}

bool TopLevel::show(TopLevel* parent) {
  if (shown()) {
    return true;
  }
  if (!popup_) {
    return make_toplevel(parent);
  }
  // A popup role needs the parent's xdg_surface, so the owner has to be shown first.
  if (parent == nullptr || !parent->shown()) {
    return false;
  }
  const InputState& input = services_.input;
  // A grab needs a recent press, and a parent that is a toplevel or holds a grab itself; the
  // protocol forbids grabbing above a popup that has none. A press 0.3 s ago qualifies, one 1.5 s
  // ago does not, and the popup is then shown without a grab.
  const bool grab = takes_input_ && input.has_press &&
                    Clock::now() - input.press_time < kGrabSerialLifetime &&
                    (parent->toplevel_ || parent->grabbed_);
  return make_popup(*parent, grab);
}

bool TopLevel::make_toplevel(TopLevel* parent) {
  xdg_surface_.reset(xdg_wm_base_get_xdg_surface(services_.globals.wm_base.get(), surface_.get()));
  xdg_surface_add_listener(xdg_surface_.get(), &kSurfaceListener, this);
  toplevel_.reset(xdg_surface_get_toplevel(xdg_surface_.get()));
  xdg_toplevel_add_listener(toplevel_.get(), &kToplevelListener, this);
  xdg_toplevel_set_app_id(toplevel_.get(), services_.app_id.c_str());
  xdg_toplevel_set_title(toplevel_.get(), title_.c_str());
  set_fixed_size();
  if (parent != nullptr && parent->toplevel_) {
    xdg_toplevel_set_parent(toplevel_.get(), parent->toplevel_.get());
  }
  // This first commit must carry no buffer. It asks for the configure event that on_configure()
  // waits for, and attaching pixels before then is a protocol error.
  wl_surface_commit(surface_.get());
  return true;
}

// The positioner puts the popup where the window system placed it, relative to its owner: the
// anchor is a point inside the owner (the protocol wants it there), the offset the rest.
bool TopLevel::make_popup(TopLevel& parent, bool grab) {
  const Scale& scale = services_.input.scale;
  PositionerPtr positioner(xdg_wm_base_create_positioner(services_.globals.wm_base.get()));
  const int width = scale.surface_size(std::max(1, rect_.width()));
  const int height = scale.surface_size(std::max(1, rect_.height()));
  xdg_positioner_set_size(positioner.get(), width, height);
  const int dx = scale.to_surface(rect_.left - parent.rect_.left);
  const int dy = scale.to_surface(rect_.top - parent.rect_.top);
  // At a scale of 1, a popup 420 pixels right of the left edge of an owner 400 wide gets anchor
  // 399 and offset 21, which add up to 420 again. A popup 30 to the left gets anchor 0 and offset
  // -30.
  const int anchor_x = std::clamp(dx, 0, std::max(0, scale.surface_size(parent.rect_.width()) - 1));
  const int anchor_y =
      std::clamp(dy, 0, std::max(0, scale.surface_size(parent.rect_.height()) - 1));
  xdg_positioner_set_anchor_rect(positioner.get(), anchor_x, anchor_y, 1, 1);
  // With this anchor and gravity the popup's top left corner lands on the anchor point plus the
  // offset.
  xdg_positioner_set_anchor(positioner.get(), XDG_POSITIONER_ANCHOR_TOP_LEFT);
  xdg_positioner_set_gravity(positioner.get(), XDG_POSITIONER_GRAVITY_BOTTOM_RIGHT);
  xdg_positioner_set_offset(positioner.get(), dx - anchor_x, dy - anchor_y);
  // If the popup would leave the screen, the compositor may slide it along either axis or flip it
  // vertically.
  xdg_positioner_set_constraint_adjustment(positioner.get(),
                                           XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_X |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_SLIDE_Y |
                                               XDG_POSITIONER_CONSTRAINT_ADJUSTMENT_FLIP_Y);

  xdg_surface_.reset(xdg_wm_base_get_xdg_surface(services_.globals.wm_base.get(), surface_.get()));
  xdg_surface_add_listener(xdg_surface_.get(), &kSurfaceListener, this);
  popup_role_.reset(
      xdg_surface_get_popup(xdg_surface_.get(), parent.xdg_surface_.get(), positioner.get()));
  xdg_popup_add_listener(popup_role_.get(), &kPopupListener, this);
  grabbed_ = grab;
  if (grab) {
    // The grab has to be requested before the popup is mapped, so it comes ahead of the commit.
    xdg_popup_grab(popup_role_.get(), services_.input.seat, services_.input.press_serial);
  }
  // Remembered so that dismissed() can make the popup again on the same parent.
  parent_ = &parent;
  wl_surface_commit(surface_.get());
  return true;
}

void TopLevel::hide() {
  if (!shown()) {
    return;
  }
  // Attaching no buffer unmaps the surface, which clears it for a later role of the same kind.
  wl_surface_attach(surface_.get(), nullptr, 0, 0);
  wl_surface_commit(surface_.get());
  // The role object goes before its xdg_surface, as the protocol demands.
  popup_role_.reset();
  toplevel_.reset();
  xdg_surface_.reset();
  // The next show() must wait for a configure event of its own before pixels are attached.
  configured_ = false;
  mapped_ = false;
  grabbed_ = false;
  parent_ = nullptr;
}

// Picks a free buffer of the right size or makes one, brings it up to date from `pixels`, and
// passes it on to commit_pixels(). It works while the window is hidden too: the pixels then wait
// in latest_ until the first configure.
void TopLevel::present(const Surface& pixels, const Rect& dirty) {
  const int scale = services_.input.scale.app;
  const int width = services_.input.scale.buffer_size(std::max(1, pixels.width()));
  const int height = services_.input.scale.buffer_size(std::max(1, pixels.height()));
  // After a resize, old buffers go once they are released. The latest one stays even when free,
  // because latest_ points to it.
  std::erase_if(buffers_, [&](const std::unique_ptr<ShmBuffer>& buffer) {
    const bool wrong_size = buffer->width() != width || buffer->height() != height;
    return wrong_size && !buffer->busy() && buffer.get() != latest_;
  });
  ShmBuffer* target = nullptr;
  for (auto& buffer : buffers_) {
    // Each buffer gathers the changes, not just the one filled now. If change A went into the
    // first buffer and B into the second, the first still has B in its stale area when its turn
    // comes again.
    buffer->stale = buffer->stale.united(dirty);
    if (target == nullptr && !buffer->busy() && buffer->width() == width &&
        buffer->height() == height) {
      target = buffer.get();
    }
  }
  if (target == nullptr && buffers_.size() < kMaxBuffers) {
    std::string error;
    std::unique_ptr<ShmBuffer> made =
        ShmBuffer::create(services_.globals.shm.get(), width, height, &error);
    if (!made) {
      // Without memory for a buffer this update is not shown, and the program goes on.
      std::fprintf(stderr, "%s: no buffer for a window: %s\n", services_.program_name,
                   error.c_str());
      return;
    }
    target = made.get();
    buffers_.push_back(std::move(made));
  }
  if (target == nullptr) {
    target = latest_;
  }
  if (target == nullptr || target->width() != width || target->height() != height) {
    return;
  }
  if (services_.input.scale.fractional()) {
    // Copies the stale part rather than `dirty`, as this buffer may have missed earlier updates. A
    // new buffer is stale all over, so it is filled completely.
    scale_into_grid(pixels, target->stale, services_.input.scale.grid(), target->pixels(),
                    target->stride());
  } else {
    scale_into(pixels, target->stale, scale, target->pixels(), target->stride());
  }
  target->stale = {};
  if (latest_ != nullptr && latest_ != target && latest_->width() != width) {
    uncommitted_ = pixels.bounds();  // a new size: all of it is new
  }
  latest_ = target;
  logical_size_ = {pixels.width(), pixels.height()};
  uncommitted_ = uncommitted_.united(dirty.intersect(pixels.bounds()));
  commit_pixels();
}

void TopLevel::commit_pixels() {
  // Callers need not check the state: before the first configure, without pixels or without
  // changes this does nothing, and uncommitted_ keeps what is waiting.
  if (!configured_ || latest_ == nullptr || uncommitted_.empty()) {
    return;
  }
  const Rect damage = buffer_damage();
  if (viewport_ && logical_size_ != viewport_size_) {
    // The destination is pending state like the buffer, so both change in the same commit and no
    // frame shows new pixels at the old size. Zero sizes are not allowed, hence the lower bound of
    // 1.
    wp_viewport_set_destination(viewport_.get(), std::max(1, logical_size_.width),
                                std::max(1, logical_size_.height));
    viewport_size_ = logical_size_;
  }
  wl_surface_attach(surface_.get(), latest_->buffer(), 0, 0);
  if (wl_surface_get_version(surface_.get()) >= WL_SURFACE_DAMAGE_BUFFER_SINCE_VERSION) {
    wl_surface_damage_buffer(surface_.get(), damage.left, damage.top, damage.width(),
                             damage.height());
  } else {
    // Older surfaces take damage in surface coordinates instead of buffer pixels, so the whole
    // surface is marked rather than converting the rectangle.
    wl_surface_damage(surface_.get(), 0, 0, INT32_MAX, INT32_MAX);
  }
  wl_surface_commit(surface_.get());
  // From here until the release event the compositor may read the buffer, so present() looks for
  // another.
  latest_->attached();
  if (!mapped_ && toplevel_ && services_.toplevel_mapped) {
    // Set before the call, so a callback that leads back here does not run a second time. hide()
    // clears it, and the callback runs again for the next showing.
    mapped_ = true;
    services_.toplevel_mapped(surface_.get());
  }
  mapped_ = true;
  uncommitted_ = {};
}

// The part of the buffer that the logical part uncommitted_ changed. On a fractional grid a cell's
// real pixels depend on the two logical pixels each side (fractional_scale.h).
Rect TopLevel::buffer_damage() const {
  const Scale& scale = services_.input.scale;
  if (!scale.fractional()) {
    return scale_rect(uncommitted_, scale.app);
  }
  constexpr int kReach = 2;
  const PixelGrid grid = scale.grid();
  // A change from 10 to 20 widens to 8 to 23 before the grid turns it into buffer pixels. At the
  // window's edges this passes the buffer, and the intersection below trims it.
  const Rect reach{uncommitted_.left - kReach, uncommitted_.top - kReach,
                   uncommitted_.right + kReach + 1, uncommitted_.bottom + kReach + 1};
  return Rect{grid.start(reach.left), grid.start(reach.top), grid.start(reach.right),
              grid.start(reach.bottom)}
      .intersect({0, 0, latest_->width(), latest_->height()});
}

bool TopLevel::begin_move() {
  // The compositor moves the window only in answer to a press, whose serial is sent along. The
  // result says whether a move was requested, not whether it began.
  if (!toplevel_ || !services_.input.has_press || services_.input.seat == nullptr) {
    return false;
  }
  xdg_toplevel_move(toplevel_.get(), services_.input.seat, services_.input.press_serial);
  return true;
}

void TopLevel::on_configure(void* data, xdg_surface* surface, std::uint32_t serial) {
  auto& self = *static_cast<TopLevel*>(data);
  // The acknowledgement must precede the commit that answers this configure.
  xdg_surface_ack_configure(surface, serial);
  if (!self.configured_) {
    self.configured_ = true;
    // On the first configure after show() nothing is on screen, so the whole window counts as
    // changed. That also brings back pixels drawn while it was hidden.
    self.uncommitted_ =
        Rect{0, 0, std::max(1, self.rect_.width()), std::max(1, self.rect_.height())};
  }
  self.commit_pixels();
}

// The suggested size is ignored, as the window keeps the one from set_rect().
void TopLevel::on_toplevel_configure(void*, xdg_toplevel*, std::int32_t, std::int32_t, wl_array*) {}

void TopLevel::on_close(void* data, xdg_toplevel*) {
  auto& self = *static_cast<TopLevel*>(data);
  // The window stays open here; closing it is left to whoever handles the event.
  self.services_.input.push(
      InputEvent{.kind = InputEvent::Kind::close_request, .window = self.id_});
}

void TopLevel::on_popup_configure(void*, xdg_popup*, std::int32_t, std::int32_t, std::int32_t,
                                  std::int32_t) {}

void TopLevel::on_popup_done(void* data, xdg_popup*) {
  static_cast<TopLevel*>(data)->dismissed();
}

// The compositor took the popup down. Before its first configure that is a grab refused (the
// serial was not the latest press): it is shown again without one, for the keyboard. Afterwards
// it is a press elsewhere, which closes the popup as a press outside it always does.
void TopLevel::dismissed() {
  // Both values are read before hide(), which clears parent_, configured_ and grabbed_.
  TopLevel* parent = parent_;
  const bool refused = !configured_ && grabbed_;
  hide();
  if (refused && parent != nullptr) {
    // This attempt has no grab, so if it is taken down as well it counts as an ordinary dismissal
    // and cannot repeat without end.
    make_popup(*parent, false);
    return;
  }
  InputState& input = services_.input;
  input.clicks.reset();
  // The press is paired with a release, so the button is not left held down.
  for (auto kind : {InputEvent::Kind::button_down, InputEvent::Kind::button_up}) {
    input.push(
        InputEvent{.kind = kind, .window = id_, .x = kFarOutside, .y = kFarOutside, .button = 1});
  }
}

}  // namespace platform::wayland
