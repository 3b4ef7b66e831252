/*
 * Splits text at line feeds and breaks each paragraph greedily at blanks, using the caller's
 * measure for widths. The lines are views into the given text, so that text must outlive them.
 */
#include "controls/text_wrap.h"

namespace platform::controls {

namespace {

std::string_view trim_line_end(std::string_view line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == ' '))
    line.remove_suffix(1);
  return line;
}

void wrap_paragraph(std::string_view paragraph, int width, const TextMeasure& measure,
                    std::vector<std::string_view>& lines) {
  paragraph = trim_line_end(paragraph);
  // At one unit per character and width 10, "hello big world" has blanks at 5 and 9; both prefixes
  // fit, so it is cut at 9 into "hello big" and "world".
  while (measure(paragraph) > width) {
    // The last blank at which the line still fits; else the end of the first word.
    std::size_t cut = std::string_view::npos;
    for (std::size_t blank = paragraph.find(' '); blank != std::string_view::npos;
         blank = paragraph.find(' ', blank + 1)) {
      if (measure(paragraph.substr(0, blank)) > width)
        break;
      cut = blank;
    }
    // Even the first word is too wide: it gets its own line, or ends the loop if no blank follows
    // it.
    if (cut == std::string_view::npos)
      cut = paragraph.find(' ');
    if (cut == std::string_view::npos)
      break;
    lines.push_back(trim_line_end(paragraph.substr(0, cut)));
    std::size_t next = paragraph.find_first_not_of(' ', cut);
    if (next == std::string_view::npos)
      return;
    paragraph = paragraph.substr(next);
  }
  lines.push_back(paragraph);
}

}  // namespace

// Empty text gives one empty line, and a line feed at the end adds an empty last line.
std::vector<std::string_view> wrap_text(std::string_view text, int width,
                                        const TextMeasure& measure) {
  std::vector<std::string_view> lines;
  std::size_t start = 0;
  while (true) {
    std::size_t end = text.find('\n', start);
    wrap_paragraph(text.substr(start, end == std::string_view::npos ? end : end - start), width,
                   measure, lines);
    if (end == std::string_view::npos)
      break;
    start = end + 1;
  }
  return lines;
}

}  // namespace platform::controls
