#pragma once
// Stopping what the engine is doing, from another thread: an interrupted program must not wait
// for a long statement to end before it can release what it holds. Every connected Attachment
// of the process is known here, so that a watcher thread can cancel the statement that runs on
// any of them (it then fails with FbError 335544794, "operation was cancelled", and the work
// unwinds as after any database error). Before its cleanup the program holds cancellations:
// later requests are ignored (and any the engine still keeps is dropped), so the release of
// the data set and the removal of the logon entry are never cancelled themselves.

namespace Firebird {
class IAttachment;
}

namespace suirei::db::fb {

// Any thread: cancels the running statement of every connected attachment, unless held. The
// engine forgets a request that finds no statement running: call again while it matters.
void CancelRunningOperations() noexcept;
// The thread that owns the attachments, before its cleanup: see above. Not undone.
void HoldCancellations() noexcept;

namespace detail {
// For Attachment only: a handle is tracked from its connection until just before its detach.
void Track(Firebird::IAttachment* handle);
void Untrack(Firebird::IAttachment* handle) noexcept;
}  // namespace detail

}  // namespace suirei::db::fb
