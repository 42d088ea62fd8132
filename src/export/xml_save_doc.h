#pragma once
// The writer of the intermediate file: an element tree built by a few calls and saved as
// Shift_JIS (CP932) XML.
//
// The file format carries every text escaped twice: `EscapeText` turns & < > " ' into their
// entity references, and the serializer then writes each '&' as "&#38;" and each '<' as
// "&#60;". A parser reading the file therefore returns "&amp;" where the company name had "&".
// The tax-form application that imports the file expects exactly that.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace suirei::exporting {

class TXmlSaveDoc {
 public:
  // An element of the tree. Handed out by the writer; valid while the writer lives.
  struct Node;

  // Version and encoding of the declaration ("1.0", "Shift_JIS"); the standalone declaration
  // is written only when `standalone` is not empty.
  TXmlSaveDoc(std::string_view version, std::string_view encoding, std::string_view standalone);
  ~TXmlSaveDoc();
  TXmlSaveDoc(const TXmlSaveDoc&) = delete;
  TXmlSaveDoc& operator=(const TXmlSaveDoc&) = delete;

  // Replaces, in this order, & < > " ' by their entity references.
  static std::string EscapeText(std::string_view text);

  // Creates the document element. An empty namespace URI means no namespace. Throws
  // std::invalid_argument for a name that is not a valid XML name, or a second root.
  Node* CreateRoot(std::string_view name, std::string_view namespaceUri);
  // Appends a child element to `parent`, or to the document element when `parent` is null.
  // The attribute is set only when its name is not empty.
  Node* AddNode(Node* parent, std::string_view name, std::string_view attrName = {},
                std::string_view attrValue = {});
  // Appends a child element holding `text` (an empty text gives an empty element).
  void AddTextNode(Node* parent, std::string_view name, std::string_view text,
                   std::string_view attrName = {}, std::string_view attrValue = {});

  // The whole document as the bytes of the file.
  std::string ToBytes() const;
  // Writes the file through a temporary file renamed into place: the file appears complete or
  // not at all, and an earlier file of the same name survives a failed save. Throws
  // std::runtime_error naming the path when it cannot be written.
  void SaveToFile(const std::filesystem::path& path) const;

 private:
  std::string declaration_;
  std::unique_ptr<Node> root_;
};

}  // namespace suirei::exporting
