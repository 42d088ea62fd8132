#include "export/intermediate_file_check.h"

#include <fcntl.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlschemas.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <regex>
#include <stdexcept>
#include <utility>

#include "text/cp932.h"
#include "text/system_reason.h"

namespace suirei::exporting {
namespace {

// One error of the parser or the validator, its texts kept (libxml2 reuses its record).
struct Heard {
  int domain = 0;
  int code = 0;
  int level = 0;
  int line = 0;
  std::string message;  // libxml2's own words, for what has no Japanese text of ours
  std::string element;  // the element it names, "" for none
  std::string value;    // that element's text
};

void Listen(void* heard, xmlErrorPtr error) {
  if (heard == nullptr || error == nullptr) return;
  Heard h;
  h.domain = error->domain;
  h.code = error->code;
  h.level = error->level;
  h.line = error->line;
  if (error->message != nullptr) h.message = error->message;
  if (const auto* node = static_cast<const xmlNode*>(error->node);
      node != nullptr && node->type == XML_ELEMENT_NODE) {
    h.element = reinterpret_cast<const char*>(node->name);
    if (xmlChar* text = xmlNodeGetContent(node)) {
      h.value = reinterpret_cast<const char*>(text);
      xmlFree(text);
    }
  }
  static_cast<std::vector<Heard>*>(heard)->push_back(std::move(h));
}

std::string Trimmed(std::string text) {
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
  return text;
}

// What the value of `element` must look like, as the schema says it.
std::string ValueForm(const std::string& element) {
  if (element.starts_with("TUKIBETU_")) return "月（1～12。期間の後の月は空）";
  if (element.starts_with("YOBI2_")) return "空";
  if (element.starts_with("JIGYOUNENDO")) return "日付（yyyymmdd の 8 桁）";
  if (element == "VERSION" || element == "FUNCTIONID") return "数値";
  if (element == "GYOUMUPREFIX") return "「UG16」";
  return "金額（半角の数字、負の数は先頭に「-」、区切りなし、ゼロは空）";
}

// "Expected is ( A )." or "Expected is one of ( A, B )." of libxml2's content messages.
std::string ExpectedOf(const std::string& message) {
  static const std::regex expected(R"(Expected is (?:one of )?\( ([^)]*) \))");
  std::smatch match;
  return std::regex_search(message, match, expected) ? match[1].str() : std::string();
}

// The name libxml2 quotes after `kind` ("attribute 'kind'" gives kind).
std::string QuotedName(const std::string& message, const std::string& kind) {
  const std::regex quoted(kind + " '([^']*)'");
  std::smatch match;
  return std::regex_search(message, match, quoted) ? match[1].str() : std::string();
}

std::string ValidationText(const Heard& heard) {
  const std::string& element = heard.element;
  const std::string& message = heard.message;
  switch (heard.code) {
    case XML_SCHEMAV_CVC_PATTERN_VALID:
    case XML_SCHEMAV_CVC_ENUMERATION_VALID:
    case XML_SCHEMAV_CVC_LENGTH_VALID:
    case XML_SCHEMAV_CVC_DATATYPE_VALID_1_2_1:
      return "値「" + heard.value + "」は" + ValueForm(element) + "ではありません。";
    case XML_SCHEMAV_ELEMENT_CONTENT: {
      const std::string expected = ExpectedOf(message);
      if (message.find("Missing child element") != std::string::npos)
        return "子要素が足りません" + (expected.empty() ? "" : "（次に来るのは " + expected + "）") +
               "。";
      return "要素 " + element + " はここに置けません" +
             (expected.empty() ? "" : "（ここに来るのは " + expected + "）") + "。";
    }
    case XML_SCHEMAV_CVC_ELT_1:
      return "ルート要素が REPORT ではありません（" + element + "）。";
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_1:
    case XML_SCHEMAV_CVC_COMPLEX_TYPE_2_3:
    case XML_SCHEMAV_CVC_TYPE_3_1_2:
      return "ここに文字や子要素は置けません。";
    default:
      // libxml2 gives attributes codes by the element's type: its words tell them apart.
      if (message.find("The attribute '") != std::string::npos &&
          message.find("is not allowed") != std::string::npos)
        return "属性は置けません（" + QuotedName(message, "attribute") + "）。";
      // Entities are not expanded (a file is data): a reference to one is refused as such.
      if (message.find("entity reference") != std::string::npos)
        return "実体参照（&名前;）は使えません。";
      return "中間ファイルの形に合いません（" + Trimmed(message) + "）。";
  }
}

// The first line (from 1) holding bytes that are no CP932 text; 0 when every line is. The
// parser's encoding errors name no line. A line feed is never part of a CP932 character, so
// the lines can be taken one by one.
int FirstUndecodableLine(std::string_view bytes) {
  int line = 1;
  for (size_t start = 0; start <= bytes.size(); ++line) {
    const size_t end = std::min(bytes.find('\n', start), bytes.size());
    try {
      text::Cp932ToUtf8(bytes.substr(start, end - start));
    } catch (const text::ETextConversion&) {
      return line;
    }
    start = end + 1;
  }
  return 0;
}

bool EncodingFault(int code) {
  return code == XML_ERR_INVALID_CHAR || code == XML_ERR_INVALID_ENCODING ||
         code == XML_I18N_CONV_FAILED || code == XML_ERR_UNKNOWN_ENCODING ||
         code == XML_ERR_UNSUPPORTED_ENCODING;
}

std::string ParseText(const Heard& heard) {
  if (EncodingFault(heard.code))
    return "文字コードが宣言（Shift_JIS）と合いません: 読めない文字があります。";
  switch (heard.code) {
    case XML_ERR_DOCUMENT_EMPTY:
      return "ファイルが空です。";
    case XML_ERR_TAG_NOT_FINISHED:
    case XML_ERR_LTSLASH_REQUIRED:
    case XML_ERR_GT_REQUIRED:
      return "ファイルが途中で終わっています（閉じていない要素があります）。";
    default:
      return "XML として読めません（" + Trimmed(heard.message) + "）。";
  }
}

// Parser errors before the validator's: the first parser error explains the rest, which
// follow from it, so only that one is told.
std::vector<FileFault> FaultsOf(const std::vector<Heard>& heard, bool parsed,
                                std::string_view bytes) {
  std::vector<FileFault> faults;
  for (const Heard& h : heard) {
    if (h.level < XML_ERR_ERROR) continue;
    const bool validation = h.domain == XML_FROM_SCHEMASV;
    if (!parsed && validation) continue;
    const int line = h.line == 0 && EncodingFault(h.code) ? FirstUndecodableLine(bytes) : h.line;
    faults.push_back({line, h.element, validation ? ValidationText(h) : ParseText(h)});
    if (!validation) break;
  }
  return faults;
}

struct SchemaHolder {
  SchemaHolder() {
    const std::string_view text = IntermediateFileSchema();
    std::unique_ptr<xmlSchemaParserCtxt, decltype(&xmlSchemaFreeParserCtxt)> parser(
        xmlSchemaNewMemParserCtxt(text.data(), static_cast<int>(text.size())),
        &xmlSchemaFreeParserCtxt);
    schema = parser ? xmlSchemaParse(parser.get()) : nullptr;
    if (schema == nullptr) throw std::logic_error("the built-in schema does not parse");
  }
  ~SchemaHolder() { xmlSchemaFree(schema); }
  xmlSchemaPtr schema = nullptr;
};

const SchemaHolder& Schema() {
  static const SchemaHolder holder;
  return holder;
}

// The encoding the XML declaration names ("" without one).
std::string DeclaredEncoding(std::string_view bytes) {
  static const std::regex declaration(R"(^<\?xml[^>]*?\sencoding\s*=\s*["']([^"']*)["'])");
  const std::string head(bytes.substr(0, 200));
  std::smatch match;
  return std::regex_search(head, match, declaration) ? match[1].str() : std::string();
}

// Quiet while a check runs: libxml2 would otherwise print its own words on standard error.
class Listening {
 public:
  explicit Listening(std::vector<Heard>& heard) { xmlSetStructuredErrorFunc(&heard, Listen); }
  ~Listening() { xmlSetStructuredErrorFunc(nullptr, nullptr); }
  Listening(const Listening&) = delete;
  Listening& operator=(const Listening&) = delete;
};

}  // namespace

FileCheck CheckIntermediateBytes(std::string_view bytes, const std::string& name) {
  if (bytes.empty()) return {FileCheckOutcome::Invalid, {{0, "", "ファイルが空です。"}}};
  const SchemaHolder& schema = Schema();
  std::vector<Heard> heard;
  const Listening listening(heard);
  // No network and no entity expansion: the file is data, not instructions.
  // The importer reads Shift_JIS as Windows does, with its extensions (①, ㈱): so does the
  // check, where libxml2's own Shift_JIS would refuse them.
  const std::string declared = DeclaredEncoding(bytes);
  const bool shiftJis = strcasecmp(declared.c_str(), "Shift_JIS") == 0;
  // No network and no entity expansion: the file is data, not instructions.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), name.c_str(),
                    shiftJis ? "CP932" : nullptr, XML_PARSE_NONET),
      &xmlFreeDoc);
  FileCheck check;
  if (doc) {
    std::unique_ptr<xmlSchemaValidCtxt, decltype(&xmlSchemaFreeValidCtxt)> validator(
        xmlSchemaNewValidCtxt(schema.schema), &xmlSchemaFreeValidCtxt);
    xmlSchemaSetValidStructuredErrors(validator.get(), Listen, &heard);
    xmlSchemaValidateDoc(validator.get(), doc.get());
  }
  check.faults = FaultsOf(heard, doc != nullptr, bytes);
  if (!shiftJis)
    check.faults.insert(check.faults.begin(),
                        {1, "", "文字コードが Shift_JIS ではありません（" +
                                    (declared.empty() ? std::string("宣言なし") : declared) + "）。"});
  if (!doc && check.faults.empty()) check.faults.push_back({0, "", "XML として読めません。"});
  check.outcome = check.faults.empty() ? FileCheckOutcome::Valid : FileCheckOutcome::Invalid;
  return check;
}

FileBytes ReadFileForCheck(const std::filesystem::path& file) {
  auto unreadable = [](const std::string& why) { return FileBytes{false, {}, why}; };
  const int fd = open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return unreadable("読み込めません（" + text::SystemReason(errno) + "）。");
  struct stat status {};
  if (fstat(fd, &status) != 0 || S_ISDIR(status.st_mode)) {
    close(fd);
    return unreadable("ファイルではありません（フォルダです）。");
  }
  FileBytes whole{true, {}, {}};
  char buffer[1 << 16];
  ssize_t got;
  while ((got = read(fd, buffer, sizeof buffer)) > 0) whole.bytes.append(buffer, size_t(got));
  const int readError = got < 0 ? errno : 0;
  close(fd);
  if (readError != 0) return unreadable("読み込めません（" + text::SystemReason(readError) + "）。");
  return whole;
}

FileCheck CheckIntermediateFile(const std::filesystem::path& file) {
  const FileBytes read = ReadFileForCheck(file);
  if (!read.read) return {FileCheckOutcome::Unreadable, {{0, "", read.reason}}};
  return CheckIntermediateBytes(read.bytes, file.string());
}

}  // namespace suirei::exporting
