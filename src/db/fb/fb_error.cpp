#include "db/fb/fb_error.h"

#include <algorithm>

namespace suirei::db::fb {

FbError::FbError(std::vector<long> codes, int sqlCode, std::string sqlState,
                 const std::string& message)
    : std::runtime_error(message),
      codes_(std::move(codes)),
      sqlCode_(sqlCode),
      sqlState_(std::move(sqlState)) {}

bool FbError::Has(long code) const {
  return std::find(codes_.begin(), codes_.end(), code) != codes_.end();
}

}  // namespace suirei::db::fb
