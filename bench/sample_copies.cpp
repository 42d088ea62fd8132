/*
 * Builds a benchmark installation from sample (a). It loads the sample's JSON description, adds
 * list rows 2 to `sets` whose folders carry four-digit names, and adds `operators` extra
 * operators. It then builds the installation and copies data set 1's folder under each extra
 * number. SampleCopiesBuilt only checks the marker written at the very end, so an interrupted
 * build counts as not built, and the next BuildSampleCopies removes the target and starts over.
 */
#include "sample_copies.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "zaimudb/installation.h"

namespace suirei::bench {
namespace {

namespace fs = std::filesystem;

// Zero-padded to four digits: rec 7 gives "0007" and rec 123 gives "0123".
std::string Folder(int rec) {
  char name[16];
  std::snprintf(name, sizeof name, "%04d", rec);
  return name;
}

fs::path CompleteMarker(const fs::path& target) { return target / "bench-complete"; }

}  // namespace

void BuildSampleCopies(const fs::path& target, int sets, int operators) {
  std::ifstream sample(fs::path(SUIREI_ZAIMUDB_DIR) / "samples" / "a_corporation.json");
  zaimudb::Json office = zaimudb::Json::parse(sample);
  zaimudb::Json rows = zaimudb::Json::array();
  // Starts at 2 because data set 1 is the sample's own, so with `sets` 1 no row is added. Rec 3
  // gets PASNAME "{SYSDIR}/0003" and DATACODE "0003".
  for (int rec = 2; rec <= sets; ++rec)
    rows.push_back({rec, "顧問先" + std::to_string(rec), "翠嶺工業株式会社", 25, "2024-04-01",
                    "2025-03-31", "{SYSDIR}/" + Folder(rec), 0, 0, 1, 1, 8, 0, 0, Folder(rec), 0,
                    0});
  // The column order here must match the value order of each row pushed above.
  office["list_rows"] = {
      {"DATALIST",
       {{"columns", {"REC", "ENTTEXT", "SHOUGOU", "NENDO", "KISHU", "KIMATU", "PASNAME", "NETDRIVE",
                     "KYOYULOCK", "DATATYPE", "CODETYPE", "VER_MAJOR", "VER_MINOR1", "VER_MINOR2",
                     "DATACODE", "GASSAN", "DATA_STATUS"}},
        {"rows", rows}}}};
  // Numbering from 20 matches office_bench, where workstation n runs as operator 19 + n, so
  // `operators` must be at least the number of workstations.
  for (int i = 0; i < operators; ++i)
    office["operators"]["rows"].push_back({20 + i, "担当" + std::to_string(i), "", 9, 1});
  // The installation names its own folders inside: it is built in place, and only a marker
  // written last tells that the copies are complete too.
  fs::remove_all(target);
  zaimudb::BuildInstallation(office, target);
  const zaimudb::InstallationLayout layout(target);
  // Runs after the build because data set 1's folder exists only once BuildInstallation has made
  // it.
  for (int rec = 2; rec <= sets; ++rec)
    fs::copy(layout.DataFolder(1), layout.sysDir / Folder(rec), fs::copy_options::recursive);
  std::ofstream(CompleteMarker(target)) << sets << '\n';
}

bool SampleCopiesBuilt(const fs::path& target) { return fs::exists(CompleteMarker(target)); }

}  // namespace suirei::bench
