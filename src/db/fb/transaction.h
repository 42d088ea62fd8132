#pragma once
// A transaction of one attachment, started and ended as often as needed (like the data
// module's transaction components). Its parameters are a small value type turned into the
// transaction parameter block by one function.
//
// The two parameter sets of the program:
//   ReadCommitted(): "read_committed", "rec_version", "nowait" - ordinary reads and writes
//   Snapshot():      "concurrency", "nowait" - one consistent view for a whole computation
// "nowait" makes a lock conflict fail at once (335544345) instead of waiting for the other
// writer.

#include <string>

namespace Firebird {
class ITransaction;
}

namespace suirei::db::fb {

class Attachment;

struct TransactionOptions {
  enum class Isolation { kReadCommitted, kSnapshot, kConsistency };
  Isolation isolation = Isolation::kReadCommitted;
  bool recVersion = true;  // read committed only: read the last committed version of a row
  bool wait = false;
  bool readOnly = false;

  static TransactionOptions ReadCommitted() { return {}; }
  static TransactionOptions Snapshot() { return {Isolation::kSnapshot, false, false, false}; }
};

// The transaction parameter block for `options`.
std::string BuildTpb(const TransactionOptions& options);

class Transaction {
 public:
  explicit Transaction(Attachment& attachment,
                       TransactionOptions options = TransactionOptions::ReadCommitted());
  ~Transaction();  // rolls back when still active; errors are dropped
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;

  // std::logic_error when already active or the attachment is not connected; FbError from
  // the engine.
  void Start();
  void Commit();
  void Rollback();
  // Ends the transaction whatever happens: rolls back if the engine still answers, otherwise
  // lets go of the handle. For destructors and lost connections.
  void RollbackQuietly() noexcept;

  bool IsActive() const { return handle_ != nullptr; }
  Attachment& GetAttachment() const { return attachment_; }
  const TransactionOptions& Options() const { return options_; }

  // For the layer's own classes; nullptr when not active.
  Firebird::ITransaction* Handle() const { return handle_; }

 private:
  Attachment& attachment_;
  TransactionOptions options_;
  Firebird::ITransaction* handle_ = nullptr;
};

}  // namespace suirei::db::fb
