/*
 * Parses the --rec list and picks the data list rows it names. The list is split on commas into
 * items, each a number or a "first-last" range, trimmed of spaces and tabs. Any bad item refuses
 * the whole list with one message that quotes the list and says why. SelectBatchEntries walks the
 * rows once in list order, so overlapping ranges still give one entry per row. It then appends one
 * entry for each distinct range that matches no top-level row.
 */
#include "app/cli/batch_selection.h"

#include <algorithm>
#include <charconv>

namespace suirei::app {
namespace {

// The list numbers are the database's INTEGER; nine digits keep every parse inside int.
constexpr std::size_t kMaxDigits = 9;

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

// A list number, or nothing after setting `reason`.
std::optional<int> ParseNumber(std::string_view text, std::string& reason) {
  text = Trimmed(text);
  // Only ASCII digits count, so "+3", "-3" or "0x10" is refused as not a number.
  const bool digits = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
    return c >= '0' && c <= '9';
  });
  if (!digits) {
    reason = "「" + std::string(text) + "」は番号ではありません";
    return std::nullopt;
  }
  // Nine digits stay below 999999999, well inside int, so from_chars cannot overflow and its
  // result is not checked.
  if (text.size() > kMaxDigits) {
    reason = "「" + std::string(text) + "」は大きすぎます";
    return std::nullopt;
  }
  int number = 0;
  std::from_chars(text.data(), text.data() + text.size(), number);
  // "0" and "000" parse to 0 and are refused here.
  if (number < 1) {
    reason = "番号は 1 から始まります";
    return std::nullopt;
  }
  return number;
}

std::optional<TRecRange> ParseItem(std::string_view item, std::string& reason) {
  item = Trimmed(item);
  if (item.empty()) {
    reason = "空の項目があります";
    return std::nullopt;
  }
  // Only the first dash splits: "4-5-6" leaves "5-6" as the end, which is not a number, and "-3"
  // leaves an empty start.
  const std::size_t dash = item.find('-');
  const std::string_view firstText = item.substr(0, dash);
  const std::optional<int> first = ParseNumber(firstText, reason);
  if (!first) return std::nullopt;
  std::optional<int> last = first;
  if (dash != std::string_view::npos) {
    last = ParseNumber(item.substr(dash + 1), reason);
    if (!last) return std::nullopt;
    // "9-4" is refused, while "4-4" is the same as "4".
    if (*last < *first) {
      reason = "範囲「" + std::string(item) + "」の始めが終わりより大きくなっています";
      return std::nullopt;
    }
  }
  return TRecRange{*first, *last, std::string(item)};
}

bool Names(const TRecRange& range, int rec) { return range.first <= rec && rec <= range.last; }

}  // namespace

std::optional<std::vector<TRecRange>> ParseRecList(std::string_view list, std::string& error) {
  std::vector<TRecRange> ranges;
  std::string reason;
  for (std::size_t at = 0;;) {
    const std::size_t comma = list.find(',', at);
    // When no comma is left, comma - at is huge and substr takes the rest. "1,,2" or a trailing
    // comma gives an empty item, which is refused.
    const std::optional<TRecRange> range = ParseItem(list.substr(at, comma - at), reason);
    if (!range) {
      error = "--rec の指定「" + std::string(list) + "」が正しくありません: " + reason +
              "。\r番号と範囲をカンマで区切って指定して下さい（例: 1,4-9）。";
      return std::nullopt;
    }
    ranges.push_back(*range);
    if (comma == std::string_view::npos) break;
    at = comma + 1;
  }
  return ranges;
}

// Looks only for separators; whether the number is valid is judged by ParseRecList.
bool IsSingleRec(std::string_view list) {
  return list.find(',') == std::string_view::npos && list.find('-') == std::string_view::npos;
}

std::vector<TBatchEntry> SelectBatchEntries(const std::vector<db::TDataSentakuRow>& rows,
                                            const std::optional<std::vector<TRecRange>>& ranges) {
  // A number names a row of the list itself; its members have no number of their own.
  const auto named = [](const db::TDataSentakuRow& row, const TRecRange& range) {
    return !row.child && Names(range, row.rec->REC);
  };
  std::vector<TBatchEntry> entries;
  for (const db::TDataSentakuRow& row : rows) {
    const bool chosen = !ranges || std::any_of(ranges->begin(), ranges->end(),
                                               [&](const TRecRange& r) { return named(row, r); });
    // The entries point into `rows`, which must outlive them.
    if (chosen) entries.push_back({&row, {}});
  }
  if (!ranges) return entries;
  for (const TRecRange& range : *ranges) {
    const bool namesARow =
        std::any_of(rows.begin(), rows.end(),
                    [&](const db::TDataSentakuRow& row) { return named(row, range); });
    // A range written twice that names no row is reported only once.
    const bool toldAlready = std::any_of(entries.begin(), entries.end(), [&](const TBatchEntry& e) {
      return e.row == nullptr && e.missing == range.text;
    });
    // Entries for missing ranges come after every row entry, in the order the ranges were written.
    if (!namesARow && !toldAlready) entries.push_back({nullptr, range.text});
  }
  return entries;
}

}  // namespace suirei::app
