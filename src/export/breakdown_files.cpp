/*
 * Finds where the two breakdown files go beside an intermediate file and tells our own files from
 * others by a mark near their start. It also turns Money amounts into text: PlainAmount and
 * ReadableAmount both split the magnitude into yen and fraction, then add a sign and, for reading,
 * thousands separators.
 */
#include <fstream>
#include <string_view>

#include "export/breakdown_document.h"
#include "export/breakdown_marks.h"

namespace suirei::exporting {
namespace {

namespace fs = std::filesystem;

std::string Head(const fs::path& file, std::size_t size) {
  std::ifstream in(file, std::ios::binary);
  std::string head(size, '\0');
  in.read(head.data(), static_cast<std::streamsize>(size));
  // A missing or unreadable file reads nothing, so gcount is 0 and the head is empty. A short file
  // gives only its own bytes.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

std::string Grouped(std::string digits) {
  // Example: "1234567" gets a comma at 4 and then at 1, giving "1,234,567".
  for (std::size_t i = digits.size(); i > 3; i -= 3) digits.insert(i - 3, ",");
  return digits;
}

// The yen and the fraction of a non-negative raw amount, the fraction without trailing zeros.
std::pair<std::string, std::string> YenAndFraction(std::uint64_t raw) {
  const std::uint64_t unit = static_cast<std::uint64_t>(Money::kUnitsPerYen);
  // Adding unit puts a leading 1 before the remainder, zero-padded to the unit's width, and substr
  // drops that 1. This holds for a power-of-ten unit: with 100, remainder 5 gives "105", then
  // "05".
  std::string fraction = std::to_string(raw % unit + unit).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  return {std::to_string(raw / unit), fraction};
}

std::uint64_t Magnitude(Money amount) {
  const std::int64_t raw = amount.Raw();
  // Negating in unsigned arithmetic keeps the most negative raw value in range, where negating the
  // signed value would overflow.
  return raw < 0 ? 0 - static_cast<std::uint64_t>(raw) : static_cast<std::uint64_t>(raw);
}

}  // namespace

// A file of ours carries our mark at its head; anything else at the path is someone's.
bool FileHeadHasMark(const fs::path& file, std::string_view mark) {
  return Head(file, 4096).find(mark) != std::string::npos;
}

TBreakdownPaths BreakdownPathsOf(const fs::path& intermediateFile) {
  // stem drops only the last extension, so "a.b.dat" gives "a.b_内訳.html".
  const std::string stem = intermediateFile.stem().string() + "_内訳";
  return {intermediateFile.parent_path() / (stem + ".html"),
          intermediateFile.parent_path() / (stem + ".csv")};
}

bool IsOwnBreakdownPage(const fs::path& path) { return FileHeadHasMark(path, kHtmlMark); }
bool IsOwnBreakdownCsv(const fs::path& path) { return FileHeadHasMark(path, kCsvMark); }

std::string PlainAmount(Money amount) {
  const auto [yen, fraction] = YenAndFraction(Magnitude(amount));
  return (amount.Raw() < 0 ? "-" : "") + yen + (fraction.empty() ? "" : "." + fraction);
}

std::string ReadableAmount(Money amount) {
  const auto [yen, fraction] = YenAndFraction(Magnitude(amount));
  return (amount.Raw() < 0 ? "△" : "") + Grouped(yen) + (fraction.empty() ? "" : "." + fraction);
}

}  // namespace suirei::exporting
