/*
 * Runs a script of definitions and data on one attachment. SplitStatements breaks the text into
 * statements line by line and follows SET TERM switches of the terminator. RunScript executes the
 * statements in order through a single Transaction object. Definitions are batched into one
 * commit, and that batch is committed before the next statement that reads or writes rows. An
 * engine error rolls back the open transaction and is thrown again as an FbError with the same
 * codes, naming the script and the failing statement.
 */
#include "zaimudb/sql_script.h"

#include <stdexcept>

#include "db/fb/attachment.h"
#include "db/fb/fb_error.h"
#include "db/fb/transaction.h"

namespace suirei::zaimudb {

namespace {
std::string_view TrimRight(std::string_view s) {
  // '\r' is trimmed too, so each line of a CRLF script ends with its terminator.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
    s.remove_suffix(1);
  return s;
}
std::string_view TrimLeft(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  return s;
}
bool StartsWithSetTerm(std::string_view t) {
  // Case does not matter, so "set term ^ ;" is recognized as well.
  if (t.size() < 9) return false;
  std::string head(t.substr(0, 9));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return head == "SET TERM ";
}
std::vector<std::string> Words(std::string_view t) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while (at < t.size()) {
    while (at < t.size() && (t[at] == ' ' || t[at] == '\t')) ++at;
    std::size_t end = at;
    while (end < t.size() && t[end] != ' ' && t[end] != '\t') ++end;
    if (end > at) words.emplace_back(t.substr(at, end - at));
    at = end;
  }
  return words;
}
}  // namespace

std::vector<std::string> SplitStatements(std::string_view script) {
  std::vector<std::string> statements;
  std::string term = ";";
  std::string buffer;
  std::size_t at = 0;
  while (at < script.size()) {
    // The script is read one line at a time. A terminator counts only at the end of a line, after
    // trailing blanks are trimmed.
    std::size_t end = script.find('\n', at);
    if (end == std::string_view::npos) end = script.size();
    const std::string_view line = TrimRight(script.substr(at, end - at));
    at = end + 1;
    const std::string_view text = TrimLeft(line);
    const bool comment = text.substr(0, 2) == "--";
    // Blank lines and "--" comment lines between statements are dropped. Inside a statement they
    // are kept.
    if (buffer.empty() && (text.empty() || comment)) continue;
    if (buffer.empty() && StartsWithSetTerm(text)) {
      const auto words = Words(text);
      // The switch must read "SET TERM new old", with old equal to the current terminator. While
      // the terminator is ";", "SET TERM ^ ;" makes it "^". "SET TERM ^;" has three words and is
      // refused.
      if (words.size() != 4 || words[3] != term)
        throw std::runtime_error("malformed terminator switch: " + std::string(text));
      term = words[2];
      continue;
    }
    // A comment line never ends a statement, even when it ends with the terminator.
    if (!comment && line.size() >= term.size() && line.substr(line.size() - term.size()) == term) {
      // The terminator is left out of the statement, and no newline follows the statement's last
      // line.
      buffer.append(line.substr(0, line.size() - term.size()));
      statements.push_back(std::move(buffer));
      buffer.clear();
      continue;
    }
    // Lines keep their leading blanks and are joined by newlines.
    buffer.append(line);
    buffer.push_back('\n');
  }
  // Only blanks and newlines may be left after the last terminator; any other text is an error.
  if (TrimRight(TrimLeft(buffer)).find_first_not_of('\n') != std::string_view::npos)
    throw std::runtime_error("statement without terminator at the end of the script");
  return statements;
}

namespace {
// INSERT, UPDATE, DELETE, MERGE, EXECUTE, SELECT: statements that read or write rows.
bool IsDataStatement(std::string_view statement) {
  // Only the first seven characters are read, upper-cased and matched as a prefix, so "select" and
  // "EXECUTE BLOCK" both count as data statements.
  std::string head(TrimLeft(statement).substr(0, 7));
  for (char& c : head) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  for (const char* word : {"INSERT", "UPDATE", "DELETE", "MERGE", "EXECUTE", "SELECT"})
    if (head.rfind(word, 0) == 0) return true;
  return false;
}
}  // namespace

void RunScript(db::fb::Attachment& attachment, std::string_view name, std::string_view script) {
  const auto statements = SplitStatements(script);
  db::fb::Transaction transaction(attachment);
  bool definitionsPending = false;
  for (std::size_t i = 0; i < statements.size(); ++i) {
    try {
      // Rows of a table can be written only once its creation is committed; definitions
      // otherwise share one transaction, one commit (a synced write) instead of hundreds.
      const bool data = IsDataStatement(statements[i]);
      // For CREATE TABLE, CREATE INDEX and then INSERT, both definitions run in one transaction.
      // That transaction is committed before a new one is started for the INSERT.
      if (data && definitionsPending) {
        transaction.Commit();
        definitionsPending = false;
      }
      // After each commit, a new transaction is started only when the next statement needs one.
      if (!transaction.IsActive()) transaction.Start();
      attachment.ExecuteImmediate(transaction, statements[i]);
      // Once a definition sets the flag, it stays set until the next data statement commits the
      // batch.
      definitionsPending = definitionsPending || !data;
    } catch (const db::fb::FbError& e) {
      // The statement number in the message counts from 1, and the quoted text is the statement's
      // first line.
      transaction.RollbackQuietly();
      const std::string& s = statements[i];
      // Still the engine's error, with its codes, so that the build can tell "in use".
      throw db::fb::FbError(e.Codes(), e.SqlCode(), e.SqlState(),
                            std::string(name) + ", statement " + std::to_string(i + 1) + " (" +
                                s.substr(0, s.find('\n')) + "): " + e.what());
    }
  }
  try {
    // Commits whatever is still open: a trailing batch of definitions, or data statements run
    // after the last commit.
    if (transaction.IsActive()) transaction.Commit();
  } catch (const db::fb::FbError& e) {
    throw db::fb::FbError(e.Codes(), e.SqlCode(), e.SqlState(),
                          std::string(name) + ", the last commit: " + e.what());
  }
}

}  // namespace suirei::zaimudb
