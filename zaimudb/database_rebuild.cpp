/*
 * Runs a database build and, when the engine refuses it with both the no-metadata-update and
 * object-in-use codes, moves the staged file aside and runs the build again, up to three attempts
 * in all. Files moved aside are removed once the build succeeds or gives up. Any other engine
 * error ends the loop at once.
 */
#include "zaimudb/database_rebuild.h"

#include <chrono>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "db/fb/fb_error.h"

namespace suirei::zaimudb {
namespace {

namespace fs = std::filesystem;

constexpr int kAttempts = 3;

bool RefusedAsInUse(const db::fb::FbError& error) {
  return error.Has(db::fb::kIscNoMetaUpdate) && error.Has(db::fb::kIscObjectInUse);
}

}  // namespace

void BuildDatabase(const fs::path& shown, const fs::path& staged,
                   const std::function<void()>& write) {
  std::vector<fs::path> aside;
  const auto dropAside = [&] {
    std::error_code ignored;
    for (const fs::path& file : aside) fs::remove(file, ignored);
  };
  for (int attempt = 1;; ++attempt) {
    try {
      write();
      dropAside();
      return;
    } catch (const db::fb::FbError& error) {
      if (attempt < kAttempts && RefusedAsInUse(error)) {
        std::error_code moved;
        const fs::path failed = staged.string() + ".failed" + std::to_string(attempt);
        fs::rename(staged, failed, moved);
        // A failed rename leaves nothing to remove later, so only moved files are listed.
        if (!moved) aside.push_back(failed);
        // Waits 100 ms after the first refusal and 200 ms after the second.
        std::this_thread::sleep_for(std::chrono::milliseconds(100 * attempt));
        continue;
      }
      dropAside();
      throw std::runtime_error(shown.string() + ": " + error.what());
    }
  }
}

}  // namespace suirei::zaimudb
