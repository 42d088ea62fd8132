#pragma once
// The one error type of the Firebird layer: a failure reported by the client library or the
// engine. The handlers above act on the status code (335544344 I/O error, 335544721 network
// request failed, 335544333 internal consistency check ...), never on the message text.
//
// Misuse of the layer itself (an unknown column name, a statement run outside an active
// transaction) is not a database failure and raises std::logic_error / std::invalid_argument.

#include <stdexcept>
#include <string>
#include <vector>

namespace suirei::db::fb {

class FbError : public std::runtime_error {
 public:
  // `codes`: the error codes of the status vector in order (the first is the status code);
  // `message`: the engine's text, lines separated by "\n", in UTF-8.
  FbError(std::vector<long> codes, int sqlCode, std::string sqlState, const std::string& message);

  // The first error code of the status vector; 0 when the vector held none.
  long StatusCode() const { return codes_.empty() ? 0 : codes_.front(); }
  // Every error code of the status vector, e.g. {335544321, 335544565} for a character that
  // cannot be transliterated.
  const std::vector<long>& Codes() const { return codes_; }
  bool Has(long code) const;
  // The SQL code the client library derives from the vector (isc_sqlcode), e.g. -902.
  int SqlCode() const { return sqlCode_; }
  // The five-character SQLSTATE, e.g. "08001"; empty when there is none.
  const std::string& SqlState() const { return sqlState_; }

 private:
  std::vector<long> codes_;
  int sqlCode_;
  std::string sqlState_;
};

// True when the engine says the file itself is damaged: its consistency checks (bug_check,
// corrupt pages, bad checksums, a file that is no database at all) or a validation that found
// errors. A failure to reach or open a sound file (a wrong path, a file name in the wrong
// character set, no server, no permission, a lock held elsewhere, a wrong password) never is:
// those say nothing about the file's content, and a data set marked damaged for them would be
// refused until someone repaired what was never broken.
bool IsDamageError(const FbError& error);

// Worth a validation of the file: the engine's damage reports, a read that failed on a file
// that opened, and a file cut short. The validation, not this, decides whether the file is
// marked damaged.
bool WorthAValidation(const FbError& error);

// The file is shorter than its pages say: an I/O error "File size is less than expected",
// whether met by a statement or by the validation (which has the file to itself, so nobody is
// still writing it). A file that cannot be opened at all (no such file, no permission, locked)
// is an I/O error too, but never this one.
bool IsFileCutShort(const FbError& error);

// Well-known status codes.
inline constexpr long kIscArithmeticException = 335544321;  // arith_except
inline constexpr long kIscInternalConsistency = 335544333;  // bug_check
inline constexpr long kIscDeadlock = 335544336;             // deadlock: also a nowait update conflict
inline constexpr long kIscIoError = 335544344;              // io_error
inline constexpr long kIscNoMetaUpdate = 335544351;         // no_meta_update
inline constexpr long kIscUpdateConflict = 335544451;       // update_conflict
inline constexpr long kIscObjectInUse = 335544453;          // obj_in_use
inline constexpr long kIscTransliterationFailed = 335544565;  // transliteration_failed
inline constexpr long kIscNetworkError = 335544721;           // network_error
// A server that goes away under an open connection: the next call fails with these, not with
// 335544721 (that one comes from a connection attempt to a server that is not there).
inline constexpr long kIscNetReadError = 335544726;   // net_read_err
inline constexpr long kIscNetWriteError = 335544727;  // net_write_err

}  // namespace suirei::db::fb
