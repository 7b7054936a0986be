/*
 * Writes two files of the language folder, the numbered game texts and the tips of the day. Both
 * plan functions read all their sources before they add the product, because a number at the head
 * of the file depends on everything after it.
 */
#include "content/words/word_stages.h"

#include "content/frame/numbered.h"
#include "core/text/game_text.h"
#include "core/text/scanning.h"

namespace kv::content {

std::string EscapeXml(std::string text) {
  // The ampersand must go first: after "<" had become "&lt;", it would turn that into "&amp;lt;".
  for (const auto& [letter, entity] :
       {std::pair{"&", "&amp;"}, {"<", "&lt;"}, {">", "&gt;"}, {"\"", "&quot;"}, {"'", "&apos;"}}) {
    ReplaceAllInText(text, letter, entity);
  }
  return text;
}

void PlanGameTexts(Workshop& workshop) {
  Numbered<std::string> texts(0, kMaxGameTexts - 1);
  for (const Source& file : workshop.ReadSources("texts")) {
    for (const auto& [number, text] : file.NumberedEntries()) {
      texts.Add(number, text, text.Text(kMaxGameTextLength));
    }
  }
  // The first line holds the highest number plus one, not how many texts there are: texts 0, 1 and
  // 5 give 6.
  std::string lines = Format("%d\n", texts.Highest() + 1);
  for (const auto& [number, text] : texts.Stated()) lines += Format("[%04d] %s\n", number, text);
  workshop.Add(Product::TextFile("English/" + std::string(kGameTextFile), lines));
}

void PlanTips(Workshop& workshop) {
  std::string tips;
  int count = 0;
  for (const Source& file : workshop.ReadSources("tips")) {
    file.AllowOnly({"tips"});
    for (const Source& tip : file["tips"].Items()) {
      tips += "  <Tip>" + EscapeXml(tip.Text()) + "</Tip>\n";
      ++count;
    }
  }
  workshop.Add(Product::TextFile(
      "English/TipOfTheDay.xml",
      Format("<?xml version=\"1.0\"?>\n<Tips number=\"%d\">\n", count) + tips + "</Tips>\n"));
}

}  // namespace kv::content
