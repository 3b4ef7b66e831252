/*
 * One iteration of GLib's main context is split in two, and the program does its own waiting in
 * between. The constructor runs the first prepare(), so the epoll descriptor is ready to be
 * watched at once; each run() then finishes the open turn and prepares another. fds_ and
 * max_priority_ carry the turn across the gap. The epoll set serves only to wake the program, as
 * GLib gets its readiness from a fresh poll(). If setup fails, ok_ stays false and run() does
 * nothing.
 */
#include "accessibility/atk/main_context_pump.h"

#include <poll.h>
#include <sys/epoll.h>
#include <sys/timerfd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>

namespace platform::a11y {

namespace {

// Errors and hang-ups need no flag, because epoll reports them unasked.
std::uint32_t epoll_events_of(gushort glib_events) {
  std::uint32_t events = 0;
  if (glib_events & G_IO_IN)
    events |= EPOLLIN;
  if (glib_events & G_IO_OUT)
    events |= EPOLLOUT;
  if (glib_events & G_IO_PRI)
    events |= EPOLLPRI;
  return events;
}

void report(const char* what) {
  std::fprintf(stderr, "screen-reader bridge: %s: %s\n", what, std::strerror(errno));
}

}  // namespace

MainContextPump::MainContextPump()
    : context_(g_main_context_default()),
      epoll_(::epoll_create1(EPOLL_CLOEXEC)),
      timer_(::timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC | TFD_NONBLOCK)) {
  if (!epoll_ || !timer_) {
    report("cannot make the wait descriptors");
    return;
  }
  epoll_event timer_event{};
  timer_event.events = EPOLLIN;
  timer_event.data.fd = timer_.get();
  if (::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, timer_.get(), &timer_event) != 0) {
    report("cannot watch the timer");
    return;
  }
  // The program's one thread owns the context from now on.
  if (!g_main_context_acquire(context_))
    return;
  ok_ = true;
  prepare();
}

MainContextPump::~MainContextPump() {
  // Pairs with the acquire in the constructor, which succeeded only if ok_ is set.
  if (ok_)
    g_main_context_release(context_);
}

void MainContextPump::run() {
  if (!ok_)
    return;
  // An expired timer that is not read keeps the epoll descriptor readable and would wake the
  // program again and again.
  drain_timer();
  check_and_dispatch();
  prepare();
}

void MainContextPump::check_and_dispatch() {
  if (!prepared_)
    return;
  // Cleared before dispatching, so a callback that enters run() again cannot check the same turn
  // twice.
  prepared_ = false;
  for (GPollFD& fd : fds_)
    fd.revents = 0;
  if (!fds_.empty()) {
    // GPollFD has the layout of struct pollfd on Linux, which is what g_poll itself relies on.
    if (::poll(reinterpret_cast<pollfd*>(fds_.data()), fds_.size(), 0) < 0 && errno != EINTR)
      report("poll");
  }
  if (g_main_context_check(context_, max_priority_, fds_.data(), static_cast<gint>(fds_.size())))
    g_main_context_dispatch(context_);
}

void MainContextPump::prepare() {
  g_main_context_prepare(context_, &max_priority_);
  gint timeout_ms = -1;
  if (fds_.empty())
    fds_.resize(8);
  for (;;) {
    // The result is the number of slots needed, even if the array is smaller. With 8 slots and 11
    // needed, the array grows to 11 and the query is repeated; afterwards it is cut to the exact
    // count that the check expects.
    const gint needed = g_main_context_query(context_, max_priority_, &timeout_ms, fds_.data(),
                                             static_cast<gint>(fds_.size()));
    if (needed <= static_cast<gint>(fds_.size())) {
      fds_.resize(static_cast<std::size_t>(needed));
      break;
    }
    fds_.resize(static_cast<std::size_t>(needed));
  }
  prepared_ = true;
  mirror_descriptors();
  arm_timer(timeout_ms);
}

void MainContextPump::mirror_descriptors() {
  // GLib may list a descriptor several times, but an epoll set takes it once, so the events are
  // merged.
  std::map<int, std::uint32_t> wanted;
  for (const GPollFD& fd : fds_)
    wanted[fd.fd] |= epoll_events_of(fd.events);
  for (int fd : mirrored_) {
    if (!wanted.contains(fd))
      ::epoll_ctl(epoll_.get(), EPOLL_CTL_DEL, fd, nullptr);  // may be closed already
  }
  std::vector<int> now;
  for (const auto& [fd, events] : wanted) {
    epoll_event e{};
    e.events = events;
    e.data.fd = fd;
    const bool known = std::find(mirrored_.begin(), mirrored_.end(), fd) != mirrored_.end();
    // A closed descriptor leaves the set by itself. If its number has been reused, modifying fails
    // with ENOENT and it has to be added afresh.
    if (::epoll_ctl(epoll_.get(), known ? EPOLL_CTL_MOD : EPOLL_CTL_ADD, fd, &e) != 0 &&
        !(known && errno == ENOENT && ::epoll_ctl(epoll_.get(), EPOLL_CTL_ADD, fd, &e) == 0)) {
      report("cannot watch a descriptor of the bus");
      continue;
    }
    now.push_back(fd);
  }
  mirrored_ = std::move(now);
}

void MainContextPump::arm_timer(gint timeout_ms) {
  itimerspec when{};
  if (timeout_ms == 0) {
    // A zero time would disarm the timer, hence one nanosecond. That is also how -1, no timeout,
    // works: the structure stays zero. 1500 ms becomes 1 s and 500000000 ns.
    when.it_value.tv_nsec = 1;  // at once: something is ready already
  } else if (timeout_ms > 0) {
    when.it_value.tv_sec = timeout_ms / 1000;
    when.it_value.tv_nsec = static_cast<long>(timeout_ms % 1000) * 1000000L;
  }
  if (::timerfd_settime(timer_.get(), 0, &when, nullptr) != 0)
    report("cannot set the timer");
}

void MainContextPump::drain_timer() {
  std::uint64_t expirations;
  // The timer is non-blocking, so the read fails once nothing is left and the loop ends.
  while (::read(timer_.get(), &expirations, sizeof expirations) > 0) {
  }
}

}  // namespace platform::a11y
