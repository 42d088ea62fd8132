// The floor of every database figure: attach, one simple query, detach - on the embedded
// engine and through a private server on 127.0.0.1 - timed N times in one process.
//
//   fb_attach_bench [iterations]      (default 50)
//
// The first round of each kind is shown on its own (it loads metadata caches and, for the
// server, its security database); medians are taken over the rounds after it. Each kind runs
// twice: with the database closed between rounds (the engine opens and closes the file every
// time, as for the first user of a database) and held open by another attachment.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <stdlib.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

#include "db/fb/attachment.h"
#include "db/fb/statement.h"
#include "db/fb/transaction.h"

namespace fb = suirei::db::fb;
using Clock = std::chrono::steady_clock;

namespace {

const fb::ConnectParams kParams{"LEDORA", "qandix"};

struct Round {
  double attach, query, detach;
  double Total() const { return attach + query + detach; }
};

double Ms(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

Round OneRound(const std::string& database) {
  const auto t0 = Clock::now();
  fb::Attachment attachment;
  attachment.Connect(database, kParams);
  const auto t1 = Clock::now();
  {
    fb::Transaction transaction(attachment);
    transaction.Start();
    fb::Statement select(transaction, "SELECT NAME FROM T WHERE ID = :ID");
    select.Set("ID", 1);
    select.Execute();
    if (!select.Fetch() || select.GetString("NAME") != "科目") throw std::runtime_error("bad row");
    transaction.Commit();
  }
  const auto t2 = Clock::now();
  attachment.Disconnect();
  const auto t3 = Clock::now();
  return {Ms(t0, t1), Ms(t1, t2), Ms(t2, t3)};
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const size_t n = values.size();
  return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

void Report(const char* kind, const char* variant, const std::vector<Round>& rounds) {
  std::vector<double> total, attach, query, detach;
  for (const Round& r : rounds) {
    total.push_back(r.Total());
    attach.push_back(r.attach);
    query.push_back(r.query);
    detach.push_back(r.detach);
  }
  std::printf("%-9s %-9s n=%-4zu median %6.2f ms (attach %5.2f, query %5.2f, detach %5.2f)"
              "  min %6.2f  max %7.2f\n",
              kind, variant, rounds.size(), Median(total), Median(attach), Median(query), Median(detach),
              *std::min_element(total.begin(), total.end()),
              *std::max_element(total.begin(), total.end()));
}

std::vector<Round> Rounds(const std::string& database, int n) {
  std::vector<Round> rounds;
  for (int i = 0; i < n; ++i) rounds.push_back(OneRound(database));
  return rounds;
}

// Both variants of one kind of connection.
void Measure(const char* kind, const std::string& database, int n) {
  std::vector<Round> rounds = Rounds(database, n);
  std::printf("%-9s first round %.2f ms\n", kind, rounds.front().Total());
  rounds.erase(rounds.begin());
  Report(kind, "closed", rounds);

  fb::Attachment holder;
  holder.Connect(database, kParams);
  rounds = Rounds(database, n);
  rounds.erase(rounds.begin());
  Report(kind, "held open", rounds);
}

int FreePort() {
  const int fd = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  const bool ok = bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                  getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0;
  close(fd);
  if (!ok) throw std::runtime_error("no free port");
  return ntohs(address.sin_port);
}

void Script(const std::string& arguments) {
  const std::string command = std::string(SUIREI_SCRIPTS_DIR) + "/fbserver " + arguments;
  if (std::system(command.c_str()) != 0) throw std::runtime_error(command + " failed");
}

void CreateDatabase(const std::string& file) {
  fb::Attachment attachment;
  attachment.Create(file, kParams);
  fb::Transaction transaction(attachment);
  transaction.Start();
  attachment.ExecuteImmediate(transaction, "CREATE TABLE T (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(40))");
  transaction.Commit();
  transaction.Start();
  attachment.ExecuteImmediate(transaction, "INSERT INTO T (ID, NAME) VALUES (1, '科目')");
  transaction.Commit();
}

}  // namespace

int main(int argc, char** argv) {
  const int n = argc > 1 ? std::max(2, std::atoi(argv[1])) : 50;
  char pattern[] = "/tmp/fb-attach-bench-XXXXXX";
  if (!mkdtemp(pattern)) return 1;
  const std::filesystem::path dir = pattern;
  const std::string file = (dir / "bench.fdb").string();
  const std::string root = (dir / "server").string();
  int status = 0;
  try {
    // The engine starts with the first call of the process: that cost shows in the creation.
    {
      const auto t0 = Clock::now();
      CreateDatabase(file);
      std::printf("engine start-up + create database: %.1f ms\n", Ms(t0, Clock::now()));
    }
    Measure("embedded", file, n);

    const int port = FreePort();
    Script("start '" + root + "' " + std::to_string(port) + " " + std::to_string(getpid()) +
           " >/dev/null");
    try {
      Measure("loopback", "127.0.0.1/" + std::to_string(port) + ":" + file, n);
    } catch (...) {
      Script("stop '" + root + "'");
      throw;
    }
    Script("stop '" + root + "'");
  } catch (const std::exception& e) {
    std::fprintf(stderr, "fb_attach_bench: %s\n", e.what());
    status = 1;
  }
  std::filesystem::remove_all(dir);
  return status;
}
