/*
 * Talks to a service manager through one attachment kept in handle_ and shared by every request.
 * Handle() attaches on first use and again after Drop(). When the engine calls of a public request
 * throw, they drop that attachment, so the next request starts on a new one. AttachedDatabases()
 * queries one info item and parses the raw reply, retrying with more room while the engine marks
 * it truncated. ValidateFull() starts the repair action, and ReadLines() then polls its output
 * line by line.
 */
#include "db/fb/service.h"

#include <ibase.h>

#include <stdexcept>

#include "db/fb/api.h"

namespace suirei::db::fb {
namespace {

// Little-endian, as lengths in service replies are: bytes 0x34 0x12 read as 0x1234.
unsigned Read16(const unsigned char* p) { return p[0] | (p[1] << 8); }

constexpr size_t kReplySize = 16 * 1024;

}  // namespace

// The reply is one item tag, then tagged entries up to the end flag. The counts take four bytes
// each and are skipped. A database name is a 16-bit length and then its bytes, and names are kept
// in reply order. need() guards every read, so a length pointing past the buffer throws
// runtime_error. Only the engine's own truncation tag gives length_error, the signal to retry
// larger.
std::vector<std::string> ParseAttachedDatabases(const unsigned char* reply, size_t length) {
  const unsigned char* p = reply;
  const unsigned char* end = reply + length;
  auto need = [&](size_t n) {
    if (static_cast<size_t>(end - p) < n)
      throw std::runtime_error("service reply on attached databases cut short");
  };
  need(1);
  if (*p++ != isc_info_svc_svr_db_info)
    throw std::runtime_error("unexpected service reply on attached databases");
  std::vector<std::string> names;
  for (;;) {
    need(1);
    const unsigned char tag = *p++;
    if (tag == isc_info_flag_end) return names;
    if (tag == isc_info_truncated) throw std::length_error("service reply truncated");
    if (tag == isc_spb_num_att || tag == isc_spb_num_db) {
      need(4);
      p += 4;
    } else if (tag == isc_spb_dbname) {
      need(2);
      const unsigned size = Read16(p);
      p += 2;
      need(size);
      names.emplace_back(reinterpret_cast<const char*>(p), size);
      p += size;
    } else {
      throw std::runtime_error("unexpected item " + std::to_string(tag) +
                               " in the service reply on attached databases");
    }
  }
}

// Attaching here makes a missing server or a refused user fail at construction instead of at the
// first request.
Service::Service(const std::string& host, const ConnectParams& params)
    : host_(host), params_(params) {
  Handle();
}

Service::~Service() { Drop(); }

Firebird::IService* Service::Handle() {
  if (handle_) return handle_;
  api::Status status;
  api::ParameterBlock spb(Firebird::IXpbBuilder::SPB_ATTACH);
  // Database names in the requests and in the replies are the file system's (see attachment.h).
  spb->insertTag(&status, isc_spb_utf8_filename);
  if (host_.empty()) {
    // The embedded engine checks no password but answers the database list only to SYSDBA;
    // whoever can open the files in this process holds that power anyway.
    spb->insertString(&status, isc_spb_user_name, "SYSDBA");
    // As for databases: the embedded engine, never a quiet detour through a local server.
    spb->insertString(&status, isc_spb_config, "Providers=Engine12");
  } else {
    spb->insertString(&status, isc_spb_user_name, params_.user.c_str());
    spb->insertString(&status, isc_spb_password, params_.password.c_str());
  }
  const std::string bytes = spb.Bytes();
  // For a remote host the host string goes before the service name: "db1/3051" gives
  // "db1/3051:service_mgr".
  const std::string name = host_.empty() ? "service_mgr" : host_ + ":service_mgr";
  handle_ = api::Dispatcher()->attachServiceManager(
      &status, name.c_str(), static_cast<unsigned>(bytes.size()),
      reinterpret_cast<const unsigned char*>(bytes.data()));
  return handle_;
}

// A failed detach leaves the interface object unreleased, so it is released directly. handle_ is
// cleared either way, and Handle() attaches anew.
void Service::Drop() noexcept {
  if (!handle_) return;
  api::QuietStatus status;
  handle_->detach(&status);
  if (status.Failed()) handle_->release();
  handle_ = nullptr;
}

std::vector<std::string> Service::AttachedDatabases() {
  const unsigned char item = isc_info_svc_svr_db_info;
  // A server with very many databases needs more room than the first try gives.
  for (size_t size = kReplySize;; size *= 16) {
    // Buffers of 16 KiB, 256 KiB and 4 MiB are tried in turn, and truncation at 4 MiB rethrows.
    // Only a failing query drops the attachment; a reply that fails to parse does not.
    std::vector<unsigned char> reply(size);
    api::Status status;
    try {
      Handle()->query(&status, 0, nullptr, 1, &item, static_cast<unsigned>(reply.size()),
                      reply.data());
    } catch (...) {
      Drop();
      throw;
    }
    try {
      return ParseAttachedDatabases(reply.data(), reply.size());
    } catch (const std::length_error&) {
      if (size >= kReplySize * 256) throw;
    }
  }
}

// The three repair options together give full validation with checksums ignored. start and the
// reading of the output share one guard, so a failure in either drops the attachment.
std::vector<std::string> Service::ValidateFull(const std::string& database) {
  api::Status status;
  api::ParameterBlock spb(Firebird::IXpbBuilder::SPB_START);
  spb->insertTag(&status, isc_action_svc_repair);
  spb->insertString(&status, isc_spb_dbname, database.c_str());
  spb->insertInt(&status, isc_spb_options,
                         isc_spb_rpr_validate_db | isc_spb_rpr_full | isc_spb_rpr_ignore_checksum);
  const std::string start = spb.Bytes();
  try {
    Handle()->start(&status, static_cast<unsigned>(start.size()),
                    reinterpret_cast<const unsigned char*>(start.data()));
    return ReadLines();
  } catch (...) {
    Drop();
    throw;
  }
}

// Uses handle_ directly, so it only works after a successful start. Each reply carries one line as
// tag, 16-bit length and text. An empty line with data_not_ready means the service is still
// working; any other empty line ends the output.
std::vector<std::string> Service::ReadLines() {
  api::Status status;
  std::vector<std::string> lines;
  const unsigned char item = isc_info_svc_line;
  std::vector<unsigned char> reply(kReplySize);
  for (;;) {
    handle_->query(&status, 0, nullptr, 1, &item, static_cast<unsigned>(reply.size()),
                   reply.data());
    const unsigned char* p = reply.data();
    if (*p++ != isc_info_svc_line) throw std::runtime_error("unexpected service reply");
    const unsigned length = Read16(p);
    p += 2;
    if (length == 0) {
      // No line: either not ready yet (ask again) or the end of the output.
      if (*p == isc_info_data_not_ready) continue;
      return lines;
    }
    lines.push_back(api::EngineTextToUtf8(
        std::string_view(reinterpret_cast<const char*>(p), length)));
  }
}

}  // namespace suirei::db::fb
