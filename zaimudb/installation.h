#pragma once
// `zaimudb build`: lays out a complete installation of the accounting product below a target
// folder, as the program meets it in the field (see zaimudb/README.md, "Installation layout").
//
// The whole description is read and checked first; the installation is then built in a staging
// folder beside the target, with the target's paths written into its files, and renamed into
// place only when everything succeeded. A failure removes the staging folder, so nothing
// half-built is left behind.

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "zaimudb/json_place.h"

namespace suirei::zaimudb {

// The folders and files of an installation at `target`.
struct InstallationLayout {
  explicit InstallationLayout(const std::filesystem::path& target);
  // The installation at the places the programs look without any variable: the product's
  // folder below the machine's application data (/var/lib/orvane/ledorazaimu) and the registry
  // store (/etc/suirei/registry.ini), as the folder variables would relocate them. It has no
  // documents, user data, lock or temporary folder (each user's defaults serve) and no env.sh.
  static InstallationLayout AtSystemPlaces();
  bool IsAtSystemPlaces() const { return envFile.empty(); }

  std::filesystem::path target, commonAppData, dataDir, iniDir, logDir, tempDir, sysDir,
      connectionIni, registry, documents, appData, lockDir, workTemp, envFile;
  // Sets the product's folders below the machine's application data folder.
  void LayOutProductBelow(const std::filesystem::path& machineData);
  // Folder of the data set `rec`, and of its member `rowno`.
  std::filesystem::path DataFolder(int rec, int rowno = 0) const;
  // The environment variables that point the program at this installation, in env.sh order.
  std::vector<std::pair<std::string, std::filesystem::path>> Environment() const;
};

// The registry key of the accounting product that the program's version check reads.
inline constexpr const char* kProductRegistryKey =
    "HKEY_LOCAL_MACHINE\\SOFTWARE\\ORVANE\\LEDORAZAIMU08";

struct BuildSummary {
  int dataSets = 0;  // members included
  // Whether the system database declares FILEOPERATION and DIRECTORYTEST: only where the UDR
  // module that answers them is installed (scripts/install-udr).
  bool fileProcedures = false;
};

// Told before each data set's databases are written: how many are done, of how many in all
// (members included).
using BuildProgress = std::function<void(int done, int total)>;

// Throws DescriptionError for a description that is refused and std::runtime_error (or an error
// of the database layer) when the build itself fails.
BuildSummary BuildInstallation(const Json& description, const InstallationLayout& at,
                               const BuildProgress& progress = {});
BuildSummary BuildInstallation(const Json& description, const std::filesystem::path& target,
                               const BuildProgress& progress = {});

}  // namespace suirei::zaimudb
