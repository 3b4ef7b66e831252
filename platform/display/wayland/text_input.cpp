/*
 * Turns text-input events into composition and typed-text input, and tells the compositor when and
 * where text is edited. Enter and leave events and set_caret() all end in update(), which compares
 * the wanted state with what was last sent and sends the difference. In the other direction,
 * preedit and commit strings are held until on_done() applies them together. A null or missing
 * string counts as empty.
 */
#include "display/wayland/text_input.h"

namespace platform::wayland {

const zwp_text_input_v3_listener TextInput::kListener = {
    .enter = on_enter,
    .leave = on_leave,
    .preedit_string = on_preedit_string,
    .commit_string = on_commit_string,
    .delete_surrounding_text = on_delete_surrounding_text,
    .done = on_done,
};

TextInput::TextInput(zwp_text_input_manager_v3* manager, InputState& input)
    : text_input_(zwp_text_input_manager_v3_get_text_input(manager, input.seat)), input_(input) {
  zwp_text_input_v3_add_listener(text_input_.get(), &kListener, this);
}

void TextInput::set_caret(DisplayWindowId id, const Rect& caret) {
  if (caret.empty()) {
    carets_.erase(id);
  } else {
    carets_[id] = caret;
  }
  // Carets of other windows are stored too, and are used when the keyboard enters that window.
  if (id == entered_) {
    update();
  }
}

void TextInput::on_enter(void* data, zwp_text_input_v3*, wl_surface* surface) {
  auto& self = *static_cast<TextInput*>(data);
  std::optional<WindowRole> role = surface != nullptr ? self.input_.role_of(surface) : std::nullopt;
  // Only a top-level window's own surface: a popup's keys are its owner's, and so is its caret.
  self.entered_ = role && role->id == role->focus_holder ? role->id : 0;
  self.enabled_ = false;  // enter starts afresh: the compositor forgot the state
  self.update();
}

void TextInput::on_leave(void* data, zwp_text_input_v3*, wl_surface*) {
  auto& self = *static_cast<TextInput*>(data);
  self.entered_ = 0;
  // Text still waiting for a done event belongs to the window just left, so it is dropped rather
  // than typed into the next one.
  self.committed_.clear();
  self.pending_preedit_ = {};
  self.show({});
  self.update();
}

void TextInput::update() {
  const auto caret = carets_.find(entered_);
  const bool wanted = entered_ != 0 && caret != carets_.end();
  if (!wanted) {
    if (enabled_) {
      enabled_ = false;
      zwp_text_input_v3_disable(text_input_.get());
      commit();
      show({});
    }
    return;
  }
  const Scale& scale = input_.scale;
  const Rect& logical = caret->second;
  // Position and size are converted separately, so rounding the position does not change the
  // caret's size.
  const Rect surface{scale.to_surface(logical.left), scale.to_surface(logical.top),
                     scale.to_surface(logical.left) + scale.surface_size(logical.width()),
                     scale.to_surface(logical.top) + scale.surface_size(logical.height())};
  // A caret move too small to change the surface rectangle sends nothing.
  if (enabled_ && surface == sent_caret_) {
    return;
  }
  if (!enabled_) {
    enabled_ = true;
    zwp_text_input_v3_enable(text_input_.get());
    zwp_text_input_v3_set_content_type(text_input_.get(), ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                       ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
  }
  zwp_text_input_v3_set_cursor_rectangle(text_input_.get(), surface.left, surface.top,
                                         surface.width(), surface.height());
  sent_caret_ = surface;
  commit();
}

void TextInput::commit() {
  // The requests before this are only pending in the compositor; commit applies them as one state.
  zwp_text_input_v3_commit(text_input_.get());
}

void TextInput::on_preedit_string(void* data, zwp_text_input_v3*, const char* text,
                                  std::int32_t cursor_begin, std::int32_t) {
  auto& self = *static_cast<TextInput*>(data);
  self.pending_preedit_.text = text != nullptr ? text : "";
  self.pending_preedit_.cursor = cursor_begin;
}

void TextInput::on_commit_string(void* data, zwp_text_input_v3*, const char* text) {
  if (text != nullptr) {
    static_cast<TextInput*>(data)->committed_ = text;
  }
}

// The input method's state as a whole: the composition ends, the committed text is typed, then
// the new composition (if any) shows. Each `done` sets the whole state: a preedit not sent again
// is gone.
void TextInput::on_done(void* data, zwp_text_input_v3*, std::uint32_t) {
  auto& self = *static_cast<TextInput*>(data);
  if (!self.committed_.empty()) {
    // Order matters: with "ab" committed and "c" still composing, the window gets an empty
    // composition, then the typed "ab", then the composition "c".
    self.show({});
    self.input_.type(self.committed_);
    self.committed_.clear();
  }
  self.show(self.pending_preedit_);
  // Back to empty text and cursor -1, so a done event without a new preedit hides the old one.
  self.pending_preedit_ = {};
}

void TextInput::show(const Preedit& preedit) {
  // Repeated states push no event, so callers may clear the composition freely.
  if (preedit == shown_preedit_) {
    return;
  }
  shown_preedit_ = preedit;
  input_.push(InputEvent{.kind = InputEvent::Kind::composition,
                         .window = input_.keyboard_focus,
                         .composition = preedit.text,
                         .composition_cursor = preedit.cursor});
}

}  // namespace platform::wayland
