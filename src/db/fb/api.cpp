#include "db/fb/api.h"

#include <ibase.h>

#include <langinfo.h>

#include <clocale>
#include <cstdio>

#include "text/cp932.h"

namespace suirei::db::fb {

namespace api {

namespace {

// The client library converts every file name between UTF-8 and the "system" character set,
// which it takes from LC_CTYPE at its first conversion and keeps for the life of the process.
// A program that never set its locale runs in "C" (ASCII), and any name beyond ASCII then
// fails with "Cannot transliterate". Names here are the file system's bytes, UTF-8 on this
// platform, so the library must see UTF-8 before it first converts anything.
void UseUtf8ForFileNames() {
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::string_view(codeset) == "UTF-8") return;
  for (const char* name : {"C.UTF-8", "C.utf8", "en_US.UTF-8"})
    if (std::setlocale(LC_CTYPE, name) != nullptr) return;
}

}  // namespace

Firebird::IMaster* Master() {
  static Firebird::IMaster* master = [] {
    UseUtf8ForFileNames();
    return Firebird::fb_get_master_interface();
  }();
  return master;
}

Firebird::IUtil* Util() {
  static Firebird::IUtil* util = Master()->getUtilInterface();
  return util;
}

Firebird::IProvider* Dispatcher() {
  // Kept for the life of the process: the engine shuts itself down at exit.
  static Firebird::IProvider* provider = Master()->getDispatcher();
  return provider;
}

Status::Status() : BaseStatusWrapper(Master()->getStatus()) {}
Status::~Status() { dispose(); }

void Status::checkException(Status* status) {
  if (status->dirty && (status->getState() & Firebird::IStatus::STATE_ERRORS))
    throw MakeError(status->getErrors());
}

QuietStatus::QuietStatus() : BaseStatusWrapper(Master()->getStatus()) {}
QuietStatus::~QuietStatus() { dispose(); }

void FreeStatement(Firebird::IStatement* statement) noexcept {
  QuietStatus status;
  statement->free(&status);
  if (status.Failed()) statement->release();
}

ParameterBlock::ParameterBlock(unsigned kind) {
  Status status;
  builder_ = Util()->getXpbBuilder(&status, kind, nullptr, 0);
}

std::string ParameterBlock::Bytes() const {
  Status status;
  const unsigned char* bytes = builder_->getBuffer(&status);
  return std::string(reinterpret_cast<const char*>(bytes), builder_->getBufferLength(&status));
}

namespace {

// The gds codes of a status vector, skipping the arguments of each.
std::vector<long> ErrorCodes(const std::intptr_t* v) {
  std::vector<long> codes;
  while (*v != isc_arg_end) {
    const std::intptr_t kind = *v++;
    if (kind == isc_arg_gds) codes.push_back(static_cast<long>(*v));
    // isc_arg_cstring carries a length and a pointer; every other kind one value.
    v += kind == isc_arg_cstring ? 2 : 1;
  }
  return codes;
}

std::string InterpretedText(const std::intptr_t* vector) {
  std::string text;
  char line[1024];
  const ISC_STATUS* cursor = vector;
  while (fb_interpret(line, sizeof line, &cursor) > 0) {
    if (!text.empty()) text += '\n';
    text += line;
  }
  return EngineTextToUtf8(text);
}

bool IsUtf8(std::string_view bytes) {
  size_t i = 0;
  while (i < bytes.size()) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    const size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2
                                        : lead >= 0xE0 && lead <= 0xEF ? 3
                                        : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
    if (length == 0 || i + length > bytes.size()) return false;
    for (size_t k = 1; k < length; ++k)
      if ((static_cast<unsigned char>(bytes[i + k]) & 0xC0) != 0x80) return false;
    i += length;
  }
  return true;
}

}  // namespace

FbError MakeError(const std::intptr_t* statusVector) {
  char state[FB_SQLSTATE_SIZE] = {};
  fb_sqlstate(state, statusVector);
  return FbError(ErrorCodes(statusVector), static_cast<int>(isc_sqlcode(statusVector)), state,
                 InterpretedText(statusVector));
}

std::string EngineTextToUtf8(std::string_view bytes) {
  if (IsUtf8(bytes)) return std::string(bytes);
  try {
    return text::Cp932ToUtf8(bytes);
  } catch (const text::ETextConversion&) {
  }
  std::string shown;
  for (unsigned char c : bytes) {
    if (c < 0x80) {
      shown += static_cast<char>(c);
    } else {
      char hex[8];
      std::snprintf(hex, sizeof hex, "\\x%02X", c);
      shown += hex;
    }
  }
  return shown;
}

}  // namespace api
}  // namespace suirei::db::fb
