#pragma once
// Whose statement an intermediate file on disk holds: the company name in its BASIC element.
// The wizard asks before it replaces a file written for another company, since its file page
// proposes the file written last, whichever company that was for.

#include <filesystem>
#include <optional>
#include <string>

namespace suirei::exporting {

// The company name of the statement in `file` (UTF-8, references resolved) when that is not
// `company`; nothing when the file holds `company`'s statement, holds no company name, or cannot
// be read. The names are compared as the file writes them, byte for byte.
std::optional<std::string> OtherCompanyOf(const std::filesystem::path& file,
                                          const std::string& company);

}  // namespace suirei::exporting
