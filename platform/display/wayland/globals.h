// The compositor's globals this back end binds, and the outputs with their scale and size.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "display/wayland/proxy.h"

namespace platform::wayland {

struct Output {
  OutputPtr output;
  std::uint32_t name = 0;
  int scale = 1;
  int width = 0;  // the current mode, in the output's pixels
  int height = 0;
  XdgOutputPtr xdg_output;  // for its size in the compositor's space
  int logical_width = 0;    // that size (0 x 0 when not known)
  int logical_height = 0;
};

struct Globals {
  CompositorPtr compositor;
  ShmPtr shm;
  WmBasePtr wm_base;
  SeatPtr seat;
  DataDeviceManagerPtr data_device_manager;
  PrimarySelectionManagerPtr primary_selection_manager;
  ActivationPtr activation;
  TextInputManagerPtr text_input_manager;
  XdgOutputManagerPtr xdg_output_manager;
  ViewporterPtr viewporter;
  FractionalScaleManagerPtr fractional_scale_manager;
  std::vector<std::unique_ptr<Output>> outputs;

  // Binds what the registry announces, now and later (outputs come and go).
  void listen(wl_registry* registry);

  // Asks for the size in the compositor's space of every output known (with xdg_output), which
  // comes with the next roundtrip.
  void ask_output_sizes();

  // The largest scale of the outputs, and the size of the first one (0 x 0 when none is known).
  int output_scale() const;
  // The largest scale of the outputs in 120ths, their pixels against their size in the
  // compositor's space (kwin's 150 % shows a 1024 x 768 space in 1536 x 1152 pixels); 0 when no
  // output told its size.
  int output_fraction() const;
  const Output* first_output() const;
};

}  // namespace platform::wayland
