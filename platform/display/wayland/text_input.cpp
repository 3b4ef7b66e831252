/*
 * Turns what an input method commits into typed text. Entering a surface enables the input method
 * and leaving disables it, each taking effect only with the commit request that follows. In
 * between, on_commit_string() holds text in committed_ until on_done() passes it to
 * InputState::type() and clears it.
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

void TextInput::on_enter(void* data, zwp_text_input_v3* text_input, wl_surface*) {
  zwp_text_input_v3_enable(text_input);
  zwp_text_input_v3_set_content_type(text_input, ZWP_TEXT_INPUT_V3_CONTENT_HINT_NONE,
                                     ZWP_TEXT_INPUT_V3_CONTENT_PURPOSE_NORMAL);
  zwp_text_input_v3_commit(text_input);
}

void TextInput::on_leave(void* data, zwp_text_input_v3* text_input, wl_surface*) {
  // Text from an unfinished batch must not reach the window that is entered next.
  static_cast<TextInput*>(data)->committed_.clear();
  zwp_text_input_v3_disable(text_input);
  zwp_text_input_v3_commit(text_input);
}

void TextInput::on_commit_string(void* data, zwp_text_input_v3*, const char* text) {
  if (text != nullptr) {
    // A later string replaces an earlier one from the same batch.
    static_cast<TextInput*>(data)->committed_ = text;
  }
}

void TextInput::on_done(void* data, zwp_text_input_v3*, std::uint32_t) {
  auto& self = *static_cast<TextInput*>(data);
  self.input_.type(self.committed_);
  self.committed_.clear();
}

}  // namespace platform::wayland
