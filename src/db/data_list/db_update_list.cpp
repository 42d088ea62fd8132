#include "db/data_list/db_update_list.h"

#include <charconv>
#include <cstdio>

namespace suirei::db {
namespace {

// The versions the product's user-database steps produce, oldest first. The product shows a
// title and a description while it runs a step; this program never runs one, so the texts
// below are short ones of its own, and every step is marked for a backup, the safe choice.
constexpr TDbVersion kUserSteps[] = {
    {0, 1, 1}, {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 1, 5}, {0, 2, 0}, {0, 2, 1},
    {0, 2, 2}, {0, 3, 0}, {0, 3, 1}, {0, 3, 2}, {0, 3, 3}, {0, 3, 4}, {0, 4, 0},
    {0, 4, 1}, {1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 5}, {2, 0, 0},
    {2, 0, 4}, {3, 0, 0}, {3, 0, 1}, {3, 0, 3}, {3, 0, 4}, {3, 0, 6}, {3, 0, 7},
    {4, 0, 0}, {4, 0, 2}, {5, 0, 0}, {5, 0, 2}, {5, 0, 5}, {6, 0, 0}, {6, 1, 0},
    {6, 1, 3}, {7, 0, 0}, {7, 0, 2}, {7, 0, 3}, {7, 0, 4}, {8, 0, 0},
};

TDbUpdateListRec StepRecord(const TDbVersion& v) {
  char version[40];
  std::snprintf(version, sizeof version, "%d.%d.%d", v.MAJOR, v.MINOR1, v.MINOR2);
  TDbUpdateListRec step;
  step.MAJOR = v.MAJOR;
  step.MINOR1 = v.MINOR1;
  step.MINOR2 = v.MINOR2;
  step.Backup = 1;
  step.Title = std::string("データバージョン ") + version + " への更新";
  step.Description = std::string("会計データをバージョン ") + version + " の形式に更新します。";
  return step;
}

const std::vector<TDbUpdateListRec> kNoSteps;

// The whole part must be an integer; anything else, overflow included, counts 0.
int PartValue(std::string_view part) {
  int value = 0;
  const char* end = part.data() + part.size();
  auto [stop, error] = std::from_chars(part.data(), end, value);
  return error == std::errc() && stop == end ? value : 0;
}

}  // namespace

const std::vector<TDbUpdateListRec>& UserDatabaseUpdateSteps() {
  static const std::vector<TDbUpdateListRec> kSteps = [] {
    std::vector<TDbUpdateListRec> steps;
    for (const auto& version : kUserSteps) steps.push_back(StepRecord(version));
    return steps;
  }();
  return kSteps;
}

TDbVersion ParseDbVersion(std::string_view text) {
  std::vector<std::string_view> parts;
  for (std::size_t start = 0;;) {
    const std::size_t dot = text.find('.', start);
    parts.push_back(text.substr(start, dot == std::string_view::npos ? dot : dot - start));
    if (dot == std::string_view::npos) break;
    start = dot + 1;
  }
  if (parts.size() != 3) return {};
  return {PartValue(parts[0]), PartValue(parts[1]), PartValue(parts[2])};
}

const std::vector<TDbUpdateListRec>& TDbUpdateList::Steps() const {
  return kind_ == kDbUpdateUserDatabase ? UserDatabaseUpdateSteps() : kNoSteps;
}

void TDbUpdateList::Prepare(int kind, std::string_view versionText) {
  kind_ = kind;
  current_ = ParseDbVersion(versionText);
  first_ = last_ = -1;
  update_ = false;
  const auto& steps = Steps();
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (TDbVersion{steps[i].MAJOR, steps[i].MINOR1, steps[i].MINOR2} > current_) {
      first_ = static_cast<int>(i);
      last_ = static_cast<int>(steps.size()) - 1;
      update_ = true;
      return;
    }
  }
}

bool IsUpdateLockedAndPending(int updateLock, std::string_view versionText) {
  if (updateLock != 1) return false;
  TDbUpdateList list;
  list.Prepare(kDbUpdateUserDatabase, versionText);
  return list.IsUpdate();
}

}  // namespace suirei::db
