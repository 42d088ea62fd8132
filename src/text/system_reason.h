#pragma once
// The system's reason for a failed file or folder operation in the user's language: the C
// library's texts are English ("No space left on device"), and a clerk told "Read-only file
// system" in the middle of a Japanese message learns nothing. Every message that passes on what
// the system said takes it from here.

#include <string>
#include <system_error>

namespace suirei::text {

// "ディスクの空き容量が足りません" for ENOSPC ...; an error number without a text of its own
// gives the system's text with the number ("エラー番号 N").
std::string SystemReason(int errorNumber);
std::string SystemReason(const std::error_code& error);

// The exception's text with the system's reason in Japanese: "FILE: 理由" for one that names its
// file (as the program's own file operations throw them), the reason alone otherwise.
std::string SystemErrorText(const std::system_error& error);

}  // namespace suirei::text
