/*
 * Fills lines with whole words, measuring each longer candidate before it is accepted. TakeLine
 * builds one line and tells where the rest begins, and FormatWrappedText calls it on that rest
 * until the text or the lines run out. WrapTextToLines joins the result into one text.
 */
#include "display/fonts/word_wrap.h"

#include <algorithm>

#include "core/text/scanning.h"
#include "display/display_system.h"
#include "display/fonts/bitmap_text.h"

namespace kv {
namespace {

WrappedLine TakeLine(FontId font, std::string_view text, int width, std::size_t maxLength) {
  WrappedLine line;
  while (const auto next = GetNthWord(text.substr(line.end), 0)) {
    const bool isFirst = line.text.empty();
    std::string longer = (isFirst ? "" : line.text + ' ').append(next->word);
    // The first word is taken untested. Otherwise a word wider than the line would leave it empty,
    // and callers would take that for the end of the text.
    if (!isFirst &&
        (longer.size() > maxLength || TheDisplay().MeasureTextWidth(font, longer) > width)) {
      break;
    }
    // Only a first word can be cut here, and its cut letters are lost, because `end` lies behind
    // the whole word.
    line = {longer.substr(0, maxLength), line.end + next->end};
  }
  return line;
}

}  // namespace

WrappedLine WrapTextToWidth(FontId font, std::string_view text, int width) {
  return TakeLine(font, text, width, std::string::npos);
}

WrappedLines FormatWrappedText(std::initializer_list<std::string_view> parts, FontId font,
                               int width, int lineCount, LinePlacement placement) {
  WrappedLines lines;
  // An empty first part gives no lines, even when later parts hold text.
  if (parts.size() == 0 || parts.begin()->empty()) return lines;
  std::string joined;
  for (const std::string_view part : parts) joined.append(part).append(" ");

  // The clamp keeps lines[used] inside the array.
  lineCount = std::clamp(lineCount, 0, kMaxWrappedLines);
  int used = 0;
  for (std::string_view rest = joined; used < lineCount; ++used) {
    const WrappedLine line = TakeLine(font, rest, width, kMaxWrappedLineLength);
    if (line.text.empty()) break;
    lines[used] = line.text;
    rest.remove_prefix(line.end);
  }
  if (placement == LinePlacement::kCentred) {
    // With 6 lines wanted and 3 used, the text moves down by 1. The entries that wrap round to the
    // top are empty, as the shift is never more than the unused lines.
    std::ranges::rotate(lines, lines.end() - (lineCount - used) / 2);
  }
  return lines;
}

std::string WrapTextToLines(FontId font, std::string_view text, int width) {
  std::string joined;
  for (const std::string& line : FormatWrappedText({text}, font, width)) {
    if (line.empty()) break;
    if (!joined.empty()) joined += kLineBreak;
    joined += line;
  }
  return joined;
}

}  // namespace kv
