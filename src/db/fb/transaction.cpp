/*
 * Starts and ends an engine transaction on an attachment's handle, and holds the engine interface
 * pointer only while the transaction is active. BuildTpb turns the option flags into the parameter
 * block that Start hands to the engine. Commit and Rollback throw when nothing is active, while
 * RollbackQuietly never throws and is what the destructor uses. Each Transaction stays registered
 * with its attachment for its whole lifetime.
 */
#include "db/fb/transaction.h"

#include <ibase.h>

#include <stdexcept>

#include "db/fb/api.h"
#include "db/fb/attachment.h"

namespace suirei::db::fb {

std::string BuildTpb(const TransactionOptions& options) {
  // The version byte comes first, then access mode, isolation and wait mode. The defaults give
  // five bytes (version, write, read_committed, rec_version, nowait), and Snapshot() gives four,
  // because rec_version is added only for read committed.
  std::string tpb(1, static_cast<char>(isc_tpb_version3));
  auto add = [&tpb](int item) { tpb += static_cast<char>(item); };
  add(options.readOnly ? isc_tpb_read : isc_tpb_write);
  switch (options.isolation) {
    case TransactionOptions::Isolation::kReadCommitted:
      add(isc_tpb_read_committed);
      add(options.recVersion ? isc_tpb_rec_version : isc_tpb_no_rec_version);
      break;
    case TransactionOptions::Isolation::kSnapshot:
      add(isc_tpb_concurrency);
      break;
    case TransactionOptions::Isolation::kConsistency:
      add(isc_tpb_consistency);
      break;
  }
  add(options.wait ? isc_tpb_wait : isc_tpb_nowait);
  return tpb;
}

Transaction::Transaction(Attachment& attachment, TransactionOptions options)
    : attachment_(attachment), options_(options) {
  attachment_.Register(this);
}

Transaction::~Transaction() {
  // The handle is ended before the attachment is told to forget this transaction.
  RollbackQuietly();
  attachment_.Unregister(this);
}

void Transaction::Start() {
  if (handle_) throw std::logic_error("transaction already active");
  if (!attachment_.IsConnected()) throw std::logic_error("transaction start: not connected");
  const std::string tpb = BuildTpb(options_);
  api::Status status;
  handle_ = attachment_.Handle()->startTransaction(
      &status, static_cast<unsigned>(tpb.size()), reinterpret_cast<const unsigned char*>(tpb.data()));
}

void Transaction::Commit() {
  if (!handle_) throw std::logic_error("commit: transaction not active");
  api::Status status;
  handle_->commit(&status);
  // A successful commit releases the interface itself.
  handle_ = nullptr;
}

void Transaction::Rollback() {
  if (!handle_) throw std::logic_error("rollback: transaction not active");
  api::Status status;
  handle_->rollback(&status);
  handle_ = nullptr;
}

void Transaction::RollbackQuietly() noexcept {
  if (!handle_) return;
  api::QuietStatus status;
  handle_->rollback(&status);
  // When the rollback fails, the interface is released instead. In both cases handle_ is cleared,
  // so IsActive reads false afterwards.
  if (status.Failed()) handle_->release();
  handle_ = nullptr;
}

}  // namespace suirei::db::fb
