#include "text/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <iterator>
#include <optional>
#include <system_error>

#include "text/cp932.h"
#include "text/replace_file.h"
#include "text/sjis.h"
#include "text/system_reason.h"

namespace suirei::text {
namespace {

// One line of the file. A line is a key only when it holds "=" with a name before it; every
// other line (comments, blank lines, stray text) is kept as it was.
struct Line {
  std::string text;   // as read, or rebuilt when the value was changed
  std::string key;    // trimmed; empty when the line is not a key
  std::string value;  // trimmed
  bool IsKey() const { return !key.empty(); }
};

struct Section {
  std::string name;
  std::string header;  // the "[name]" line as read, so a rewrite does not touch it
  std::vector<Line> lines;
};

std::string_view Trim(std::string_view text) {
  auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

char AsciiUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// The platform's ini functions fold ASCII letters only; Japanese names compare as they are.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

bool IsComment(std::string_view trimmed) { return trimmed.starts_with(';'); }

Line ParseLine(std::string text) {
  Line line;
  std::string_view trimmed = Trim(text);
  auto equals = trimmed.find('=');
  if (!IsComment(trimmed) && equals != std::string_view::npos) {
    line.key = Trim(trimmed.substr(0, equals));
    line.value = Trim(trimmed.substr(equals + 1));
  }
  line.text = std::move(text);
  return line;
}

std::string SystemError(int error) { return SystemReason(error); }

std::string CannotRead(const std::filesystem::path& path, const std::string& reason) {
  return path.string() + " を読み込めません: " + reason;
}

std::string CannotWrite(const std::filesystem::path& path, const std::string& reason) {
  return path.string() + " に書き込めません: " + reason;
}

// The whole file, or nothing when it does not exist.
std::optional<std::string> ReadBytes(const std::filesystem::path& path, LinkPolicy links) {
  const int noFollow = links == LinkPolicy::Refuse ? O_NOFOLLOW : 0;
  int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | noFollow);
  if (fd < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return std::nullopt;
    throw EIniFileError(CannotRead(path, SystemError(errno)));
  }
  std::string bytes;
  char buffer[8192];
  for (;;) {
    ssize_t got = ::read(fd, buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      int error = errno;
      ::close(fd);
      throw EIniFileError(CannotRead(path, SystemError(error)));
    }
    if (got == 0) break;
    bytes.append(buffer, static_cast<std::size_t>(got));
  }
  ::close(fd);
  return bytes;
}

// Splits at LF (never part of a CP932 character) and converts line by line, so that a bad
// byte is reported with its line number.
std::vector<std::string> DecodeLines(const std::filesystem::path& path, std::string_view bytes) {
  std::vector<std::string> lines;
  std::size_t number = 0;
  while (!bytes.empty()) {
    ++number;
    auto end = bytes.find('\n');
    std::string_view raw = bytes.substr(0, end);
    bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
    if (raw.ends_with('\r')) raw.remove_suffix(1);
    try {
      lines.push_back(Cp932ToUtf8(raw));
    } catch (const ETextConversion& e) {
      throw EIniFileError(CannotRead(path, std::to_string(number) + " 行目に Shift_JIS (CP932) " +
                                               "ではないバイト列 " + e.Offending() + " があります"));
    }
  }
  return lines;
}

// A name or value that the file cannot hold as written would change the file's structure or
// its text on the next read; refuse it instead of writing something else.
void CheckWritable(const std::filesystem::path& path, std::string_view section,
                   std::string_view key, std::string_view value) {
  std::string where = "[" + std::string(section) + "] " + std::string(key);
  auto refuse = [&](const std::string& reason) {
    throw EIniFileError(CannotWrite(path, where + ": " + reason));
  };
  auto hasLineBreak = [](std::string_view s) { return s.find_first_of("\r\n") != s.npos; };
  if (hasLineBreak(section) || hasLineBreak(key) || hasLineBreak(value))
    refuse("改行を含む名前や値は書けません");
  if (section.find(']') != section.npos) refuse("セクション名に \"]\" は使えません");
  std::string_view name = Trim(key);
  if (name.empty() || name.find('=') != name.npos || name.starts_with('[') ||
      name.starts_with(';'))
    refuse("キー名として使えない名前です");
  for (std::string_view text : {section, key, value}) {
    try {
      Utf8ToCp932(text);
    } catch (const ETextConversion& e) {
      refuse("Shift_JIS (CP932) で書けない文字 \"" + e.Offending() + "\" があります");
    }
  }
}

}  // namespace

struct IniFile::Impl {
  std::filesystem::path path;
  LinkPolicy links = LinkPolicy::Follow;
  Durability durability = Durability::Synced;
  bool exists = false;
  std::string stored;                 // the file's bytes as read or last written
  std::vector<std::string> preamble;  // lines before the first section
  std::vector<Section> sections;      // a name may occur twice; lookups take the first match

  void Parse(std::vector<std::string> lines) {
    for (auto& text : lines) {
      std::string_view trimmed = Trim(text);
      if (trimmed.starts_with('[')) {
        std::string_view name = trimmed.substr(1, trimmed.find(']') - 1);
        sections.push_back({std::string(Trim(name)), std::move(text), {}});
      } else if (sections.empty()) {
        preamble.push_back(std::move(text));
      } else {
        sections.back().lines.push_back(ParseLine(std::move(text)));
      }
    }
  }

  template <typename Visit>
  void ForEachSection(std::string_view name, Visit visit) const {
    for (const auto& section : sections)
      if (SameName(section.name, name)) visit(section);
  }

  Line* FindKey(std::string_view section, std::string_view key) {
    for (auto& s : sections) {
      if (!SameName(s.name, section)) continue;
      for (auto& line : s.lines)
        if (line.IsKey() && SameName(line.key, key)) return &line;
    }
    return nullptr;
  }

  const Line* FindKey(std::string_view section, std::string_view key) const {
    return const_cast<Impl*>(this)->FindKey(section, key);
  }

  Section& SectionForNewKey(std::string_view name) {
    for (auto& s : sections)
      if (SameName(s.name, name)) return s;
    return sections.emplace_back(Section{std::string(name), "[" + std::string(name) + "]", {}});
  }

  std::string Render() const {
    std::string text;
    auto add = [&text](const std::string& line) { text += line + "\r\n"; };
    for (const auto& line : preamble) add(line);
    for (const auto& section : sections) {
      add(section.header);
      for (const auto& line : section.lines) add(line.text);
    }
    return text;
  }
};

IniFile::IniFile(std::filesystem::path path, LinkPolicy links, Durability durability)
    : impl_(std::make_unique<Impl>()) {
  impl_->path = std::move(path);
  impl_->links = links;
  impl_->durability = durability;
  auto bytes = ReadBytes(impl_->path, links);
  if (!bytes) return;
  impl_->Parse(DecodeLines(impl_->path, *bytes));
  impl_->stored = std::move(*bytes);
  impl_->exists = true;
}

IniFile::~IniFile() = default;
IniFile::IniFile(IniFile&&) noexcept = default;
IniFile& IniFile::operator=(IniFile&&) noexcept = default;

const std::filesystem::path& IniFile::Path() const { return impl_->path; }

bool IniFile::FileExists() const { return impl_->exists; }

bool IniFile::SectionExists(std::string_view section) const {
  bool found = false;
  impl_->ForEachSection(section, [&](const Section&) { found = true; });
  return found;
}

bool IniFile::ValueExists(std::string_view section, std::string_view key) const {
  return impl_->FindKey(section, key) != nullptr;
}

std::vector<std::string> IniFile::Sections() const {
  std::vector<std::string> names;
  for (const auto& section : impl_->sections) {
    bool seen = false;
    for (const auto& name : names) seen = seen || SameName(name, section.name);
    if (!seen) names.push_back(section.name);
  }
  return names;
}

std::vector<std::string> IniFile::Keys(std::string_view section) const {
  std::vector<std::string> keys;
  impl_->ForEachSection(section, [&](const Section& s) {
    for (const auto& line : s.lines) {
      if (!line.IsKey()) continue;
      bool seen = false;
      for (const auto& key : keys) seen = seen || SameName(key, line.key);
      if (!seen) keys.push_back(line.key);
    }
  });
  return keys;
}

std::vector<std::string> IniFile::SectionLines(std::string_view section) const {
  // As the platform's section reader: blank lines and comments are left out.
  std::vector<std::string> lines;
  impl_->ForEachSection(section, [&](const Section& s) {
    for (const auto& line : s.lines) {
      std::string_view trimmed = Trim(line.text);
      if (line.IsKey())
        lines.push_back(line.key + "=" + line.value);
      else if (!trimmed.empty() && !IsComment(trimmed))
        lines.emplace_back(trimmed);
    }
  });
  return lines;
}

std::string IniFile::ReadString(std::string_view section, std::string_view key,
                                std::string_view fallback, std::size_t maxBytes) const {
  const Line* line = impl_->FindKey(section, key);
  std::string value(line ? std::string_view(line->value) : fallback);
  if (maxBytes == std::string::npos || value.size() <= maxBytes) return value;
  // Every stored value came from CP932 or was checked on writing, so this cannot throw for a
  // value; a fallback the caller made up is its own affair.
  std::string cp932 = Utf8ToCp932(value);
  if (cp932.size() <= maxBytes) return value;
  return Cp932ToUtf8(CutToBytes(cp932, maxBytes));
}

int IniFile::ReadInteger(std::string_view section, std::string_view key, int fallback) const {
  const Line* line = impl_->FindKey(section, key);
  if (!line) return fallback;
  std::string_view text = Trim(line->value);
  // from_chars takes "-" but not "+".
  if (text.starts_with('+') && !text.substr(1).starts_with('-')) text.remove_prefix(1);
  int value = 0;
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

bool IniFile::ReadFlag(std::string_view section, std::string_view key, bool fallback) const {
  const Line* line = impl_->FindKey(section, key);
  if (!line) return fallback;
  return SameName(line->value, "YES");
}

void IniFile::WriteString(std::string_view section, std::string_view key, std::string_view value) {
  CheckWritable(impl_->path, section, key, value);
  std::string_view sectionName = Trim(section);
  std::string_view keyName = Trim(key);
  if (Line* line = impl_->FindKey(sectionName, keyName)) {
    // Keep the name as the file spells it; only the value changes.
    line->text = line->key + "=" + std::string(value);
    line->value = Trim(value);
    return;
  }
  Section& target = impl_->SectionForNewKey(sectionName);
  auto end = target.lines.end();
  // A new key goes after the section's last line that is not blank, so the blank line that
  // separates it from the next section stays where it was.
  while (end != target.lines.begin() && Trim(std::prev(end)->text).empty()) --end;
  target.lines.insert(end, ParseLine(std::string(keyName) + "=" + std::string(value)));
}

void IniFile::WriteInteger(std::string_view section, std::string_view key, int value) {
  WriteString(section, key, std::to_string(value));
}

void IniFile::WriteFlag(std::string_view section, std::string_view key, bool value) {
  WriteString(section, key, value ? "YES" : "NO");
}

void IniFile::DeleteKey(std::string_view section, std::string_view key) {
  // Every copy goes, or a duplicate further down would take the deleted key's place.
  for (auto& s : impl_->sections) {
    if (!SameName(s.name, section)) continue;
    std::erase_if(s.lines, [&](const Line& line) { return line.IsKey() && SameName(line.key, key); });
  }
}

void IniFile::EraseSection(std::string_view section) {
  std::erase_if(impl_->sections, [&](const Section& s) { return SameName(s.name, section); });
}

void IniFile::UpdateFile() {
  std::string bytes;
  try {
    bytes = Utf8ToCp932(impl_->Render());
  } catch (const ETextConversion& e) {
    throw EIniFileError(CannotWrite(impl_->path, e.what()));
  }
  // Settings are written back whole after each change, mostly with the values they had: an
  // unchanged file is left as it is, without a temporary file, a wait for the disk or a rename.
  if (impl_->exists && bytes == impl_->stored) return;
  try {
    ReplaceFileContents(impl_->path, bytes, impl_->links, impl_->durability);
  } catch (const std::system_error& e) {
    throw EIniFileError(CannotWrite(impl_->path, SystemReason(e.code())));
  }
  impl_->stored = std::move(bytes);
  impl_->exists = true;
}

}  // namespace suirei::text
