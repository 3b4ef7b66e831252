#include "user/thread_mail.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

#include "user/user_state.h"

namespace platform {

namespace {

// The window system's hold on its mail, made empty with its first look at it.
struct Mailbox {
  std::shared_ptr<ThreadMail> mail;
  bool tried = false;
};

}  // namespace

std::shared_ptr<ThreadMail> ThreadMail::make() {
  UniqueFd fd(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK));
  if (!fd) {
    return nullptr;
  }
  return std::shared_ptr<ThreadMail>(new ThreadMail(std::move(fd)));
}

void ThreadMail::post(std::function<void()> task) {
  {
    std::lock_guard hold(mutex_);
    tasks_.push_back(std::move(task));
  }
  const std::uint64_t one = 1;
  // Only a full counter can refuse, and then the loop is woken already.
  (void)::write(fd_.get(), &one, sizeof one);
}

void ThreadMail::run_posted() {
  std::uint64_t count = 0;
  (void)::read(fd_.get(), &count, sizeof count);  // heard: the descriptor stops being readable
  std::vector<std::function<void()>> tasks;
  {
    std::lock_guard hold(mutex_);
    tasks.swap(tasks_);
  }
  for (auto& task : tasks) {
    task();
  }
}

std::shared_ptr<ThreadMail> thread_mail() {
  Mailbox& box = UserState::current().area_state<Mailbox>();
  if (!box.tried) {
    box.tried = true;
    box.mail = ThreadMail::make();
    if (box.mail) {
      UserState::current().display().watch_fd(box.mail->fd());
    }
  }
  return box.mail;
}

void run_thread_mail() {
  if (std::shared_ptr<ThreadMail> mail = UserState::current().area_state<Mailbox>().mail) {
    mail->run_posted();
  }
}

int thread_answers_expected() {
  const Mailbox& box = UserState::current().area_state<Mailbox>();
  return box.mail ? box.mail->answers_expected() : 0;
}

}  // namespace platform
