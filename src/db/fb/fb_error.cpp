#include "db/fb/fb_error.h"

#include <ibase.h>

#include <algorithm>
#include <iterator>
#include <string_view>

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

bool WorthAValidation(const FbError& error) {
  return IsDamageError(error) || error.Has(isc_io_read_err) || IsFileCutShort(error);
}

bool IsFileCutShort(const FbError& error) {
  // The engine's only mark of a short read is the text of an isc_random argument.
  return error.Has(isc_io_error) && error.Has(isc_random) &&
         std::string_view(error.what()).find("File size is less than expected") !=
             std::string_view::npos;
}

bool IsDamageError(const FbError& error) {
  static constexpr long kDamageCodes[] = {
      isc_bad_db_format,  // the file is not a valid database
      isc_bug_check,      // internal consistency check
      isc_db_corrupt,
      isc_metadata_corrupt,
      isc_badpagtyp,
      isc_corrupt,
      isc_badpage,        // checksum error on a page
      isc_badrelation,    // "database corrupted" as well
      isc_bad_checksum,
      isc_page_type_err,
      // "Missing crypt plugin, but page appears encrypted": the product's databases are never
      // encrypted, so a page that looks encrypted is an overwritten one.
      isc_decrypt_error,
      335740952,  // the validation's "Summary of validation errors"
  };
  return std::any_of(std::begin(kDamageCodes), std::end(kDamageCodes),
                     [&](long code) { return error.Has(code); });
}

}  // namespace suirei::db::fb
