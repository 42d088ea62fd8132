#include "platform/network_file_system.h"

#include <sys/vfs.h>

namespace suirei::platform {

bool OnNetworkFileSystem(const std::string& folder) {
  struct statfs info {};
  if (statfs(folder.c_str(), &info) != 0) return false;
  switch (static_cast<unsigned long>(info.f_type)) {
    case 0x6969UL:      // NFS
    case 0x517BUL:      // SMB
    case 0xFF534D42UL:  // CIFS
    case 0xFE534D42UL:  // SMB2
    case 0x564C:        // NCP
    case 0x73757245UL:  // Coda
    case 0x5346414FUL:  // AFS
      return true;
    default:
      return false;
  }
}

}  // namespace suirei::platform
