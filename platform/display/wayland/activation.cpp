/*
 * Spends the token this program was started with on one surface, and fetches new tokens for the
 * programs it launches. A fetch is a blocking exchange on a private event queue: token_for_launch
 * sends the request, dispatch_until runs the queue, and the listener fills an answer on the
 * caller's stack. The press that justifies a launch is read from the shared InputState at the time
 * of the call.
 */
#include "display/wayland/activation.h"

#include <poll.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "display/poll_timeout.h"

namespace platform::wayland {
namespace {

// A launch waits no longer than a frame for the compositor's token.
constexpr auto kTokenWait = std::chrono::milliseconds(16);

struct TokenAnswer {
  // Kept apart from the token, since an empty answer must end the wait too.
  bool done = false;
  std::string token;
};

const xdg_activation_token_v1_listener kTokenListener = {
    .done =
        [](void* data, xdg_activation_token_v1*, const char* token) {
          auto& answer = *static_cast<TokenAnswer*>(data);
          answer.done = true;
          answer.token = token != nullptr ? token : "";
        },
};

// Dispatches `queue` alone until `done` or the deadline; the other events read meanwhile stay
// queued for the main loop.
template <typename Done>
void dispatch_until(wl_display* display, wl_event_queue* queue, Clock::time_point deadline,
                    Done done) {
  while (!done()) {
    const int left = poll_ms_until(deadline);
    if (left == 0) {
      return;
    }
    // Nonzero means events are already queued here; they are dispatched first, or poll could sleep
    // with the answer in hand.
    if (wl_display_prepare_read_queue(display, queue) != 0) {
      if (wl_display_dispatch_queue_pending(display, queue) < 0) {
        return;
      }
      continue;
    }
    // Requests still in the client's buffer must go out before the sleep, or no answer could come.
    wl_display_flush(display);
    pollfd item{.fd = wl_display_get_fd(display), .events = POLLIN, .revents = 0};
    const int ready = ::poll(&item, 1, left);
    if (ready > 0) {
      if (wl_display_read_events(display) < 0) {
        return;
      }
    } else {
      // A prepared read must end in a read or a cancel. After a timeout or EINTR the loop
      // recomputes the time left: 10 ms into the 16, about 6 remain.
      wl_display_cancel_read(display);
      if (ready < 0 && errno != EINTR) {
        return;
      }
    }
    if (wl_display_dispatch_queue_pending(display, queue) < 0) {
      return;
    }
  }
}

}  // namespace

Activation::Activation(wl_display* display, xdg_activation_v1* activation, InputState& input,
                       std::string start_token)
    : display_(display),
      activation_(activation),
      input_(input),
      start_token_(std::move(start_token)) {}

void Activation::activate_started(wl_surface* surface) {
  if (start_token_.empty()) {
    return;
  }
  xdg_activation_v1_activate(activation_, start_token_.c_str(), surface);
  // Later calls now return at the top.
  start_token_.clear();
}

std::string Activation::token_for_launch(wl_surface* surface, const std::string& app_id) {
  EventQueuePtr queue(wl_display_create_queue(display_));
  // The request is made through a wrapper on the private queue, so that the answer comes there.
  auto* wrapper = static_cast<xdg_activation_v1*>(wl_proxy_create_wrapper(activation_));
  if (!queue || wrapper == nullptr) {
    return {};
  }
  wl_proxy_set_queue(reinterpret_cast<wl_proxy*>(wrapper), queue.get());
  ActivationTokenPtr token(xdg_activation_v1_get_activation_token(wrapper));
  wl_proxy_wrapper_destroy(wrapper);
  TokenAnswer answer;
  xdg_activation_token_v1_add_listener(token.get(), &kTokenListener, &answer);
  if (input_.has_press && input_.seat != nullptr) {
    xdg_activation_token_v1_set_serial(token.get(), input_.press_serial, input_.seat);
  }
  if (surface != nullptr) {
    xdg_activation_token_v1_set_surface(token.get(), surface);
  }
  if (!app_id.empty()) {
    xdg_activation_token_v1_set_app_id(token.get(), app_id.c_str());
  }
  // Serial, surface and app id must be set before this.
  xdg_activation_token_v1_commit(token.get());
  dispatch_until(display_, queue.get(), Clock::now() + kTokenWait,
                 [&answer] { return answer.done; });
  // Destroyed while the queue it is attached to and the answer its listener writes to still exist.
  token.reset();
  return answer.token;
}

}  // namespace platform::wayland
