#pragma once
// The accounting product's connection settings file (sections APPLICATION, LOCAL, SERVER):
// the default file written at first start, the section of a connection mode read into the
// run-time record, and the last chosen mode. The dialog that edits the server settings builds
// on this class.

#include <filesystem>

#include "core/sys_info.h"

namespace suirei::db {

class ConnectionIni {
 public:
  explicit ConnectionIni(std::filesystem::path path) : path_(std::move(path)) {}

  const std::filesystem::path& Path() const { return path_; }

  // initial: writes the default file (erasing the product's DATABASE and MAINFORM sections);
  // otherwise writes the section of the current connection mode from `sys`. Answers true;
  // throws text::EIniFileError when the file cannot be read or written.
  bool WriteConnectionIni(bool initial, TSysInfo& sys) const;
  // APPLICATION CONNECT = mode, for modes below 3.
  void SaveConnectMode(int mode) const;
  // APPLICATION CONNECT as an integer; 0 when missing or not a number.
  int LoadConnectMode() const;
  // Reads section LOCAL (mode 0) or SERVER (mode 1) into `sys`; answers 1.
  int LoadConnectionIni(int mode, TSysInfo& sys) const;

 private:
  std::filesystem::path path_;
};

}  // namespace suirei::db
