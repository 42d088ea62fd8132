/*
 * Moves whole blobs through the engine's segment interface: Write splits the bytes into segments
 * of at most kMaxSegment, Read gathers segments until the engine reports no data, and OpenBlob
 * holds the open blob so that any exit skipping Close cancels it.
 */
#include "db/fb/blob.h"

#include <algorithm>

#include "db/fb/api.h"

namespace suirei::db::fb::blob {
namespace {

// Segment lengths travel as 16-bit numbers.
constexpr size_t kMaxSegment = 0xFFFF;

// Cancels a blob left open by an exception; close() and cancel() release it on success.
class OpenBlob {
 public:
  explicit OpenBlob(Firebird::IBlob* blob) : blob_(blob) {}
  ~OpenBlob() {
    if (!blob_) return;
    api::QuietStatus status;
    // Cancel discards a blob that was never closed; when cancel itself fails, release still drops
    // the interface.
    blob_->cancel(&status);
    if (status.Failed()) blob_->release();
  }
  OpenBlob(const OpenBlob&) = delete;
  OpenBlob& operator=(const OpenBlob&) = delete;

  Firebird::IBlob* operator->() const { return blob_; }
  void Close() {
    api::Status status;
    blob_->close(&status);
    blob_ = nullptr;
  }

 private:
  Firebird::IBlob* blob_;
};

}  // namespace

ISC_QUAD Write(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
               std::string_view bytes) {
  ISC_QUAD id{};
  api::Status status;
  OpenBlob blob(attachment->createBlob(&status, transaction, &id, 0, nullptr));
  // Example: 150000 bytes go out as 65535, 65535 and 18930; an empty string sends no segment and
  // yields an empty blob.
  for (size_t at = 0; at < bytes.size(); at += kMaxSegment) {
    const size_t length = std::min(kMaxSegment, bytes.size() - at);
    blob->putSegment(&status, static_cast<unsigned>(length), bytes.data() + at);
  }
  blob.Close();
  return id;
}

std::string Read(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                 ISC_QUAD id) {
  std::string bytes;
  api::Status status;
  OpenBlob blob(attachment->openBlob(&status, transaction, &id, 0, nullptr));
  char buffer[kMaxSegment];
  for (;;) {
    unsigned length = 0;
    const int result = blob->getSegment(&status, sizeof buffer, buffer, &length);
    if (result == Firebird::IStatus::RESULT_NO_DATA) break;
    // RESULT_SEGMENT: a segment longer than the buffer, the rest follows.
    bytes.append(buffer, length);
  }
  blob.Close();
  return bytes;
}

}  // namespace suirei::db::fb::blob
