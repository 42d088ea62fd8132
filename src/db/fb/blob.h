#pragma once
// Inside the Firebird layer only: whole blobs written and read as byte strings.

#include <firebird/Interface.h>

#include <string>
#include <string_view>

namespace suirei::db::fb::blob {

// Creates a blob holding `bytes` in the transaction and returns its id.
ISC_QUAD Write(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
               std::string_view bytes);

std::string Read(Firebird::IAttachment* attachment, Firebird::ITransaction* transaction,
                 ISC_QUAD id);

}  // namespace suirei::db::fb::blob
