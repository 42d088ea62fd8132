/*
 * Reads an intermediate file into a flat list of leaves. A file the check does not call valid is
 * refused with EStatementFile, which carries the first fault in its message and the whole check.
 * Otherwise the file is parsed again, and the children of each non-DATA element under the root and
 * of each block under DATA are collected in document order. Text then looks up leaves by element
 * name in that list.
 */
#include "export/statement_file.h"

#include <libxml/parser.h>
#include <libxml/tree.h>

#include <memory>
#include <string>


namespace suirei::exporting {
namespace {

std::string TextOf(const xmlNode& node) {
  // xmlNodeGetContent returns an allocated copy, released here by xmlFree; a null result gives "".
  std::unique_ptr<xmlChar, decltype(xmlFree)> text(xmlNodeGetContent(&node), xmlFree);
  return text ? reinterpret_cast<const char*>(text.get()) : std::string();
}

std::string NameOf(const xmlNode& node) { return reinterpret_cast<const char*>(node.name); }

// The leaves below `block` (an element whose children are all leaves).
void AddLeaves(const xmlNode& block, std::vector<TStatementLeaf>& leaves) {
  // Only element children are kept, so whitespace text between them is skipped.
  for (const xmlNode* leaf = block.children; leaf != nullptr; leaf = leaf->next)
    if (leaf->type == XML_ELEMENT_NODE) leaves.push_back({NameOf(block), NameOf(*leaf), TextOf(*leaf)});
}

}  // namespace

std::string TStatementFile::Text(std::string_view element) const {
  // Returns the first leaf with that name, or "" when there is none, the same as for an empty
  // element.
  for (const TStatementLeaf& leaf : leaves)
    if (leaf.element == element) return leaf.text;
  return {};
}

TStatementFile ReadStatementFile(const std::filesystem::path& file) {
  const FileBytes read = ReadFileForCheck(file);
  if (!read.read)
    throw EStatementFile(file.string() + ": " + read.reason,
                         FileCheck{FileCheckOutcome::Unreadable, {{0, "", read.reason}}});
  return ReadStatementBytes(read.bytes, file);
}

TStatementFile ReadStatementBytes(std::string_view bytes, const std::filesystem::path& file) {
  FileCheck check = CheckIntermediateBytes(bytes, file.string());
  if (check.outcome != FileCheckOutcome::Valid) {
    const FileFault& first = check.faults.front();
    // The message reads "path:line: text", with the line left out when the fault names none.
    throw EStatementFile(file.string() + (first.line > 0 ? ":" + std::to_string(first.line) : "") +
                             ": " + first.text,
                         std::move(check));
  }
  // Valid, so the declaration is Shift_JIS, read as the check read it.
  std::unique_ptr<xmlDoc, decltype(&xmlFreeDoc)> doc(
      xmlReadMemory(bytes.data(), static_cast<int>(bytes.size()), file.c_str(), "CP932",
                    XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
      &xmlFreeDoc);
  if (!doc) throw EStatementFile(file.string() + ": 読み込めません。", std::move(check));
  TStatementFile statement{file, {}};
  // Header blocks and DATA blocks go into one list in file order; CompareStatements relies on that
  // order to pair leaves by position.
  for (const xmlNode* part = xmlDocGetRootElement(doc.get())->children; part; part = part->next) {
    if (part->type != XML_ELEMENT_NODE) continue;
    if (NameOf(*part) != "DATA") {
      AddLeaves(*part, statement.leaves);
      continue;
    }
    for (const xmlNode* block = part->children; block != nullptr; block = block->next)
      if (block->type == XML_ELEMENT_NODE) AddLeaves(*block, statement.leaves);
  }
  return statement;
}

}  // namespace suirei::exporting
