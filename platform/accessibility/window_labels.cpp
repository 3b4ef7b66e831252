/*
 * Works out the name and description spoken for a window, and pairs static texts with the controls
 * they label. window_name prefers a name set on the window and otherwise goes by role: a control
 * that takes a label gets that label's text through label_of, while a button, for one, gives its
 * own. labelled_control answers the reverse question by asking label_of about the siblings, so
 * that both directions agree.
 */
#include "accessibility/window_labels.h"

#include <algorithm>
#include <climits>
#include <cstdlib>

#include "accessibility/window_roles.h"
#include "platform/win16.h"
#include "user/window_manager.h"
#include "user/window_title.h"

namespace platform::a11y {

namespace {

// How far left of its control a label on the same row may end, in pixels.
constexpr int kLabelReach = 40;

bool takes_a_label(Role role) {
  return role == Role::text || role == Role::combo_box || role == Role::list;
}

bool is_text_label(const Window& w) {
  return role_of(w) == Role::label && !w.text.empty();
}

// Keeps the parent's order of children, which the template rule depends on, and includes `w`
// itself. Without a parent the list is empty.
std::vector<Window*> siblings_of(const Window& w) {
  std::vector<Window*> siblings;
  if (Window* parent = window(w.parent)) {
    for (HWND c : parent->children) {
      if (Window* s = window(c))
        siblings.push_back(s);
    }
  }
  return siblings;
}

// A label from 10 to 18 has its middle at 14, so it shares a row with a control from 8 to 20,
// though their tops differ.
bool on_same_row(const Rect& label, const Rect& control) {
  const int middle = (label.top + label.bottom) / 2;
  return middle >= control.top && middle <= control.bottom;
}

HWND label_in_template_order(const Window& control, const std::vector<Window*>& siblings) {
  auto it = std::find(siblings.begin(), siblings.end(), &control);
  // std::prev needs an element in front, which a first child lacks. Just the direct predecessor
  // counts: in the order label, button, edit, the edit gets no label by this rule.
  if (it == siblings.begin() || it == siblings.end())
    return HWND();
  Window* before = *std::prev(it);
  return is_text_label(*before) ? before->handle : HWND();
}

HWND label_on_the_left(const Window& control, const std::vector<Window*>& siblings) {
  HWND nearest;
  int nearest_gap = INT_MAX;
  for (Window* s : siblings) {
    if (s == &control || !is_text_label(*s) || !on_same_row(s->rect, control.rect))
      continue;
    const int gap = control.rect.left - s->rect.right;
    // A label ending at 92 beside a control starting at 100 has a gap of 8. Down to -2 the two may
    // overlap slightly; of equal gaps the first sibling's stands.
    if (gap >= -2 && gap <= kLabelReach && gap < nearest_gap) {
      nearest = s->handle;
      nearest_gap = gap;
    }
  }
  return nearest;
}

// A control a label names is one that a template could not name otherwise, and whose own
// label is this one.
bool is_labelled_by(const Window& control, const Window& label) {
  return takes_a_label(role_of(control)) && label_of(control) == label.handle;
}

std::string name_of_label(HWND label) {
  Window* l = window(label);
  return l ? spoken_text(l->text) : std::string();
}

std::string message_text(const Window& box) {
  std::string text;
  for (HWND c : box.children) {
    Window* w = window(c);
    if (w == nullptr || !is_text_label(*w))
      continue;
    if (!text.empty())
      text += ' ';
    text += spoken_text(w->text);
  }
  return text;
}

}  // namespace

std::string window_name(const Window& w) {
  if (!w.accessible_name.empty())
    return w.accessible_name;
  const Role role = role_of(w);
  if (!w.is_child()) {
    if (role == Role::menu || role == Role::list)
      return std::string();
    return w.text.empty() ? first_text(w) : spoken_text(w.text);
  }
  // The field's siblings are the box's children, so looking for a label from the field would miss
  // the one beside the box. The call on the parent goes no further up, since its role is
  // combo_box.
  if (role == Role::text) {
    // A combo box's field goes by its box's name.
    if (Window* parent = window(w.parent); parent && role_of(*parent) == Role::combo_box)
      return window_name(*parent);
  }
  if (takes_a_label(role))
    return name_of_label(label_of(w));
  if (role == Role::filler || role == Role::icon)
    return std::string();
  return spoken_text(w.text);
}

std::string window_description(const Window& w) {
  return is_message_box(w) ? message_text(w) : std::string();
}

HWND label_of(const Window& w) {
  if (!w.is_child() || !takes_a_label(role_of(w)))
    return HWND();
  const std::vector<Window*> siblings = siblings_of(w);
  // Template order is tried first, so a label directly before the control wins over a nearer one
  // on its left.
  if (HWND label = label_in_template_order(w, siblings))
    return label;
  return label_on_the_left(w, siblings);
}

HWND labelled_control(const Window& label) {
  if (!is_text_label(label))
    return HWND();
  // If label_of gives this label to several controls, the first among the siblings is returned.
  for (Window* s : siblings_of(label)) {
    if (s != &label && is_labelled_by(*s, label))
      return s->handle;
  }
  return HWND();
}

}  // namespace platform::a11y
