/*
 * Builds a tree from XML text in one forward pass by recursive descent. NextXmlToken cuts tokens
 * off the front of rest_, and the parsing steps call each other to fill the entries of an element.
 * Elements may lack their end tags: a tag that closes several of them waits in a pending field
 * while the recursion returns to the element concerned. The first error is kept, and it costs the
 * whole tree.
 */
#include "core/xml/xml_parser.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

#include "platform/case_blind.h"

namespace kv {
namespace {

constexpr std::string_view kWhiteSpace = "\t\n\r ";

// Far beyond any real file, and far short of the stack's end.
constexpr int kMaxDepth = 200;

enum class XmlTokenKind {
  kWord,
  kQuoted,
  kStartTag,
  kEndTag,
  kTagClose,
  kEquals,
  kDeclaration,
  kEmptyTagClose,
  kVerbatim,
  kEnd,
};
using enum XmlTokenKind;

// The closing text is filled in and used for kVerbatim alone.
struct Markup {
  std::string_view opening;
  XmlTokenKind kind;
  std::string_view closing;
};

// Tried in this order.
constexpr auto kMarkup = std::to_array<Markup>({
    {"<![CDATA[", kVerbatim, "]]>"},
    {"<PRE>", kVerbatim, "</PRE>"},
    {"<Script>", kVerbatim, "</Script>"},
    {"<!--", kVerbatim, "-->"},
    {"<!DOCTYPE", kVerbatim, ">"},
    {"/>", kEmptyTagClose},
    {"</", kEndTag},
    {"<?", kDeclaration},
    {"<", kStartTag},
    {"=", kEquals},
    {">", kTagClose},
});

// The text is a view into the source, not yet decoded. The markup is null for words, quoted texts
// and the end.
struct Token {
  XmlTokenKind kind = kEnd;
  std::string_view text;
  const Markup* markup = nullptr;
};

// The tag's name need only begin with the element's, so "Items" matches an open "Item", but not
// the other way round. The nameless root is excluded, since any tag would match it.
bool Matches(std::string_view tagName, const XmlElement& element) {
  return !element.name.empty() && StartsWithNoCase(tagName, element.name);
}

// Each parsing step returns whether to go on: false is an error, or the end of the text.
class XmlParseState {
 public:
  // The text ends at its first null character, if it has one.
  explicit XmlParseState(std::string_view text) : rest_(text.substr(0, text.find('\0'))) {}

  XmlParseResult Parse() {
    auto root = std::make_unique<XmlElement>();
    SkipDeclarations();
    // The result is ignored because false is also the normal end of the text; error_ tells the two
    // apart. Elements still open at that point stay in the tree, and an empty text gives a root
    // without entries.
    ParseContent(*root, 0);
    if (error_ != XmlError::kNone) root.reset();
    return {std::move(root), error_};
  }

 private:
  // kOpen means that content follows, kEmpty that "/>" has already closed the element.
  enum class TagEnd { kFailed, kOpen, kEmpty };

  // The first error stays, as later ones may merely follow from it: after an unmatched quote the
  // caller sees kEnd and may report a failure of its own. The constant false lets a step fail and
  // return in one statement.
  bool Fail(XmlError error) {
    if (error_ == XmlError::kNone) error_ = error;
    return false;
  }

  // The length may be npos, for a word that runs to the end of the text. The size of the cut piece
  // is therefore what is removed.
  Token Take(XmlTokenKind kind, std::size_t length, const Markup* markup = nullptr) {
    const Token token{kind, rest_.substr(0, length), markup};
    rest_.remove_prefix(token.text.size());
    return token;
  }

  Token NextXmlToken() {
    rest_.remove_prefix(std::min(rest_.find_first_not_of(kWhiteSpace), rest_.size()));
    if (rest_.empty()) return {};
    // Longer openings come before the shorter ones they begin with; were "<" tried before "</", an
    // end tag would read as a start tag.
    for (const Markup& markup : kMarkup) {
      if (StartsWithNoCase(rest_, markup.opening)) {
        return Take(markup.kind, markup.opening.size(), &markup);
      }
    }
    if (rest_.front() == '"' || rest_.front() == '\'') {
      const std::size_t partner = rest_.find(rest_.front(), 1);
      // Both quotes stay in the token, and DecodeXmlText drops them later. Only a quote at the
      // start of a token opens such a text, so "don't" is a plain word.
      if (partner != std::string_view::npos) return Take(kQuoted, partner + 1);
      Fail(XmlError::kUnmatchedQuote);
      // Emptying the rest makes each later call return kEnd, which ends the parse.
      rest_ = {};
      return {};
    }
    std::size_t end = rest_.find_first_of("\t\n\r <=>");
    // For "br/>" the search stops at 3, and stepping back to 2 leaves "/>" whole as the next
    // token. The end is at least 1, because a text that starts with one of the stop characters has
    // been handled above.
    if (end != std::string_view::npos && rest_.substr(end - 1, 2) == "/>") --end;
    return Take(kWord, end);
  }

  // Declarations at the start are read and dropped. Finding their end takes one token too many, so
  // the rest is put back to where it was before that token. Declarations further on become
  // elements.
  void SkipDeclarations() {
    for (std::string_view before = rest_;; before = rest_) {
      Token token = NextXmlToken();
      if (token.kind != kDeclaration) {
        rest_ = before;
        return;
      }
      while (token.kind != kTagClose && token.kind != kEnd) token = NextXmlToken();
    }
  }

  bool ParseXmlElement(XmlElement& element, int depth) {
    // Each level of nesting adds calls to the stack, so the depth is limited: 200 is accepted, 201
    // fails. Siblings share a depth.
    if (depth > kMaxDepth) return Fail(XmlError::kUnexpectedToken);
    const TagEnd end = ParseAttributes(element);
    // A failed tag compares unequal to kEmpty and so gives false.
    return end == TagEnd::kOpen ? ParseContent(element, depth) : end == TagEnd::kEmpty;
  }

  TagEnd ParseAttributes(XmlElement& element) {
    // In a declaration the question mark before the closing bracket clings to the last word.
    const auto withoutMark = [&](std::string_view text) {
      return element.isDeclaration && text.ends_with('?') ? text.substr(0, text.size() - 1) : text;
    };
    Token token = NextXmlToken();
    // Each turn starts at a name and leaves the token after the attribute in hand. A word without
    // an equals sign becomes an attribute without a value.
    while (token.kind == kWord) {
      std::string_view name = token.text;
      std::optional<std::string> value;
      token = NextXmlToken();
      if (token.kind == kEquals) {
        token = NextXmlToken();
        // A value needs no quotes: width=5 is accepted.
        if (token.kind != kWord && token.kind != kQuoted) {
          Fail(XmlError::kUnexpectedToken);
          return TagEnd::kFailed;
        }
        if (!withoutMark(token.text).empty()) value = DecodeXmlText(withoutMark(token.text));
        token = NextXmlToken();
      } else if (token.kind != kWord) {
        name = withoutMark(name);
      }
      // In '<?xml version="1.0"?>' the question mark forms a word of its own, which is empty once
      // the mark is gone and must not become an attribute.
      if (!name.empty()) element.entries.emplace_back(XmlAttribute{DecodeXmlText(name), value});
    }
    if (token.kind == kTagClose) return TagEnd::kOpen;
    if (token.kind == kEmptyTagClose) return TagEnd::kEmpty;
    Fail(XmlError::kUnexpectedToken);
    return TagEnd::kFailed;
  }

  // True means that this element is closed and its parent goes on, perhaps with a tag still
  // pending. False ends the whole parse.
  bool ParseContent(XmlElement& element, int depth) {
    for (;;) {
      const Token markup = ParseTextRun(element);
      switch (markup.kind) {
        case kEnd: return false;
        case kVerbatim:
          if (!ParseVerbatim(element, *markup.markup)) return false;
          break;
        case kEndTag: return ParseEndTagName() && CloseByEndTag(element, depth);
        case kStartTag:
        case kDeclaration:
          if (!ParseChildren(element, markup.kind == kDeclaration, depth)) return false;
          // The pending start tag closes this element, and ParseChildren of the parent takes it
          // up. In "<l><i>a<i>b</l>" the second "i" ends the first and becomes its sibling.
          if (pendingStartTag_) return true;
          // A child has met an end tag that was not its own. In the same example "</l>" first
          // closes the second "i", then arrives here and closes "l".
          if (pendingEndTag_) return CloseByEndTag(element, depth);
          break;
        default: return Fail(XmlError::kUnexpectedToken);
      }
    }
  }

  // Adds any text up to the next markup, and returns that markup.
  Token ParseTextRun(XmlElement& element) {
    std::string_view run;
    Token token = NextXmlToken();
    for (; token.kind == kWord || token.kind == kQuoted || token.kind == kEquals;
         token = NextXmlToken()) {
      // The run reaches from the first token to the last in the source, so the white space between
      // them is kept and that around them is not.
      run = {run.empty() ? token.text.begin() : run.begin(), token.text.end()};
    }
    // Text with no markup after it, at the very end of the input, is not added.
    if (!run.empty() && token.kind != kEnd) element.entries.emplace_back(DecodeXmlText(run));
    return token;
  }

  // One child, and then each sibling whose start tag closed the one before it. A start tag that
  // closes this element too is left pending.
  bool ParseChildren(XmlElement& element, bool isDeclaration, int depth) {
    const Token name = NextXmlToken();
    if (name.kind != kWord) return Fail(XmlError::kMissingStartTagName);
    pendingStartTag_ = name.text;
    // A tag that matches the element ends the loop and stays pending, so an element cannot
    // directly hold a child whose name begins with its own.
    while (pendingStartTag_ && !Matches(*pendingStartTag_, element)) {
      auto child = std::make_unique<XmlElement>();
      // The field is emptied before the recursion, so a value found in it afterwards is a new tag.
      child->name = DecodeXmlText(*std::exchange(pendingStartTag_, std::nullopt));
      child->isDeclaration = std::exchange(isDeclaration, false);
      // The child lives on the heap, so this reference holds when the pointer moves and the
      // entries grow.
      XmlElement& added = *child;
      element.entries.emplace_back(std::move(child));
      if (!ParseXmlElement(added, depth + 1)) return false;
    }
    return true;
  }

  bool ParseEndTagName() {
    const Token name = NextXmlToken();
    if (name.kind != kWord || NextXmlToken().kind != kTagClose) {
      return Fail(XmlError::kMissingEndTagName);
    }
    pendingEndTag_ = name.text;
    return true;
  }

  // An end tag closes every open element up to the nearest one that it matches.
  bool CloseByEndTag(const XmlElement& element, int depth) {
    // Depth 0 is the root: an end tag that gets this far has matched no open element.
    if (depth == 0) return Fail(XmlError::kUnmatchedEndTag);
    // Without a match the tag stays pending, and the parent tries it next.
    if (Matches(*pendingEndTag_, element)) pendingEndTag_.reset();
    return true;
  }

  bool ParseVerbatim(XmlElement& element, const Markup& markup) {
    // The content is not cut into tokens, so tags and lone quotes inside it cause no errors. It is
    // decoded like any other text, though.
    const std::size_t end = rest_.find(markup.closing);
    if (end == std::string_view::npos) return Fail(XmlError::kUnmatchedEndTag);
    element.entries.emplace_back(
        XmlVerbatimSection{markup.opening, markup.closing, DecodeXmlText(rest_.substr(0, end))});
    rest_.remove_prefix(end + markup.closing.size());
    return true;
  }

  std::string_view rest_;
  XmlError error_ = XmlError::kNone;
  std::optional<std::string_view> pendingStartTag_;
  std::optional<std::string_view> pendingEndTag_;
};

}  // namespace

// The tree holds its own copies, so the text need only last for this call.
XmlParseResult ParseXmlText(std::string_view text) { return XmlParseState(text).Parse(); }

std::string DecodeXmlText(std::string_view raw) {
  static constexpr auto kEntities = std::to_array<std::pair<std::string_view, char>>(
      {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}, {"&amp;", '&'}});
  constexpr std::string_view kDropped = "\"'<>";

  std::string decoded;
  while (!raw.empty()) {
    const auto entity = std::ranges::find_if(
        kEntities, [&](const auto& row) { return raw.starts_with(row.first); });
    if (entity != kEntities.end()) {
      decoded += entity->second;
      raw.remove_prefix(entity->first.size());
      // A decoded character is not looked at again, so "&amp;lt;" becomes "&lt;" and no bracket.
      continue;
    }
    // Bare quotes and brackets are dropped, which also takes the quotes off an attribute's value.
    // Entities are handled first, so "&quot;" still yields a quote. An entity that the table lacks
    // is copied as it stands.
    if (kDropped.find(raw.front()) == std::string_view::npos) decoded += raw.front();
    raw.remove_prefix(1);
  }
  return decoded;
}

}  // namespace kv
