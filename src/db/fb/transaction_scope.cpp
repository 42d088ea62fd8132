/*
 * Starts the transaction only when it was inactive, and ends only what this scope started. Commit
 * and Rollback clear ownership, so the destructor's quiet rollback then does nothing. A scope
 * nested on an already active transaction never ends it.
 */
#include "db/fb/transaction_scope.h"

#include "db/fb/transaction.h"

namespace suirei::db::fb {

TransactionScope::TransactionScope(Transaction& transaction)
    : transaction_(transaction), owned_(!transaction.IsActive()) {
  if (owned_) transaction_.Start();
}

TransactionScope::~TransactionScope() {
  if (owned_) transaction_.RollbackQuietly();
}

void TransactionScope::Commit() {
  if (owned_ && transaction_.IsActive()) transaction_.Commit();
  owned_ = false;
}

void TransactionScope::Rollback() {
  if (owned_ && transaction_.IsActive()) transaction_.Rollback();
  owned_ = false;
}

}  // namespace suirei::db::fb
