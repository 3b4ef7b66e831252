// Owned Wayland protocol objects: each proxy in a unique_ptr that sends its destructor request.
#pragma once

#include <wayland-client.h>

#include <memory>

#include "fractional-scale-v1-client-protocol.h"
#include "primary-selection-unstable-v1-client-protocol.h"
#include "text-input-unstable-v3-client-protocol.h"
#include "viewporter-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"

namespace platform::wayland {

// The destructor request of every proxy type used here. (The generated destroy functions are
// static, so they cannot be template arguments of types shared between files.)
struct ProxyDeleter {
  // Disconnecting frees the connection under the other proxies and queues, so they must be
  // destroyed first: an owner that declares its DisplayPtr member before them gets that order,
  // since members go in reverse.
  void operator()(wl_display* display) const { wl_display_disconnect(display); }
  // The registry has no destructor request in the protocol: this frees the client's object, and
  // globals already bound stay valid.
  void operator()(wl_registry* proxy) const { wl_registry_destroy(proxy); }
  void operator()(wl_compositor* proxy) const { wl_compositor_destroy(proxy); }
  void operator()(wl_shm* proxy) const { wl_shm_destroy(proxy); }
  // A pool can go as soon as its buffers are made, because the compositor keeps the memory until
  // the last buffer of the pool is gone. ShmBuffer::create() relies on this.
  void operator()(wl_shm_pool* proxy) const { wl_shm_pool_destroy(proxy); }
  // After this no release event reaches the buffer's listener, so the object passed as its data
  // may be freed next.
  void operator()(wl_buffer* proxy) const { wl_buffer_destroy(proxy); }
  // A surface must outlive the role object made on it (toplevel or popup) and its xdg_surface.
  // TopLevel::hide() drops those first.
  void operator()(wl_surface* proxy) const { wl_surface_destroy(proxy); }
  // Destroying a callback before its done event means that the listener is not called.
  void operator()(wl_callback* proxy) const { wl_callback_destroy(proxy); }
  // A queue lives in the client library alone, so nothing is sent. Proxies assigned to it must be
  // destroyed before it.
  void operator()(wl_event_queue* queue) const { wl_event_queue_destroy(queue); }
  void operator()(xdg_activation_v1* proxy) const { xdg_activation_v1_destroy(proxy); }
  void operator()(xdg_activation_token_v1* proxy) const { xdg_activation_token_v1_destroy(proxy); }
  // It is a protocol error to destroy this while an xdg_surface made from it still exists.
  void operator()(xdg_wm_base* proxy) const { xdg_wm_base_destroy(proxy); }
  // The toplevel or popup of an xdg_surface must be destroyed before it, otherwise the compositor
  // ends the connection with a protocol error.
  void operator()(xdg_surface* proxy) const { xdg_surface_destroy(proxy); }
  void operator()(xdg_toplevel* proxy) const { xdg_toplevel_destroy(proxy); }
  // Nested popups must go from the topmost down: destroying one that still has a popup above it is
  // a protocol error.
  void operator()(xdg_popup* proxy) const { xdg_popup_destroy(proxy); }
  // The compositor copies the positioner's rules when the popup is requested, so it may be
  // destroyed straight afterwards, as TopLevel::make_popup() does.
  void operator()(xdg_positioner* proxy) const { xdg_positioner_destroy(proxy); }
  void operator()(wl_data_device_manager* proxy) const { wl_data_device_manager_destroy(proxy); }
  void operator()(wl_data_source* proxy) const { wl_data_source_destroy(proxy); }
  void operator()(wl_data_offer* proxy) const { wl_data_offer_destroy(proxy); }
  void operator()(zwp_primary_selection_device_manager_v1* proxy) const {
    zwp_primary_selection_device_manager_v1_destroy(proxy);
  }
  void operator()(zwp_primary_selection_device_v1* proxy) const {
    zwp_primary_selection_device_v1_destroy(proxy);
  }
  void operator()(zwp_primary_selection_source_v1* proxy) const {
    zwp_primary_selection_source_v1_destroy(proxy);
  }
  void operator()(zwp_primary_selection_offer_v1* proxy) const {
    zwp_primary_selection_offer_v1_destroy(proxy);
  }
  void operator()(zwp_text_input_manager_v3* proxy) const {
    zwp_text_input_manager_v3_destroy(proxy);
  }
  void operator()(zwp_text_input_v3* proxy) const { zwp_text_input_v3_destroy(proxy); }
  void operator()(zxdg_output_manager_v1* proxy) const { zxdg_output_manager_v1_destroy(proxy); }
  void operator()(zxdg_output_v1* proxy) const { zxdg_output_v1_destroy(proxy); }
  void operator()(wp_viewporter* proxy) const { wp_viewporter_destroy(proxy); }
  void operator()(wp_viewport* proxy) const { wp_viewport_destroy(proxy); }
  void operator()(wp_fractional_scale_manager_v1* proxy) const {
    wp_fractional_scale_manager_v1_destroy(proxy);
  }
  void operator()(wp_fractional_scale_v1* proxy) const { wp_fractional_scale_v1_destroy(proxy); }
  // Objects with a release request from some version on: that, else destroy.
  void operator()(wl_seat* seat) const {
    // Sending a request newer than the version an object was bound at is a protocol error, so the
    // version is checked at run time. The older destroy frees the client's side without telling
    // the compositor.
    if (wl_seat_get_version(seat) >= WL_SEAT_RELEASE_SINCE_VERSION) {
      wl_seat_release(seat);
    } else {
      wl_seat_destroy(seat);
    }
  }
  void operator()(wl_pointer* pointer) const {
    // A pointer has the version of the seat it came from, so the seat's bind decides which branch
    // runs.
    if (wl_pointer_get_version(pointer) >= WL_POINTER_RELEASE_SINCE_VERSION) {
      wl_pointer_release(pointer);
    } else {
      wl_pointer_destroy(pointer);
    }
  }
  void operator()(wl_keyboard* keyboard) const {
    if (wl_keyboard_get_version(keyboard) >= WL_KEYBOARD_RELEASE_SINCE_VERSION) {
      wl_keyboard_release(keyboard);
    } else {
      wl_keyboard_destroy(keyboard);
    }
  }
  void operator()(wl_output* output) const {
    if (wl_output_get_version(output) >= WL_OUTPUT_RELEASE_SINCE_VERSION) {
      wl_output_release(output);
    } else {
      wl_output_destroy(output);
    }
  }
  void operator()(wl_data_device* device) const {
    // The version here comes from the data device manager, not from the seat.
    if (wl_data_device_get_version(device) >= WL_DATA_DEVICE_RELEASE_SINCE_VERSION) {
      wl_data_device_release(device);
    } else {
      wl_data_device_destroy(device);
    }
  }
};
// The overload is chosen from T at compile time, so a type without one in ProxyDeleter does not
// compile once its pointer is destroyed. The deleter has no state, and unique_ptr skips it for a
// null pointer, so a proxy that was not made needs no check.
template <typename T>
using Proxy = std::unique_ptr<T, ProxyDeleter>;

using DisplayPtr = Proxy<wl_display>;
using RegistryPtr = Proxy<wl_registry>;
using CompositorPtr = Proxy<wl_compositor>;
using ShmPtr = Proxy<wl_shm>;
using ShmPoolPtr = Proxy<wl_shm_pool>;
using BufferPtr = Proxy<wl_buffer>;
using SurfacePtr = Proxy<wl_surface>;
using CallbackPtr = Proxy<wl_callback>;
using SeatPtr = Proxy<wl_seat>;
using PointerPtr = Proxy<wl_pointer>;
using KeyboardPtr = Proxy<wl_keyboard>;
using OutputPtr = Proxy<wl_output>;
using WmBasePtr = Proxy<xdg_wm_base>;
using XdgSurfacePtr = Proxy<xdg_surface>;
using ToplevelPtr = Proxy<xdg_toplevel>;
using PopupPtr = Proxy<xdg_popup>;
using PositionerPtr = Proxy<xdg_positioner>;
using DataDeviceManagerPtr = Proxy<wl_data_device_manager>;
using DataDevicePtr = Proxy<wl_data_device>;
using DataSourcePtr = Proxy<wl_data_source>;
using DataOfferPtr = Proxy<wl_data_offer>;
using PrimarySelectionManagerPtr = Proxy<zwp_primary_selection_device_manager_v1>;
using PrimarySelectionDevicePtr = Proxy<zwp_primary_selection_device_v1>;
using PrimarySelectionSourcePtr = Proxy<zwp_primary_selection_source_v1>;
using EventQueuePtr = Proxy<wl_event_queue>;
using ActivationPtr = Proxy<xdg_activation_v1>;
using ActivationTokenPtr = Proxy<xdg_activation_token_v1>;
using TextInputManagerPtr = Proxy<zwp_text_input_manager_v3>;
using TextInputPtr = Proxy<zwp_text_input_v3>;
using XdgOutputManagerPtr = Proxy<zxdg_output_manager_v1>;
using XdgOutputPtr = Proxy<zxdg_output_v1>;
using ViewporterPtr = Proxy<wp_viewporter>;
using ViewportPtr = Proxy<wp_viewport>;
using FractionalScaleManagerPtr = Proxy<wp_fractional_scale_manager_v1>;
using FractionalScalePtr = Proxy<wp_fractional_scale_v1>;

}  // namespace platform::wayland
