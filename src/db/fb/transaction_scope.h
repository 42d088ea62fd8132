#pragma once
// The transaction rule of every database operation: remember whether the transaction was
// already active, start it if not, and commit or roll back only what this operation started.
// An operation nested in a caller's transaction thus never ends the caller's work.
//
//   TransactionScope scope(transaction);  // starts it when inactive
//   ... statements ...
//   scope.Commit();                       // commits only if the scope started it
//   // leaving the scope by an exception rolls back what it started
//
// Pure reads that want to commit even after an error call Commit() in their handler.

namespace suirei::db::fb {

class Transaction;

class TransactionScope {
 public:
  explicit TransactionScope(Transaction& transaction);
  // Rolls back (quietly) when the scope started the transaction and did not end it.
  ~TransactionScope();
  TransactionScope(const TransactionScope&) = delete;
  TransactionScope& operator=(const TransactionScope&) = delete;

  // Each ends the transaction only if this scope started it and it is still active.
  void Commit();
  void Rollback();

  // True while the scope has started the transaction and not yet ended it.
  bool OwnsTransaction() const { return owned_; }

 private:
  Transaction& transaction_;
  bool owned_;
};

}  // namespace suirei::db::fb
