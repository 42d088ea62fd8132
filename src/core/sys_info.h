#pragma once
// The process-wide run-time record: connection mode and settings, the logged-on operator and the
// selected data folder. Filled by start-up and logon; read by every database user.

#include <string>

namespace suirei {

struct TSysInfo {
  int NetMode = 0;  // 0 standalone, 1 client/server, 2 terminal-server client
  int Edition = 0;
  std::string HostName;  // "127.0.0.1" means this computer
  std::string SysDir;    // folder of the system database on the host
  std::string DataDir;   // folder of the selected company data set
  std::string DataListPath;  // the list's folder (PASNAME) of the row the data selection chose
  std::string DbUser;
  std::string DbPassword;
  bool GoGlobal = false;  // remote-desktop operation
  bool GroupLogon = false;
  int OpCode = 0;
  std::string OpName;
  int JobLevel = 0;
  int GroupId = 10000;
  int DataCheck = 0;
  int ServerDataPlace = 0;
  int AllFacilities = 0;
  bool FatalDbError = false;
};

// The one record of the process.
TSysInfo& SysInfo();

}  // namespace suirei
