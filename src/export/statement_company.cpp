/*
 * Reads at most the first 64 KiB of an intermediate file and pulls out the text of its first
 * KOMONSAKINAME element by plain string search. It compares that text byte for byte with what the
 * writer would produce for the given company name, which it gets by writing the name through
 * TXmlSaveDoc and cutting it out again. Only when the two differ is the file's text turned into
 * UTF-8 and its references resolved twice, giving the other company's name.
 */
#include "export/statement_company.h"

#include <cstdlib>
#include <fstream>
#include <iterator>

#include "export/xml_save_doc.h"
#include "text/cp932.h"

namespace suirei::exporting {
namespace {

// The file head and the writer's own output are both cut at this one element name, so the two
// texts are taken out the same way.
constexpr const char* kElement = "KOMONSAKINAME";
// The company name stands in the BASIC element right after the short SYSTEM element.
constexpr std::streamsize kHeadBytes = 64 * 1024;

// Reads up to kHeadBytes and cuts the string to gcount. A short file keeps what was read, and a
// file that cannot be opened gives "", where ElementText then finds nothing.
std::string Head(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::string head(static_cast<std::size_t>(kHeadBytes), '\0');
  in.read(head.data(), kHeadBytes);
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

// The content of the first `name` element in `bytes` ("" for an empty element); nothing when
// there is none.
std::optional<std::string> ElementText(const std::string& bytes, const std::string& name) {
  // A self-closing tag counts as an empty element only when there is no open tag at all. For
  // example, "<A>x</A>" gives "x", "<A/>" alone gives "", and an open tag with no closing tag
  // after it gives nothing.
  const std::string open = "<" + name + ">";
  if (bytes.find("<" + name + "/>") != std::string::npos &&
      bytes.find(open) == std::string::npos)
    return std::string();
  const std::size_t start = bytes.find(open);
  if (start == std::string::npos) return std::nullopt;
  const std::size_t end = bytes.find("</" + name + ">", start);
  if (end == std::string::npos) return std::nullopt;
  return bytes.substr(start + open.size(), end - start - open.size());
}

// `company` in the bytes the writer gives it inside its element.
std::string AsWritten(const std::string& company) {
  // Writing the name through the same writer as the exporter gives the same escaping and Shift_JIS
  // bytes, so a matching name compares equal without any decoding.
  TXmlSaveDoc doc("1.0", "Shift_JIS", "");
  doc.AddTextNode(doc.CreateRoot("BASIC", ""), kElement, company);
  return ElementText(doc.ToBytes(), kElement).value_or("");
}

// Encodes one code point as UTF-8 in one to four bytes. For example, 0x3042 gives E3 81 82.
std::string AppendCodePoint(std::string out, unsigned long cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// One level of references resolved: the five entities and numeric character references.
std::string Resolved(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // A reference is taken only where a '&' has a ';' at most ten characters after it; any other
    // '&' is copied as it stands.
    const std::size_t semicolon = text[i] == '&' ? text.find(';', i) : std::string::npos;
    if (semicolon == std::string::npos || semicolon - i > 10) {
      out += text[i++];
      continue;
    }
    const std::string name = text.substr(i + 1, semicolon - i - 1);
    bool known = false;
    // Numeric references may be decimal ("#38") or hexadecimal ("#x26"). One is used only when
    // every digit parses and the value lies in 1..0x10FFFF, so "&#x41;" gives "A".
    if (name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string digits = name.substr(hex ? 2 : 1);
      char* end = nullptr;
      const unsigned long cp = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
      known = !digits.empty() && *end == '\0' && cp > 0 && cp <= 0x10FFFF;
      if (known) out = AppendCodePoint(std::move(out), cp);
    } else {
      for (const auto& [entity, c] : kEntities)
        if (name == entity) {
          out += c;
          known = true;
        }
    }
    if (known) {
      i = semicolon + 1;
    } else {
      // An unknown name keeps its '&' and the scan goes on from the next character, so "&foo;"
      // passes through unchanged.
      out += text[i++];
    }
  }
  return out;
}

}  // namespace

std::optional<std::string> OtherCompanyOf(const std::filesystem::path& file,
                                          const std::string& company) {
  const std::optional<std::string> written = ElementText(Head(file), kElement);
  // Nothing is returned when the element is absent (which includes an unreadable file) or when its
  // bytes equal the writer's bytes for `company`.
  if (!written || *written == AsWritten(company)) return std::nullopt;
  // The file's text is escaped twice (xml_save_doc.h): two levels of references to resolve.
  return Resolved(Resolved(text::Cp932ToUtf8Replacing(*written)));
}

}  // namespace suirei::exporting
