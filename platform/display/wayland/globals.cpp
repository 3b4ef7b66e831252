/*
 * Turns the registry's announcements into bound proxies held in Globals, with one Output record
 * for each wl_output. listen() just installs the callbacks; on_global and on_global_remove fill
 * and trim the structure as events are dispatched, so the pointers stay empty until then. An
 * output's size comes in two parts: the current mode from wl_output, and the logical size from
 * xdg_output once ask_output_sizes has requested it. The scale queries read whatever has arrived
 * so far.
 */
#include "display/wayland/globals.h"

#include <algorithm>
#include <cstring>

namespace platform::wayland {
namespace {

// Binds at the lower of the two versions: asking for more than was offered is a protocol error,
// and more than `wanted` could bring events the listeners here have no handler for. A seat offered
// at 9 is bound at 7, one offered at 5 stays at 5.
template <typename T>
T* bind(wl_registry* registry, std::uint32_t name, const wl_interface& interface,
        std::uint32_t offered, std::uint32_t wanted) {
  return static_cast<T*>(wl_registry_bind(registry, name, &interface, std::min(offered, wanted)));
}

// The serial must go back unchanged; a compositor takes a client that leaves pings unanswered for
// hung.
void on_ping(void*, xdg_wm_base* wm_base, std::uint32_t serial) {
  xdg_wm_base_pong(wm_base, serial);
}
const xdg_wm_base_listener kWmBaseListener = {.ping = on_ping};

void on_output_geometry(void*, wl_output*, std::int32_t, std::int32_t, std::int32_t, std::int32_t,
                        std::int32_t, const char*, const char*, std::int32_t) {}
void on_output_mode(void* data, wl_output*, std::uint32_t flags, std::int32_t width,
                    std::int32_t height, std::int32_t) {
  // An output may announce modes it is not using; storing those would overwrite the size in use.
  if (flags & WL_OUTPUT_MODE_CURRENT) {
    auto* output = static_cast<Output*>(data);
    output->width = width;
    output->height = height;
  }
}
// Nothing waits for this event: each value is stored as it arrives.
void on_output_done(void*, wl_output*) {}
void on_output_scale(void* data, wl_output*, std::int32_t factor) {
  // Keeps Output::scale at 1 or more, whatever was sent.
  static_cast<Output*>(data)->scale = std::max(1, factor);
}
// wl_output's later name and description events have no handler here. Binding at version 2 in
// on_global keeps them from arriving; a higher version needs the handlers first, as libwayland
// aborts on an empty one.
const wl_output_listener kOutputListener = {.geometry = on_output_geometry,
                                            .mode = on_output_mode,
                                            .done = on_output_done,
                                            .scale = on_output_scale};

void on_xdg_output_position(void*, zxdg_output_v1*, std::int32_t, std::int32_t) {}
void on_xdg_output_size(void* data, zxdg_output_v1*, std::int32_t width, std::int32_t height) {
  auto* output = static_cast<Output*>(data);
  output->logical_width = width;
  output->logical_height = height;
}
void on_xdg_output_done(void*, zxdg_output_v1*) {}
void on_xdg_output_name(void*, zxdg_output_v1*, const char*) {}
// The description shares the name's handler: both have the same signature and neither is kept.
const zxdg_output_v1_listener kXdgOutputListener = {.logical_position = on_xdg_output_position,
                                                    .logical_size = on_xdg_output_size,
                                                    .done = on_xdg_output_done,
                                                    .name = on_xdg_output_name,
                                                    .description = on_xdg_output_name};

// The first global of each kind wins and later ones are ignored, except outputs, which are all
// kept. An interface that never shows up leaves its pointer empty, which users of the optional
// ones must check.
void on_global(void* data, wl_registry* registry, std::uint32_t name, const char* interface,
               std::uint32_t version) {
  auto& globals = *static_cast<Globals*>(data);
  auto is = [interface](const wl_interface& wanted) {
    return std::strcmp(interface, wanted.name) == 0;
  };
  if (is(wl_compositor_interface) && !globals.compositor) {
    // 4: damage in buffer pixels
    globals.compositor.reset(
        bind<wl_compositor>(registry, name, wl_compositor_interface, version, 4));
  } else if (is(wl_shm_interface) && !globals.shm) {
    globals.shm.reset(bind<wl_shm>(registry, name, wl_shm_interface, version, 1));
  } else if (is(xdg_wm_base_interface) && !globals.wm_base) {
    globals.wm_base.reset(bind<xdg_wm_base>(registry, name, xdg_wm_base_interface, version, 2));
    // Added before control returns to the dispatcher, so no ping can arrive without a handler.
    xdg_wm_base_add_listener(globals.wm_base.get(), &kWmBaseListener, nullptr);
  } else if (is(wl_seat_interface) && !globals.seat) {
    // 5: discrete wheel steps; 7: the keymap mapped privately
    globals.seat.reset(bind<wl_seat>(registry, name, wl_seat_interface, version, 7));
  } else if (is(wl_data_device_manager_interface) && !globals.data_device_manager) {
    globals.data_device_manager.reset(
        bind<wl_data_device_manager>(registry, name, wl_data_device_manager_interface, version, 3));
  } else if (is(zwp_primary_selection_device_manager_v1_interface) &&
             !globals.primary_selection_manager) {
    globals.primary_selection_manager.reset(bind<zwp_primary_selection_device_manager_v1>(
        registry, name, zwp_primary_selection_device_manager_v1_interface, version, 1));
  } else if (is(xdg_activation_v1_interface) && !globals.activation) {
    globals.activation.reset(
        bind<xdg_activation_v1>(registry, name, xdg_activation_v1_interface, version, 1));
  } else if (is(zwp_text_input_manager_v3_interface) && !globals.text_input_manager) {
    globals.text_input_manager.reset(bind<zwp_text_input_manager_v3>(
        registry, name, zwp_text_input_manager_v3_interface, version, 1));
  } else if (is(zxdg_output_manager_v1_interface) && !globals.xdg_output_manager) {
    globals.xdg_output_manager.reset(
        bind<zxdg_output_manager_v1>(registry, name, zxdg_output_manager_v1_interface, version, 1));
  } else if (is(wp_viewporter_interface) && !globals.viewporter) {
    globals.viewporter.reset(
        bind<wp_viewporter>(registry, name, wp_viewporter_interface, version, 1));
  } else if (is(wp_fractional_scale_manager_v1_interface) && !globals.fractional_scale_manager) {
    globals.fractional_scale_manager.reset(bind<wp_fractional_scale_manager_v1>(
        registry, name, wp_fractional_scale_manager_v1_interface, version, 1));
  } else if (is(wl_output_interface)) {
    // Allocated on its own because the listeners keep its raw address, which must stay put when
    // the vector grows.
    auto output = std::make_unique<Output>();
    // The registry's number for this global, the one thing on_global_remove is given to find it
    // by.
    output->name = name;
    output->output.reset(bind<wl_output>(registry, name, wl_output_interface, version, 2));
    wl_output_add_listener(output->output.get(), &kOutputListener, output.get());
    globals.outputs.push_back(std::move(output));
  }
}

// Only outputs are dropped; a number belonging to another global matches nothing. Within an
// Output, xdg_output is declared after output and so is destroyed before it.
void on_global_remove(void* data, wl_registry*, std::uint32_t name) {
  auto& outputs = static_cast<Globals*>(data)->outputs;
  std::erase_if(outputs,
                [name](const std::unique_ptr<Output>& output) { return output->name == name; });
}

const wl_registry_listener kRegistryListener = {.global = on_global,
                                                .global_remove = on_global_remove};

}  // namespace

// The registry keeps `this` as callback data, so the Globals must neither move nor die while
// events can still be dispatched.
void Globals::listen(wl_registry* registry) {
  wl_registry_add_listener(registry, &kRegistryListener, this);
}

// Can be called repeatedly: outputs already asked are skipped, so a later call picks up those
// announced since. Without the manager the logical sizes stay 0 and output_fraction leaves these
// outputs out.
void Globals::ask_output_sizes() {
  if (!xdg_output_manager) {
    return;
  }
  for (const auto& output : outputs) {
    if (!output->xdg_output) {
      output->xdg_output.reset(
          zxdg_output_manager_v1_get_xdg_output(xdg_output_manager.get(), output->output.get()));
      zxdg_output_v1_add_listener(output->xdg_output.get(), &kXdgOutputListener, output.get());
    }
  }
}

// Longer side is compared with longer side because the mode ignores rotation while the logical
// size follows it: a 1920 x 1080 mode turned upright has a logical size of 1080 x 1920, and still
// gives 120.
int Globals::output_fraction() const {
  int fraction = 0;
  for (const auto& output : outputs) {
    const int pixels = std::max(output->width, output->height);
    const int logical = std::max(output->logical_width, output->logical_height);
    // Also keeps the division below from a zero divisor while a size is unknown.
    if (pixels > 0 && logical > 0) {
      // Half the divisor is added to round to nearest, as logical sizes are themselves rounded:
      // 1366 pixels over 1093 give 164466 / 1093 = 150, where plain division would give 149. The
      // wide type keeps the product from overflowing.
      const long long scaled = static_cast<long long>(pixels) * 120 + logical / 2;
      fraction = std::max(fraction, static_cast<int>(scaled / logical));
    }
  }
  return fraction;
}

int Globals::output_scale() const {
  // With no outputs the answer is 1, so callers get a usable scale.
  int scale = 1;
  for (const auto& output : outputs) {
    scale = std::max(scale, output->scale);
  }
  return scale;
}

// The pointer is borrowed from `outputs` and dangles once that output is removed; the next in
// order of announcement then becomes the first.
const Output* Globals::first_output() const {
  return outputs.empty() ? nullptr : outputs.front().get();
}

}  // namespace platform::wayland
