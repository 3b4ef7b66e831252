/*
 * Keeps a list's texts, sorted or in the order given, and finds them by prefix or whole text.
 * Sorting and searching share one folding of ASCII capitals, so items that differ only in case
 * sort as equal and match each other. Positions that do not exist and searches without a match
 * give -1.
 */
#include "controls/list_items.h"

#include <algorithm>

namespace platform::controls {

namespace {

char fold(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool sorts_before(std::string_view a, std::string_view b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    // Compared as unsigned, bytes of 0x80 and above sort after ASCII whether or not char is
    // signed.
    return static_cast<unsigned char>(fold(x)) < static_cast<unsigned char>(fold(y));
  });
}

}  // namespace

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [](char x, char y) { return fold(x) == fold(y); });
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

int ListItems::add(std::string_view text) {
  if (!sorted_) {
    items_.emplace_back(text);
    return count() - 1;
  }
  // Finds the place after any equal items, so equal texts stay in the order they were added.
  auto place = std::upper_bound(
      items_.begin(), items_.end(), text,
      [](std::string_view t, const std::string& item) { return sorts_before(t, item); });
  return static_cast<int>(items_.insert(place, std::string(text)) - items_.begin());
}

int ListItems::insert(int index, std::string_view text) {
  // An index of -1 means the end. The sorted order is not consulted here.
  if (index == -1)
    index = count();
  if (index < 0 || index > count())
    return -1;
  items_.insert(items_.begin() + index, std::string(text));
  return index;
}

int ListItems::erase(int index) {
  if (!valid(index))
    return -1;
  items_.erase(items_.begin() + index);
  // The result is the number of items left, so 0 means the list is now empty, not a failure.
  return count();
}

template <class Match>
int ListItems::search(int start, Match matches) const {
  int n = count();
  if (n == 0)
    return -1;
  if (!valid(start))
    start = n - 1;  // so the search begins at the top
  // Starts after start, wraps round and tries start itself last: with four items and start 2, the
  // order is 3, 0, 1, 2. A sole match is therefore found again.
  for (int step = 1; step <= n; ++step) {
    int index = (start + step) % n;
    if (matches(at(index)))
      return index;
  }
  return -1;
}

int ListItems::find_prefix(int start, std::string_view prefix) const {
  return search(
      start, [prefix](const std::string& item) { return starts_with_ignoring_case(item, prefix); });
}

int ListItems::find_exact(int start, std::string_view text) const {
  return search(start, [text](const std::string& item) { return equal_ignoring_case(item, text); });
}

}  // namespace platform::controls
