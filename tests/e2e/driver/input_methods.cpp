/*
 * Drives two Wayland input method protocols behind one interface, so that a caller composes and
 * commits text the same way on either. The constructors register handlers that run while the
 * connection's events are dispatched; these keep the state that preedit() and commit() send back:
 * a count of done events in one class, the current context and its serial in the other. Events
 * must therefore be dispatched between commands, or requests go out with an outdated number.
 * Several handlers also write a line to `events`, in the same words for both protocols where both
 * have a matching event.
 */
#include "input_methods.h"

namespace driver {
namespace {

// Flushes after each line, so that a program reading `events` through a pipe or file sees it at
// once and not when the buffer fills.
void say(FILE* events, const char* format, auto... values) {
  std::fprintf(events, format, values...);
  std::fputc('\n', events);
  std::fflush(events);
}

// zwp_input_method_v2: one object for the seat, active while a text input is enabled; each
// commit carries the number of `done` events seen, which the compositor checks.
class InputMethodV2 final : public InputMethod {
 public:
  InputMethodV2(zwp_input_method_manager_v2* manager, wl_seat* seat, wl_compositor* compositor,
                FILE* events)
      : events_(events),
        input_method_(zwp_input_method_manager_v2_get_input_method(manager, seat)),
        popup_surface_(wl_compositor_create_surface(compositor)) {
    // The listener keeps `this` as its data, so the object must stay at one address while events
    // can arrive; the factory's heap allocation gives it that.
    zwp_input_method_v2_add_listener(input_method_, &kListener, this);
    // The popup surface is given no buffer here: the popup object serves to receive
    // text_input_rectangle, which on_rectangle reports.
    popup_ = zwp_input_method_v2_get_input_popup_surface(input_method_, popup_surface_);
    zwp_input_popup_surface_v2_add_listener(popup_, &kPopupListener, this);
  }

  bool preedit(const std::string& text, std::string* error) override {
    if (!usable(error)) {
      return false;
    }
    // The cursor offsets count bytes of UTF-8, not characters: for "é" the size is 2, so begin and
    // end are both 2 and the cursor stands after the letter.
    const int end = static_cast<int>(text.size());
    zwp_input_method_v2_set_preedit_string(input_method_, text.c_str(), end, end);
    // The preedit string is only pending until this request applies it, with the count that
    // on_done keeps.
    zwp_input_method_v2_commit(input_method_, done_count_);
    return true;
  }

  bool commit(const std::string& text, std::string* error) override {
    if (!usable(error)) {
      return false;
    }
    // No preedit string is set alongside, so the same commit that inserts the text also takes away
    // what was being composed.
    zwp_input_method_v2_commit_string(input_method_, text.c_str());
    zwp_input_method_v2_commit(input_method_, done_count_);
    return true;
  }

 private:
  // Tests only for a refused seat, not for an active text input: true from preedit() or commit()
  // means that the requests were sent.
  bool usable(std::string* error) const {
    if (unavailable_) {
      *error = "the compositor has another input method for the seat";
      return false;
    }
    return true;
  }

  static void on_activate(void* data, zwp_input_method_v2*) {
    say(static_cast<InputMethodV2*>(data)->events_, "im activate");
  }
  static void on_deactivate(void* data, zwp_input_method_v2*) {
    say(static_cast<InputMethodV2*>(data)->events_, "im deactivate");
  }
  // Events of no interest still need a handler, because libwayland aborts the program when an
  // event arrives for a null listener entry.
  static void on_surrounding_text(void*, zwp_input_method_v2*, const char*, std::uint32_t,
                                  std::uint32_t) {}
  static void on_text_change_cause(void*, zwp_input_method_v2*, std::uint32_t) {}
  static void on_content_type(void* data, zwp_input_method_v2*, std::uint32_t hint,
                              std::uint32_t purpose) {
    say(static_cast<InputMethodV2*>(data)->events_, "im content_type %u %u", hint, purpose);
  }
  // Counts before reporting, so the number is already current when "im done" is written; after
  // three done events the next commit carries 3.
  static void on_done(void* data, zwp_input_method_v2*) {
    auto& self = *static_cast<InputMethodV2*>(data);
    ++self.done_count_;
    say(self.events_, "im done");
  }
  static void on_unavailable(void* data, zwp_input_method_v2*) {
    auto& self = *static_cast<InputMethodV2*>(data);
    // Nothing resets this flag, so each later preedit() or commit() fails with the error from
    // usable().
    self.unavailable_ = true;
    say(self.events_, "im unavailable");
  }
  static void on_rectangle(void* data, zwp_input_popup_surface_v2*, std::int32_t x, std::int32_t y,
                           std::int32_t width, std::int32_t height) {
    say(static_cast<InputMethodV2*>(data)->events_, "im rectangle %d %d %d %d", x, y, width,
        height);
  }

  static constexpr zwp_input_method_v2_listener kListener = {
      .activate = on_activate,
      .deactivate = on_deactivate,
      .surrounding_text = on_surrounding_text,
      .text_change_cause = on_text_change_cause,
      .content_type = on_content_type,
      .done = on_done,
      .unavailable = on_unavailable,
  };
  static constexpr zwp_input_popup_surface_v2_listener kPopupListener = {.text_input_rectangle =
                                                                             on_rectangle};

  FILE* events_;
  zwp_input_method_v2* input_method_;
  wl_surface* popup_surface_;
  zwp_input_popup_surface_v2* popup_ = nullptr;
  std::uint32_t done_count_ = 0;
  bool unavailable_ = false;
};

// zwp_input_method_v1: a context for each activation; requests carry the serial of the context's
// latest commit_state.
class InputMethodV1 final : public InputMethod {
 public:
  InputMethodV1(zwp_input_method_v1* input_method, FILE* events) : events_(events) {
    zwp_input_method_v1_add_listener(input_method, &kListener, this);
  }

  bool preedit(const std::string& text, std::string* error) override {
    if (!active(error)) {
      return false;
    }
    // The cursor goes first because the protocol applies it to the preedit_string that follows. It
    // is a byte offset, here the end of the text.
    zwp_input_method_context_v1_preedit_cursor(context_, static_cast<std::int32_t>(text.size()));
    // The second copy of the text is what the protocol inserts in place of the composed text if
    // composing is cut short, for example by a loss of focus.
    zwp_input_method_context_v1_preedit_string(context_, serial_, text.c_str(), text.c_str());
    return true;
  }

  bool commit(const std::string& text, std::string* error) override {
    if (!active(error)) {
      return false;
    }
    zwp_input_method_context_v1_commit_string(context_, serial_, text.c_str());
    return true;
  }

 private:
  // Requests go to a context, which exists only between activate and deactivate, so outside that
  // span there is no object to send them on.
  bool active(std::string* error) const {
    if (context_ == nullptr) {
      *error = "no text input is active";
      return false;
    }
    return true;
  }

  static void on_activate(void* data, zwp_input_method_v1*, zwp_input_method_context_v1* context) {
    auto& self = *static_cast<InputMethodV1*>(data);
    if (self.context_ != nullptr) {
      zwp_input_method_context_v1_destroy(self.context_);
    }
    self.context_ = context;
    // A serial belongs to one context, so the former one's must not carry over; 0 stands until the
    // new context's first commit_state.
    self.serial_ = 0;
    zwp_input_method_context_v1_add_listener(context, &kContextListener, &self);
    say(self.events_, "im activate");
  }
  static void on_deactivate(void* data, zwp_input_method_v1*,
                            zwp_input_method_context_v1* context) {
    auto& self = *static_cast<InputMethodV1*>(data);
    // Forgets the context only if it is the current one, so that a newer activation keeps its own.
    // Once cleared, active() refuses text until the next activate.
    if (self.context_ == context) {
      self.context_ = nullptr;
    }
    zwp_input_method_context_v1_destroy(context);
    say(self.events_, "im deactivate");
  }
  static void on_surrounding_text(void*, zwp_input_method_context_v1*, const char*, std::uint32_t,
                                  std::uint32_t) {}
  static void on_reset(void*, zwp_input_method_context_v1*) {}
  static void on_content_type(void* data, zwp_input_method_context_v1*, std::uint32_t hint,
                              std::uint32_t purpose) {
    say(static_cast<InputMethodV1*>(data)->events_, "im content_type %u %u", hint, purpose);
  }
  static void on_invoke_action(void*, zwp_input_method_context_v1*, std::uint32_t, std::uint32_t) {}
  // Plays the part that done has in the other protocol and is reported in the same words, so a
  // test can wait for "im done" with either.
  static void on_commit_state(void* data, zwp_input_method_context_v1*, std::uint32_t serial) {
    auto& self = *static_cast<InputMethodV1*>(data);
    self.serial_ = serial;
    say(self.events_, "im done");
  }
  static void on_preferred_language(void*, zwp_input_method_context_v1*, const char*) {}

  static constexpr zwp_input_method_v1_listener kListener = {.activate = on_activate,
                                                             .deactivate = on_deactivate};
  static constexpr zwp_input_method_context_v1_listener kContextListener = {
      .surrounding_text = on_surrounding_text,
      .reset = on_reset,
      .content_type = on_content_type,
      .invoke_action = on_invoke_action,
      .commit_state = on_commit_state,
      .preferred_language = on_preferred_language,
  };

  FILE* events_;
  zwp_input_method_context_v1* context_ = nullptr;
  std::uint32_t serial_ = 0;
};

}  // namespace

// Returns before the compositor has answered: a refusal of the seat becomes known only when the
// unavailable event is dispatched.
std::unique_ptr<InputMethod> make_input_method_v2(zwp_input_method_manager_v2* manager,
                                                  wl_seat* seat, wl_compositor* compositor,
                                                  FILE* events) {
  return std::make_unique<InputMethodV2>(manager, seat, compositor, events);
}

std::unique_ptr<InputMethod> make_input_method_v1(zwp_input_method_v1* input_method, FILE* events) {
  return std::make_unique<InputMethodV1>(input_method, events);
}

}  // namespace driver
