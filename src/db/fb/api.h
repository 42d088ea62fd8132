#pragma once
// Inside the Firebird layer only: the entry points of the OO API and a status wrapper that
// turns every failed call into FbError. No header outside src/db/fb/*.cpp includes this one.

#include <firebird/Interface.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "db/fb/fb_error.h"

namespace suirei::db::fb::api {

Firebird::IMaster* Master();
Firebird::IUtil* Util();
// The y-valve provider that routes each connection string to the engine or the network.
Firebird::IProvider* Dispatcher();

// Pass `&status` to every OO API call: a call that fails throws FbError right after it returns.
class Status final : public Firebird::BaseStatusWrapper<Status> {
 public:
  Status();
  ~Status();
  Status(const Status&) = delete;
  Status& operator=(const Status&) = delete;

  static void checkException(Status* status);
};

// The same for calls whose failure is expected and inspected, e.g. a close after a lost
// connection: nothing is thrown, `Failed()` tells.
class QuietStatus final : public Firebird::BaseStatusWrapper<QuietStatus> {
 public:
  QuietStatus();
  ~QuietStatus();
  QuietStatus(const QuietStatus&) = delete;
  QuietStatus& operator=(const QuietStatus&) = delete;

  static void checkException(QuietStatus*) {}
  bool Failed() const { return (getState() & Firebird::IStatus::STATE_ERRORS) != 0; }
};

// Frees a prepared statement on the engine; on a lost connection only the local handle is let
// go. Never throws.
void FreeStatement(Firebird::IStatement* statement) noexcept;

// A parameter block under construction (connection, service attach, service start).
class ParameterBlock {
 public:
  explicit ParameterBlock(unsigned kind);  // Firebird::IXpbBuilder::DPB, SPB_ATTACH, ...
  ~ParameterBlock() { builder_->dispose(); }
  ParameterBlock(const ParameterBlock&) = delete;
  ParameterBlock& operator=(const ParameterBlock&) = delete;

  Firebird::IXpbBuilder* operator->() const { return builder_; }
  std::string Bytes() const;

 private:
  Firebird::IXpbBuilder* builder_;
};

FbError MakeError(const std::intptr_t* statusVector);

// Engine texts are ASCII, but may quote file names (UTF-8 here) or object names in the
// connection character set (CP932); anything else is shown as "\xNN" rather than dropped.
std::string EngineTextToUtf8(std::string_view bytes);

// The SQL dialect of every connection and statement.
inline constexpr unsigned kDialect = 3;

}  // namespace suirei::db::fb::api
