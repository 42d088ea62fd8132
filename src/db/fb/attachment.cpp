#include "db/fb/attachment.h"

#include <ibase.h>

#include <algorithm>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "db/fb/api.h"
#include "db/fb/cancellation.h"
#include "db/fb/engine_lock_folder.h"
#include "db/fb/transaction.h"
#include "text/cp932.h"

namespace suirei::db::fb {

bool IsLocalDatabase(std::string_view database) {
  return database.starts_with('/') || database.find(':') == std::string_view::npos;
}

namespace {

// The engine refused a file of the lock folder, or the folder itself, as happens while another
// process is still setting them up.
bool MetTheLockFolderBeingMade(const FbError& error) {
  const std::string text = error.what();
  return text.find("lock files directory") != std::string::npos ||
         text.find(EngineLockFolder().string() + "/") != std::string::npos;
}

// More than the distinct statements one data set's opening, computation and release run.
constexpr std::size_t kKeptStatementLimit = 64;

std::string BuildDpb(const std::string& database, const ConnectParams& params,
                     const CreateOptions* create) {
  api::Status status;
  api::ParameterBlock dpb(Firebird::IXpbBuilder::DPB);
  dpb->insertInt(&status, isc_dpb_sql_dialect, api::kDialect);
  // The name is the file system's, not text in the connection character set.
  dpb->insertTag(&status, isc_dpb_utf8_filename);
  dpb->insertString(&status, isc_dpb_user_name, params.user.c_str());
  dpb->insertString(&status, isc_dpb_password, params.password.c_str());
  dpb->insertString(&status, isc_dpb_lc_ctype, params.charset.c_str());
  // Without this a local file that the engine cannot open (locked by a server, no access to
  // the lock folder) is quietly retried over TCP through a local server ("Loopback").
  if (IsLocalDatabase(database)) dpb->insertString(&status, isc_dpb_config, "Providers=Engine12");
  if (create) {
    if (create->pageSize > 0) dpb->insertInt(&status, isc_dpb_page_size, create->pageSize);
    dpb->insertString(&status, isc_dpb_set_db_charset, create->defaultCharset.c_str());
    dpb->insertInt(&status, isc_dpb_force_write, create->forcedWrites ? 1 : 0);
  }
  return dpb.Bytes();
}

}  // namespace

Attachment::~Attachment() {
  try {
    if (IsConnected()) Disconnect();
  } catch (...) {
    ForceClose();
  }
}

void Attachment::Connect(const std::string& database, const ConnectParams& params) {
  Open(database, params, nullptr);
}

void Attachment::Create(const std::string& database, const ConnectParams& params,
                        const CreateOptions& options) {
  Open(database, params, &options);
}

void Attachment::Open(const std::string& database, const ConnectParams& params,
                      const CreateOptions* create) {
  if (IsConnected()) throw std::logic_error("already connected to " + database_);
  const std::string dpb = BuildDpb(database, params, create);
  const auto* bytes = reinterpret_cast<const unsigned char*>(dpb.data());
  const auto length = static_cast<unsigned>(dpb.size());
  // Two users who start at the same instant on a machine whose lock folder is new meet the
  // engine making its shared files step by step (created, then given to the group): the later
  // one is refused those files for a moment. That passes; anything else fails at once.
  for (int attempt = 0;; ++attempt) {
    try {
      api::Status status;
      handle_ = create
                    ? api::Dispatcher()->createDatabase(&status, database.c_str(), length, bytes)
                    : api::Dispatcher()->attachDatabase(&status, database.c_str(), length, bytes);
      break;
    } catch (const FbError& error) {
      if (attempt >= 40 || !MetTheLockFolderBeingMade(error)) throw;
      std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
  }
  detail::Track(handle_);
  database_ = database;
  ++generation_;
}

void Attachment::Disconnect() {
  if (!IsConnected()) return;
  FreePrepared();
  for (Transaction* transaction : transactions_)
    if (transaction->IsActive()) transaction->Rollback();
  detail::Untrack(handle_);
  api::Status status;
  try {
    handle_->detach(&status);
  } catch (...) {
    detail::Track(handle_);
    throw;
  }
  // A successful detach releases the interface itself.
  handle_ = nullptr;
}

void Attachment::Drop() {
  if (!IsConnected()) throw std::logic_error("drop database: not connected");
  FreePrepared();
  for (Transaction* transaction : transactions_)
    if (transaction->IsActive()) transaction->Rollback();
  detail::Untrack(handle_);
  api::Status status;
  try {
    handle_->dropDatabase(&status);
  } catch (...) {
    detail::Track(handle_);
    throw;
  }
  handle_ = nullptr;
}

void Attachment::ForceClose() noexcept {
  FreePrepared();
  for (Transaction* transaction : transactions_) transaction->RollbackQuietly();
  if (!handle_) return;
  detail::Untrack(handle_);
  api::QuietStatus status;
  handle_->detach(&status);
  if (status.Failed()) handle_->release();
  handle_ = nullptr;
}

void Attachment::ExecuteImmediate(Transaction& transaction, std::string_view sql) {
  if (!IsConnected()) throw std::logic_error("execute: not connected");
  if (!transaction.IsActive()) throw std::logic_error("execute: transaction not active");
  const std::string text = suirei::text::Utf8ToCp932(sql);
  // Kept statements would not see what DDL changes.
  FreePrepared();
  api::Status status;
  handle_->execute(&status, transaction.Handle(), static_cast<unsigned>(text.size()),
                   text.c_str(), api::kDialect, nullptr, nullptr, nullptr, nullptr);
}

Firebird::IAttachment* Attachment::Handle() const {
  if (!handle_) throw std::logic_error("not connected");
  return handle_;
}

Firebird::IStatement* Attachment::TakePrepared(std::string_view sql) {
  const auto kept = std::find_if(kept_.rbegin(), kept_.rend(),
                                 [&](const KeptStatement& k) { return k.sql == sql; });
  if (kept == kept_.rend()) return nullptr;
  Firebird::IStatement* statement = kept->statement;
  kept_.erase(std::next(kept).base());
  return statement;
}

void Attachment::KeepPrepared(std::string_view sql, Firebird::IStatement* statement) noexcept {
  if (reuseDepth_ == 0) {
    api::FreeStatement(statement);
    return;
  }
  try {
    kept_.push_back({std::string(sql), statement});
  } catch (...) {
    api::FreeStatement(statement);
    return;
  }
  if (kept_.size() <= kKeptStatementLimit) return;
  api::FreeStatement(kept_.front().statement);
  kept_.erase(kept_.begin());
}

void Attachment::EndStatementReuse() noexcept {
  if (--reuseDepth_ == 0) FreePrepared();
}

void Attachment::FreePrepared() noexcept {
  for (const KeptStatement& kept : kept_) api::FreeStatement(kept.statement);
  kept_.clear();
}

void Attachment::Register(Transaction* transaction) { transactions_.push_back(transaction); }

void Attachment::Unregister(Transaction* transaction) {
  std::erase(transactions_, transaction);
}

}  // namespace suirei::db::fb
