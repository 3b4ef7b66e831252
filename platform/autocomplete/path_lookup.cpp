#include "autocomplete/path_lookup.h"

#include <sys/resource.h>

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>

#include "autocomplete/directory_cache.h"
#include "base/thread_without_signals.h"
#include "user/thread_mail.h"

namespace platform::autocomplete {

namespace {

constexpr int kLookupNiceness = 10;

}  // namespace

struct PathLookup::Asker {
  Answer answer;
  std::shared_ptr<ThreadMail> mail;
  std::uint64_t asked = 0;  // the number of the newest question
  bool awaiting = false;

  void settle() {
    if (awaiting && mail) {
      mail->answer_settled();
    }
    awaiting = false;
  }
};

struct PathLookup::Shared {
  struct Question {
    std::uint64_t number = 0;
    std::string text;
    bool afresh = false;
  };
  std::mutex mutex;
  std::condition_variable changed;
  std::optional<Question> question;
  bool afresh = false;  // the text was emptied since the last question the thread took
  bool stop = false;
  std::weak_ptr<Asker> asker;
  std::shared_ptr<ThreadMail> mail;

  // The thread's own loop; `self` keeps what it uses alive however long a read takes. It runs
  // at a lower priority than the program's thread: on a busy machine the keys go first.
  static void run(std::shared_ptr<Shared> self) {
    (void)::setpriority(PRIO_PROCESS, 0, kLookupNiceness);  // this thread alone, on Linux
    DirectoryCache directories;
    for (;;) {
      Question question;
      {
        std::unique_lock hold(self->mutex);
        self->changed.wait(hold, [&] { return self->stop || self->question; });
        if (self->stop) {
          return;
        }
        question = std::move(*self->question);
        self->question.reset();
      }
      if (question.afresh) {
        directories.forget();
      }
      Suggestions found = path_suggestions(question.text, directories);
      {
        std::lock_guard hold(self->mutex);
        if (self->stop) {
          return;
        }
      }
      self->mail->post([asker = self->asker, number = question.number,
                        text = std::move(question.text), found = std::move(found)]() mutable {
        std::shared_ptr<Asker> alive = asker.lock();
        if (!alive || number != alive->asked || !alive->awaiting) {
          return;  // a newer question is on its way, or none is wanted
        }
        alive->settle();
        alive->answer(text, std::move(found));
      });
    }
  }
};

PathLookup::PathLookup(Answer answer)
    : shared_(std::make_shared<Shared>()), asker_(std::make_shared<Asker>()) {
  asker_->answer = std::move(answer);
  shared_->asker = asker_;
}

PathLookup::~PathLookup() {
  cancel();
  std::lock_guard hold(shared_->mutex);
  shared_->stop = true;
  shared_->changed.notify_one();
}

// With every signal blocked, so the program's own handlers run on its own thread.
bool PathLookup::start_thread() {
  started_ = true;
  shared_->mail = thread_mail();
  asker_->mail = shared_->mail;
  if (!shared_->mail) {
    return false;
  }
  std::optional<std::thread> thread = start_thread_without_signals(&Shared::run, shared_);
  if (!thread) {
    shared_->mail.reset();
    return false;
  }
  thread->detach();
  return true;
}

void PathLookup::prepare() {
  if (!started_)
    start_thread();
}

void PathLookup::ask(const std::string& text) {
  if (!started_ && !start_thread()) {
    return;  // no thread to be had: no path suggestions, the recent ones still come
  }
  if (!shared_->mail) {
    return;
  }
  ++asker_->asked;
  if (!asker_->awaiting) {
    asker_->awaiting = true;
    shared_->mail->expect_answer();
  }
  std::lock_guard hold(shared_->mutex);
  const bool afresh = shared_->afresh || (shared_->question && shared_->question->afresh);
  shared_->afresh = false;
  shared_->question = Shared::Question{asker_->asked, text, afresh};
  shared_->changed.notify_one();
}

void PathLookup::cancel(bool emptied) {
  ++asker_->asked;
  asker_->settle();
  std::lock_guard hold(shared_->mutex);
  if (emptied || (shared_->question && shared_->question->afresh)) {
    shared_->afresh = true;
  }
  shared_->question.reset();
}

bool PathLookup::awaiting() const {
  return asker_->awaiting;
}

}  // namespace platform::autocomplete
