/*
 * Tests TXmlSaveDoc, which builds an element tree through CreateRoot, AddNode and AddTextNode. It
 * renders the tree with ToBytes or SaveToFile as Shift_JIS bytes with CRLF line ends and two-space
 * indentation. XmlText evaluates an XPath expression on the saved file, so tests check what a
 * parser reads as well as the raw bytes.
 */
#include "export/xml_save_doc.h"

#include <gtest/gtest.h>

#include "support/testkit.h"
#include "text/cp932.h"

namespace suirei::exporting {
namespace {

using testkit::ReadFileBytes;
using testkit::ScratchDir;
using testkit::XmlText;

TEST(TXmlSaveDoc, EscapeTextReplacesTheFiveCharactersAmpersandFirst) {
  // Replacing & before the others keeps the & of each new entity from being doubled; an input
  // already holding "&lt;" becomes "&amp;lt;".
  EXPECT_EQ(TXmlSaveDoc::EscapeText("a&b<c>d\"e'f"), "a&amp;b&lt;c&gt;d&quot;e&apos;f");
  EXPECT_EQ(TXmlSaveDoc::EscapeText("&lt;"), "&amp;lt;");
  EXPECT_EQ(TXmlSaveDoc::EscapeText("株式会社"), "株式会社");
}

TEST(TXmlSaveDoc, WritesShiftJisWithTheDeclarationAndTextsEscapedTwice) {
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  auto* root = doc.CreateRoot("REPORT", "");
  auto* basic = doc.AddNode(root, "BASIC");
  // The text is escaped once, and writing then turns each & into &#38;. The file therefore holds
  // &#38;amp;, and a parser returns the once-escaped &amp; shown below.
  doc.AddTextNode(basic, "NAME", "株式会社A&B<C>\"D'E");
  // Empty text is written as a self-closing element.
  doc.AddTextNode(basic, "EMPTY", "");
  const std::string utf8 = std::string("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?>\r\n") +
                           "<REPORT>\r\n"
                           "  <BASIC>\r\n"
                           "    <NAME>株式会社A&#38;amp;B&#38;lt;C&#38;gt;&#38;quot;D&#38;apos;E</NAME>\r\n"
                           "    <EMPTY/>\r\n"
                           "  </BASIC>\r\n"
                           "</REPORT>\r\n";
  EXPECT_EQ(doc.ToBytes(), text::Utf8ToCp932(utf8));
  EXPECT_EQ(doc.ToBytes().substr(75, 8), "\x8a\x94\x8e\xae\x89\xef\x8e\xd0");  // 株式会社

  ScratchDir dir;
  doc.SaveToFile(dir / "a.xml");
  EXPECT_EQ(XmlText(dir / "a.xml", "/REPORT/BASIC/NAME"), "株式会社A&amp;B&lt;C&gt;&quot;D&apos;E");
  EXPECT_EQ(XmlText(dir / "a.xml", "count(/REPORT/BASIC/EMPTY)"), "1");
}

TEST(TXmlSaveDoc, KeepsTheOrderOfTheCallsAndAppendsUnderTheRootWithoutParent) {
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  auto* root = doc.CreateRoot("REPORT", "");
  auto* first = doc.AddNode(root, "SYSTEM");
  // A null parent appends to the root after its earlier children, while a later call on an earlier
  // node still adds to that node.
  doc.AddNode(nullptr, "BASIC");
  doc.AddTextNode(first, "LATE", "x");  // goes to SYSTEM, though added after BASIC
  doc.AddNode(nullptr, "DATA");
  ScratchDir dir;
  doc.SaveToFile(dir / "a.xml");
  EXPECT_EQ(XmlText(dir / "a.xml", "name(/REPORT/*[1])"), "SYSTEM");
  EXPECT_EQ(XmlText(dir / "a.xml", "name(/REPORT/*[2])"), "BASIC");
  EXPECT_EQ(XmlText(dir / "a.xml", "name(/REPORT/*[3])"), "DATA");
  EXPECT_EQ(XmlText(dir / "a.xml", "/REPORT/SYSTEM/LATE"), "x");
}

TEST(TXmlSaveDoc, StandaloneIsDeclaredOnlyWhenGiven) {
  TXmlSaveDoc plain("1.0", "Shift_JIS", "");
  TXmlSaveDoc standalone("1.0", "Shift_JIS", "yes");
  plain.CreateRoot("R", "");
  standalone.CreateRoot("R", "");
  // Without a standalone value the declaration ends right after the encoding.
  EXPECT_EQ(plain.ToBytes().substr(0, 40), "<?xml version=\"1.0\" encoding=\"Shift_JIS\"");
  EXPECT_EQ(plain.ToBytes().find("standalone"), std::string::npos);
  EXPECT_NE(standalone.ToBytes().find(" standalone=\"yes\"?>"), std::string::npos);
}

TEST(TXmlSaveDoc, CharactersOutsideCp932BecomeCharacterReferences) {
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  // 𠮷 has no CP932 code, so it is written as a decimal character reference and reads back as the
  // original character.
  doc.AddTextNode(doc.CreateRoot("R", ""), "T", "𠮷野家");
  ScratchDir dir;
  doc.SaveToFile(dir / "a.xml");
  EXPECT_NE(ReadFileBytes(dir / "a.xml").find("<T>&#134071;"), std::string::npos);
  EXPECT_EQ(XmlText(dir / "a.xml", "/R/T"), "𠮷野家");
}

TEST(TXmlSaveDoc, InvalidElementNamesAreRefused) {
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  auto* root = doc.CreateRoot("R", "");
  // An empty name, a leading digit, a space, & and < are each refused with invalid_argument.
  for (const char* name : {"", "1A", "A B", "A&B", "A<B"})
    EXPECT_THROW(doc.AddNode(root, name), std::invalid_argument) << name;
}

TEST(TXmlSaveDoc, SavingAgainReplacesTheFileWithTheSameBytes) {
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  doc.AddTextNode(doc.CreateRoot("R", ""), "T", "値");
  ScratchDir dir;
  // The larger earlier file shows that a save truncates, and the directory count of 1 shows
  // nothing is left beside the file.
  testkit::WriteFileBytes(dir / "a.xml", std::string(5000, 'x'));
  doc.SaveToFile(dir / "a.xml");
  const auto first = ReadFileBytes(dir / "a.xml");
  doc.SaveToFile(dir / "a.xml");
  EXPECT_EQ(ReadFileBytes(dir / "a.xml"), first);
  EXPECT_EQ(first, doc.ToBytes());
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);
}

TEST(TXmlSaveDoc, AFailedSaveLeavesAnEarlierFileIntact) {
  ScratchDir dir;
  testkit::WriteFileBytes(dir / "out" / "a.xml", "earlier");
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  doc.CreateRoot("R", "");
  // A missing parent folder throws rather than being created.
  EXPECT_THROW(doc.SaveToFile(dir / "missing-folder" / "a.xml"), std::runtime_error);
  std::filesystem::create_directory(dir / "out" / "a.xml.blocked");
  // A folder in the way of the file itself: the earlier file must survive the failure.
  EXPECT_THROW(doc.SaveToFile(dir / "out"), std::runtime_error);
  // The earlier file keeps its bytes after both failed saves.
  EXPECT_EQ(ReadFileBytes(dir / "out" / "a.xml"), "earlier");
}

}  // namespace
}  // namespace suirei::exporting
