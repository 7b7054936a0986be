/*
 * Checks the XML parser's lenient rules and the searches of the document built on it. Parsed trees
 * are flattened to one line by Outline, so a table can pair each input with its expected shape or
 * error number. The document test loads from a ScratchHome, and its child iteration keeps its
 * position in the document between calls.
 */
#include <gtest/gtest.h>

#include "core/xml/xml_document.h"
#include "core/xml/xml_parser.h"
#include "support/scratch_home.h"

namespace kv {
namespace {

// The entries in a short notation: @attribute=value, "text", [verbatim], child(...).
std::string Outline(const XmlElement& element) {
  std::string outline;
  for (const XmlEntry& entry : element.entries) {
    if (const auto* attribute = std::get_if<XmlAttribute>(&entry)) {
      outline += "@" + attribute->name + (attribute->value ? "=" + *attribute->value : "");
    } else if (const auto* text = std::get_if<std::string>(&entry)) {
      outline += '"' + *text + '"';
    } else if (const auto* section = std::get_if<XmlVerbatimSection>(&entry)) {
      outline += "[" + section->content + "]";
    } else {
      // The child is the last kind of entry left; std::get would throw for another one.
      const XmlElement& child = *std::get<std::unique_ptr<XmlElement>>(entry);
      outline += child.name + "(" + Outline(child) + ")";
    }
  }
  return outline;
}

TEST(XmlParser, BuildsTheTreeInItsOwnForgivingWay) {
  // An opening tag ends an open element whose name is the beginning of the new name. So Items ends
  // Item, and the later </Item> finds nothing to close, which is error 6; Item inside Items nests
  // as usual. A closing tag ignores case and also ends what is open inside it. Elements still open
  // at the end of the input are accepted.
  for (const auto& [text, outline] : std::vector<std::pair<std::string, std::string>>{
           {"<?xml v='1'?> ", ""},
           {"<?xml?><A a=1 b='x y' c d=\"it's &apos;\" e/>", "A(@a=1@b=x y@c@d=its '@e)"},
           {"<A> it's  a &amp; b &what; </a>", "A(\"its  a & b &what;\")"},
           {"<L><I>1<I>2</I></L>", "L(I(\"1\")I(\"2\"))"},
           {"<Item><Items/></Item>", "error 6"},
           {"<Items><Item a=b/></Items>", "Items(Item(@a=b))"},
           {"<A><B><C></A><D/>", "A(B(C()))D()"},
           {"<AB><A><AB/>", "AB(A())AB()"},
           {"<A><AB><ABC/>", "A()AB()ABC()"},
           {"<A><B></C>", "error 6"},
           {"<A><!-- <x> --><pre>y</PRE>cut", "A([ x ][y])"},
           {"<!----><?x v=1?><A/>", "[]x(@v=1A())"},
           {"< >", "error 3"},
           {"<A></A", "error 4"},
           {"<A b='1>", "error 5"},
           {"<A><![CDATA[", "error 6"},
           {"<A>1 > 0</A>", "error 7"},
           {"<A b=>", "error 7"},
       }) {
    const XmlParseResult result = ParseXmlText(text);
    // A missing root stands for failure, and the number shown is the value of the XmlError
    // enumerator, so renumbering that enum breaks these rows.
    EXPECT_EQ(result.root ? Outline(*result.root)
                          : "error " + std::to_string(static_cast<int>(result.error)),
              outline)
        << text;
  }
}

TEST(XmlParser, RefusesEndlessNestingAndSurvivesEveryCut) {
  std::string deep;
  // The names all have the same length and differ, so none begins another and each tag nests one
  // level deeper. With a repeated name each tag would end the one before it.
  for (int i = 100000; i < 200000; ++i) deep += "<e" + std::to_string(i) + ">";
  EXPECT_EQ(ParseXmlText(deep).error, XmlError::kUnexpectedToken);

  const std::string whole = "<?x?><A b='1' c=d/><!-- e --><F>g &lt;</F>";
  for (std::size_t length = 0; length <= whole.size(); ++length) {
    const XmlParseResult result = ParseXmlText(whole.substr(0, length));
    EXPECT_EQ(result.root != nullptr, result.error == XmlError::kNone);
  }
}

TEST(XmlDocument, FindsByPrefixAndIteratesByExactName) {
  const ScratchHome home;
  XmlDocument document;
  document.SetXmlDocumentFile("Map.xml");
  EXPECT_FALSE(document.LoadXmlDocument());
  EXPECT_EQ(DescribeXmlError(document.Error()), "File not found");

  home.Write("Map.xml",
             "<Maps><Place Time='3h'/><place/><Place>Ford</Place></Maps><Map><X/></Map>");
  ASSERT_TRUE(document.LoadXmlDocument());
  // The prefix match ignores case and takes the first hit, so "map/" stops at Maps although an
  // element named exactly Map follows.
  const XmlElement* const maps = document.FindXmlElement("map/");
  EXPECT_EQ(maps->name, "Maps");
  EXPECT_EQ(document.FindXmlElement("Map/X"), nullptr) << "the search never turns back";
  // This call sets the place from which NextXmlChildNamed goes on. Element names are compared with
  // case, which skips <place/>, but attribute names are not, and "3h" is read as 3.
  EXPECT_EQ(GetXmlAttributeInt(document.FirstXmlChildNamed(maps, "Place"), "TIME"), 3);
  EXPECT_EQ(GetXmlElementText(document.NextXmlChildNamed()), "Ford");
  EXPECT_EQ(document.NextXmlChildNamed(), nullptr);
  EXPECT_EQ(CountXmlChildrenNamed(maps, "place"), 1);
}

}  // namespace
}  // namespace kv
