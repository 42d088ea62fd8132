#pragma once
// Field splitter of the link data: the platform string list's delimited-text rule.

#include <string>
#include <string_view>
#include <vector>

namespace suirei::text {

class TMojiBunkatu {
 public:
  TMojiBunkatu() = default;

  char Delimiter = ',';

  // Splits `text` by `Delimiter` with '"' as the quote character: a field ends at the delimiter
  // or at any character at or below the space; such characters around fields are dropped, and
  // a quoted field may contain them ("" inside quotes is one quote). A delimiter that is the
  // last character adds one empty field. Text that yields no field gives one empty item.
  void Split(std::string_view text);
  // The item, or an empty text when `index` is outside 0 .. Count() - 1.
  std::string Item(int index) const;
  int Count() const { return static_cast<int>(items_.size()); }
  void Clear() { items_.clear(); }

 private:
  std::vector<std::string> items_;
};

}  // namespace suirei::text
