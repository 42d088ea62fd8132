#pragma once
// A connection to one Firebird database, the base of every transaction and statement.
//
// Connection strings: a local path ("/abs/path.fdb") opens the file with the embedded engine
// inside this process, no server involved; "host:/abs/path.fdb" and "host/port:/abs/path.fdb"
// go over TCP to a server. Every connection uses SQL dialect 3 and the parameters "user_name",
// "password" and "lc_ctype" (SJIS_0208 by default), so text travels as CP932-compatible bytes;
// SQL text, parameters and columns are converted from and to UTF-8 at this layer's edge.
//
// File names are the file system's bytes, UTF-8 on this platform, and go to the engine
// unchanged, marked as UTF-8 (isc_dpb_utf8_filename, isc_spb_utf8_filename for services); the
// connection character set plays no part in them. Seen on Firebird 3.0.11:
// - The client library converts each name between UTF-8 and the "system" character set, which
//   it takes from LC_CTYPE at its first conversion and keeps for the process. In the "C" locale
//   every name beyond ASCII fails with 335544972 "Invalid connection string" / 335544565
//   "Cannot transliterate character between character sets", with or without the UTF-8 tag.
//   So this layer switches LC_CTYPE to UTF-8 before its first call into the library, when the
//   process has not chosen a UTF-8 locale itself.
// - A server does the same on its side: it must run with a UTF-8 LC_CTYPE (LANG=C.UTF-8 or any
//   *.UTF-8 locale in its environment), or it refuses such names with the same error.
// - "#" is taken literally ("#20AC" is not read as a code point), so names need no escaping.
// - Names the engine reports back (the attached databases of a service) come as UTF-8.
// A name that is not valid UTF-8 cannot be given to the engine at all; it fails to connect.
//
// The embedded engine keeps its lock files in FIREBIRD_LOCK (default /tmp/firebird; the engine
// creates the folder itself, owned by user firebird, mode 0770 - a user who is neither root nor
// in group firebird cannot open databases embedded). Every process that opens the same file
// must use the same lock folder. A file that a server (or another process) has open is locked
// exclusively in the default ServerMode Super: Connect fails with 335544344 ("lock").
//
// While a StatementReuse is alive on an attachment, statements that end are kept by their SQL
// text and taken again by the next Statement of the same text: a data set's run issues the same
// small reads many times (settings, checks, counts), and preparing them costs more than running
// them. The last StatementReuse to end frees them, as does the end of the connection and DDL
// through ExecuteImmediate. Outside one, statements are freed when they end: a kept statement
// goes on with the metadata it was prepared with, so it would not see what another connection's
// DDL changed meanwhile (a dropped column still read); a reuse therefore lasts one unit of work,
// such as one data set's run.
//
// An Attachment can connect, disconnect and connect again, as the data module's database
// components do; transactions and statements made on it follow it across reconnects. It must
// outlive them. Not copyable, not movable (they refer to it).

#include <string>
#include <string_view>
#include <vector>

namespace Firebird {
class IAttachment;
class IStatement;
}  // namespace Firebird

namespace suirei::db::fb {

class Transaction;

struct ConnectParams {
  std::string user;
  std::string password;  // the embedded engine checks none
  std::string charset = "SJIS_0208";
};

struct CreateOptions {
  int pageSize = 0;  // bytes; 0 takes the engine's default
  std::string defaultCharset = "SJIS_0208";
  // Off: commits do not wait for the disk (no fsync); several times faster, for scratch
  // databases of tests and benchmarks only - a crash may lose committed work.
  bool forcedWrites = true;
};

// True when `database` names a file for the embedded engine rather than a server.
bool IsLocalDatabase(std::string_view database);

class Attachment {
 public:
  Attachment() = default;
  ~Attachment();  // disconnects, rolling back open transactions; errors are dropped
  Attachment(const Attachment&) = delete;
  Attachment& operator=(const Attachment&) = delete;

  // Throws FbError (e.g. 335544344 for a missing file, 335544721 for no server) and
  // std::logic_error when already connected.
  void Connect(const std::string& database, const ConnectParams& params);
  // Creates the database file and stays connected to it.
  void Create(const std::string& database, const ConnectParams& params,
              const CreateOptions& options = {});
  // Rolls back every active transaction of this attachment, then detaches.
  void Disconnect();
  // Deletes the connected database file; the attachment is disconnected afterwards.
  void Drop();
  // For a connection that may be dead (network failure): ends transactions and detaches as
  // far as the engine still answers, then lets go of every handle. Never throws; afterwards
  // IsConnected() is false.
  void ForceClose() noexcept;

  bool IsConnected() const { return handle_ != nullptr; }
  const std::string& Database() const { return database_; }

  // DDL and PSQL (CREATE PROCEDURE ... with its ":VAR" references) sent as they are: no named
  // parameters. `transaction` must be active.
  void ExecuteImmediate(Transaction& transaction, std::string_view sql);

  // For the layer's own classes.
  Firebird::IAttachment* Handle() const;
  // Changes at every Connect/Create, so statements know when to prepare again.
  unsigned Generation() const { return generation_; }
  void Register(Transaction* transaction);
  void Unregister(Transaction* transaction);
  // A kept statement of exactly this text (in the connection's bytes), or nullptr.
  Firebird::IStatement* TakePrepared(std::string_view sql);
  // Takes a statement prepared on this connection, with no open cursor: kept for
  // TakePrepared inside a StatementReuse (the longest kept one freed beyond the limit),
  // freed outside.
  void KeepPrepared(std::string_view sql, Firebird::IStatement* statement) noexcept;
  void BeginStatementReuse() { ++reuseDepth_; }
  void EndStatementReuse() noexcept;

 private:
  struct KeptStatement {
    std::string sql;
    Firebird::IStatement* statement;
  };

  void Open(const std::string& database, const ConnectParams& params, const CreateOptions* create);
  void FreePrepared() noexcept;

  Firebird::IAttachment* handle_ = nullptr;
  std::string database_;
  unsigned generation_ = 0;
  std::vector<Transaction*> transactions_;
  std::vector<KeptStatement> kept_;  // oldest first
  int reuseDepth_ = 0;
};

// Statements are reused on `attachment` for this object's life (see above). Nests.
class StatementReuse {
 public:
  explicit StatementReuse(Attachment& attachment) : attachment_(attachment) {
    attachment_.BeginStatementReuse();
  }
  ~StatementReuse() { attachment_.EndStatementReuse(); }
  StatementReuse(const StatementReuse&) = delete;
  StatementReuse& operator=(const StatementReuse&) = delete;

 private:
  Attachment& attachment_;
};

}  // namespace suirei::db::fb
