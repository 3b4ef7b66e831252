#include "display/wayland/selection.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>

#include "display/pasted_text.h"
#include "display/pipe.h"

namespace platform::wayland {
namespace {

// The text types, best first.
constexpr const char* kTextTypes[] = {"text/plain;charset=utf-8", "UTF8_STRING", "text/plain",
                                      "TEXT", "STRING"};
// How long a reader may take over the text we offer.
constexpr auto kTransferLimit = std::chrono::seconds(1);

// Milliseconds left until `deadline`, at least 0.
int left_ms(Clock::time_point deadline) {
  auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return static_cast<int>(std::max<long long>(0, left));
}

// Waits until `fd` is ready for `events` or the deadline passes.
bool ready(int fd, short events, Clock::time_point deadline) {
  pollfd item{.fd = fd, .events = events, .revents = 0};
  for (;;) {
    int n = ::poll(&item, 1, left_ms(deadline));
    if (n > 0) {
      return true;
    }
    if (n == 0 || errno != EINTR) {
      return false;
    }
  }
}

// Writing to a pipe whose reader has gone raises SIGPIPE, which would end the program: the signal
// is held back while `write` runs, and one it raised is taken away.
template <typename Write>
void without_sigpipe(Write write) {
  sigset_t pipe_signal;
  sigemptyset(&pipe_signal);
  sigaddset(&pipe_signal, SIGPIPE);
  sigset_t previous;
  pthread_sigmask(SIG_BLOCK, &pipe_signal, &previous);
  write();
  const timespec no_wait{};
  while (sigtimedwait(&pipe_signal, nullptr, &no_wait) > 0) {
  }
  pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace

const wl_data_device_listener Clipboard::kDeviceListener = {
    .data_offer = on_data_offer,
    .enter = on_enter,
    .leave = on_leave,
    .motion = on_motion,
    .drop = on_drop,
    .selection = on_selection,
};
const wl_data_offer_listener Clipboard::kOfferListener = {
    .offer = on_offer,
    .source_actions = nullptr,
    .action = nullptr,
};
const wl_data_source_listener Clipboard::kSourceListener = {
    .target = nullptr,
    .send = on_send,
    .cancelled = on_cancelled,
    .dnd_drop_performed = nullptr,
    .dnd_finished = nullptr,
    .action = nullptr,
};

Clipboard::Clipboard(wl_display* display, wl_data_device_manager* manager, InputState& input)
    : display_(display),
      manager_(manager),
      input_(input),
      device_(wl_data_device_manager_get_data_device(manager, input.seat)) {
  wl_data_device_add_listener(device_.get(), &kDeviceListener, this);
}

void Clipboard::on_data_offer(void* data, wl_data_device*, wl_data_offer* offer) {
  auto& self = *static_cast<Clipboard*>(data);
  auto made = std::make_unique<Offer>();
  made->offer.reset(offer);
  wl_data_offer_add_listener(offer, &kOfferListener, made.get());
  self.offers_.push_back(std::move(made));
}

void Clipboard::on_offer(void* data, wl_data_offer*, const char* type) {
  static_cast<Offer*>(data)->types.emplace_back(type);
}

// Drag and drop is not taken: an offer made for a drag is let go when the drag leaves.
void Clipboard::on_enter(void* data, wl_data_device*, std::uint32_t, wl_surface*, wl_fixed_t,
                         wl_fixed_t, wl_data_offer*) {}

void Clipboard::on_leave(void* data, wl_data_device*) {
  auto& self = *static_cast<Clipboard*>(data);
  self.keep_only(self.selection_ != nullptr ? self.selection_->offer.get() : nullptr);
}

void Clipboard::on_selection(void* data, wl_data_device*, wl_data_offer* offer) {
  static_cast<Clipboard*>(data)->keep_only(offer);
}

void Clipboard::keep_only(wl_data_offer* offer) {
  std::erase_if(offers_, [offer](const std::unique_ptr<Offer>& candidate) {
    return candidate->offer.get() != offer;
  });
  selection_ = offers_.empty() ? nullptr : offers_.front().get();
}

const char* Clipboard::text_type(const Offer& offer) const {
  for (const char* type : kTextTypes) {
    if (std::find(offer.types.begin(), offer.types.end(), type) != offer.types.end()) {
      return type;
    }
  }
  return nullptr;
}

std::string Clipboard::text() {
  if (source_) {
    return own_text_;
  }
  if (selection_ == nullptr) {
    return {};
  }
  const char* type = text_type(*selection_);
  Pipe pipe;
  if (type == nullptr || !make_pipe(pipe)) {
    return {};
  }
  wl_data_offer_receive(selection_->offer.get(), type, pipe.write_end.get());
  pipe.write_end.reset();
  wl_display_flush(display_);
  PasteTransfer transfer;
  char chunk[4096];
  for (;;) {
    if (transfer.expired() || !ready(pipe.read_end.get(), POLLIN, transfer.deadline())) {
      return {};  // the owner passed the time limit
    }
    ssize_t got = ::read(pipe.read_end.get(), chunk, sizeof chunk);
    if (got > 0) {
      if (!transfer.add(std::string_view(chunk, static_cast<std::size_t>(got)))) {
        break;  // as much as a paste takes: the rest is not read
      }
    } else if (got == 0) {
      break;
    } else if (errno != EINTR && errno != EAGAIN) {
      return {};
    }
  }
  return transfer.text();
}

void Clipboard::set_text(const std::string& utf8) {
  own_text_ = utf8;
  source_.reset(wl_data_device_manager_create_data_source(manager_));
  for (const char* type : kTextTypes) {
    wl_data_source_offer(source_.get(), type);
  }
  wl_data_source_add_listener(source_.get(), &kSourceListener, this);
  wl_data_device_set_selection(device_.get(), source_.get(), input_.last_serial);
}

void Clipboard::on_send(void* data, wl_data_source*, const char*, int fd) {
  auto& self = *static_cast<Clipboard*>(data);
  UniqueFd out(fd);
  if (::fcntl(out.get(), F_SETFL, O_NONBLOCK) != 0) {
    return;
  }
  const auto deadline = Clock::now() + kTransferLimit;
  const std::string& text = self.own_text_;
  without_sigpipe([&] {
    std::size_t sent = 0;
    while (sent < text.size() && ready(out.get(), POLLOUT, deadline)) {
      ssize_t wrote = ::write(out.get(), text.data() + sent, text.size() - sent);
      if (wrote > 0) {
        sent += static_cast<std::size_t>(wrote);
      } else if (wrote < 0 && errno != EINTR && errno != EAGAIN) {
        break;
      }
    }
  });
}

void Clipboard::on_cancelled(void* data, wl_data_source* source) {
  auto& self = *static_cast<Clipboard*>(data);
  if (self.source_.get() == source) {
    self.source_.reset();
    self.own_text_.clear();
  }
}

}  // namespace platform::wayland
