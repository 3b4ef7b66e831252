// The items of a list box (and of a combo box's list): texts in display order, kept sorted
// without regard to case when asked, and the classic searches.
//
// A search starts after the item `start` and runs to the end, then wraps to the top and ends with
// `start` itself, so every item is searched and `start` is found last; a `start` of -1 (or one
// past the items) searches from the top. Case is ignored (ASCII letters).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform::controls {

class ListItems {
 public:
  explicit ListItems(bool sorted = false) : sorted_(sorted) {}

  int count() const { return static_cast<int>(items_.size()); }
  bool valid(int index) const { return index >= 0 && index < count(); }
  const std::string& at(int index) const { return items_[static_cast<std::size_t>(index)]; }

  // Appends, or with sorting inserts after every item that does not sort after it; the index.
  int add(std::string_view text);
  // Inserts at `index` (-1 appends); -1 when the index lies past the end.
  int insert(int index, std::string_view text);
  // The remaining count, or -1 for a bad index.
  int erase(int index);
  void clear() { items_.clear(); }

  int find_prefix(int start, std::string_view prefix) const;
  int find_exact(int start, std::string_view text) const;

 private:
  template <class Match>
  int search(int start, Match matches) const;

  bool sorted_;
  std::vector<std::string> items_;
};

// Compares without regard to ASCII case.
bool equal_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);

}  // namespace platform::controls
