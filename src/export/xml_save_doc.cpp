/*
 * Builds a tree of owned Node objects and writes it as an indented XML document with CR LF line
 * ends, converted from UTF-8 to CP932 only at the end. Every name, attribute value and text goes
 * through EscapeText when it is stored. AppendElement then writes each '&' and '<' again as
 * numeric character references, so each text reaches the file escaped twice. CreateRoot must come
 * before AddNode is given a null parent, while AddTextNode always needs an explicit parent.
 * ToBytes assembles the declaration and the tree, and SaveToFile hands those bytes to
 * ReplaceFileContents.
 */
#include "export/xml_save_doc.h"

#include <stdexcept>
#include <system_error>

#include "text/cp932.h"
#include "text/replace_file.h"
#include "text/system_reason.h"

namespace suirei::exporting {

// A node carries at most one attribute, and an empty attrName means none. Its text is written only
// when it has no children; AppendElement ignores the text of a node that has children.
struct TXmlSaveDoc::Node {
  std::string name;
  std::string attrName;
  std::string attrValue;
  std::string text;
  std::vector<std::unique_ptr<Node>> children;
};

namespace {

// Bytes 0x80 and above are accepted, so every byte of a multibyte UTF-8 name passes; the check
// works byte by byte, not per character.
bool IsNameStartChar(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':' || c >= 0x80;
}

bool IsNameChar(unsigned char c) {
  return IsNameStartChar(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// Element and attribute names pass through EscapeText first, so a name with '&' or a quote
// becomes invalid here, as it would in any DOM.
void RequireXmlName(std::string_view name) {
  // An empty name fails here. The loop checks the first byte a second time with IsNameChar, which
  // accepts everything IsNameStartChar does.
  bool valid = !name.empty() && IsNameStartChar(static_cast<unsigned char>(name.front()));
  for (unsigned char c : name) valid = valid && IsNameChar(c);
  if (!valid) throw std::invalid_argument("Not a valid XML name: \"" + std::string(name) + "\"");
}

// What the serializer does to character data: '&' and '<' as character references.
void AppendCharacterData(std::string& out, std::string_view text) {
  // Runs over text already passed through EscapeText, so "a&b", stored as "a&amp;b", comes out as
  // "a&#38;amp;b".
  for (char c : text) {
    if (c == '&')
      out += "&#38;";
    else if (c == '<')
      out += "&#60;";
    else
      out += c;
  }
}

// After EscapeText no raw quote or '<' is left, so in practice only the '&' of each entity
// reference is rewritten here.
void AppendAttributeValue(std::string& out, std::string_view value) {
  for (char c : value) {
    if (c == '"')
      out += "&#34;";
    else if (c == '&')
      out += "&#38;";
    else if (c == '<')
      out += "&#60;";
    else
      out += c;
  }
}

constexpr std::string_view kLineEnd = "\r\n";

// Indents two spaces per level. An element with neither children nor text is self-closed, and one
// with text stays on a single line: at depth 1, "A" with text "x" gives "  <A>x</A>\r\n". An
// element with children puts each child on its own line and its closing tag at its own indent.
void AppendElement(std::string& out, const TXmlSaveDoc::Node& node, int depth) {
  out.append(static_cast<size_t>(depth) * 2, ' ');
  out += '<';
  out += node.name;
  if (!node.attrName.empty()) {
    out += ' ';
    out += node.attrName;
    out += "=\"";
    AppendAttributeValue(out, node.attrValue);
    out += '"';
  }
  if (node.children.empty() && node.text.empty()) {
    out += "/>";
    out += kLineEnd;
    return;
  }
  out += '>';
  if (node.children.empty()) {
    AppendCharacterData(out, node.text);
  } else {
    out += kLineEnd;
    for (const auto& child : node.children) AppendElement(out, *child, depth + 1);
    out.append(static_cast<size_t>(depth) * 2, ' ');
  }
  out += "</";
  out += node.name;
  out += '>';
  out += kLineEnd;
}

}  // namespace

TXmlSaveDoc::TXmlSaveDoc(std::string_view version, std::string_view encoding,
                         std::string_view standalone) {
  // The three values are inserted as given, without escaping.
  declaration_ = "<?xml version=\"" + std::string(version) + "\" encoding=\"" +
                 std::string(encoding) + "\"";
  if (!standalone.empty()) declaration_ += " standalone=\"" + std::string(standalone) + "\"";
  declaration_ += "?>";
}

TXmlSaveDoc::~TXmlSaveDoc() = default;

// A single pass over the characters, so an "&amp;" produced here is not escaped again within this
// call.
std::string TXmlSaveDoc::EscapeText(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      case '\'': out += "&apos;"; break;
      default: out += c;
    }
  }
  return out;
}

namespace {

std::unique_ptr<TXmlSaveDoc::Node> MakeNode(std::string_view name, std::string_view attrName,
                                             std::string_view attrValue) {
  auto node = std::make_unique<TXmlSaveDoc::Node>();
  // The name is escaped before it is checked, so a name containing any of the five characters gets
  // an '&' and is rejected.
  node->name = TXmlSaveDoc::EscapeText(name);
  RequireXmlName(node->name);
  if (!attrName.empty()) {
    node->attrName = TXmlSaveDoc::EscapeText(attrName);
    RequireXmlName(node->attrName);
    node->attrValue = TXmlSaveDoc::EscapeText(attrValue);
  }
  return node;
}

}  // namespace

TXmlSaveDoc::Node* TXmlSaveDoc::CreateRoot(std::string_view name, std::string_view namespaceUri) {
  if (root_) throw std::logic_error("The document already has a root element");
  // A namespace URI becomes the node's one attribute, "xmlns"; an empty URI leaves the root
  // without an attribute.
  root_ = MakeNode(name, namespaceUri.empty() ? "" : "xmlns", namespaceUri);
  return root_.get();
}

TXmlSaveDoc::Node* TXmlSaveDoc::AddNode(Node* parent, std::string_view name,
                                        std::string_view attrName, std::string_view attrValue) {
  // A null parent means the document element; with no root yet, the call throws std::logic_error.
  if (!parent) parent = root_.get();
  if (!parent) throw std::logic_error("AddNode before CreateRoot");
  parent->children.push_back(MakeNode(name, attrName, attrValue));
  return parent->children.back().get();
}

void TXmlSaveDoc::AddTextNode(Node* parent, std::string_view name, std::string_view text,
                              std::string_view attrName, std::string_view attrValue) {
  if (!parent) throw std::logic_error("AddTextNode needs a parent element");
  auto node = MakeNode(name, attrName, attrValue);
  node->text = EscapeText(text);
  parent->children.push_back(std::move(node));
}

std::string TXmlSaveDoc::ToBytes() const {
  std::string utf8 = declaration_;
  utf8 += kLineEnd;
  // Without a root, only the declaration line is produced.
  if (root_) AppendElement(utf8, *root_, 0);
  return text::Utf8ToCp932WithCharRefs(utf8);
}

void TXmlSaveDoc::SaveToFile(const std::filesystem::path& path) const {
  try {
    text::ReplaceFileContents(path, ToBytes());
  } catch (const std::system_error& error) {
    // Only std::system_error is converted into a message naming the path; other exceptions pass
    // through unchanged.
    throw std::runtime_error(path.string() + " に書き込めません: " + text::SystemErrorText(error));
  }
}

}  // namespace suirei::exporting
