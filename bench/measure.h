#pragma once
// How the benchmarks measure: wall time and this process's processor time (every thread, the
// embedded engine's included, and no other program's on a busy machine), and medians.

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace suirei::bench {

using Clock = std::chrono::steady_clock;

inline double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

inline double CpuMs() {
  timespec t{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

struct Sample {
  double wall, cpu;
};

template <typename F>
Sample Once(F&& f) {
  const auto start = Clock::now();
  const double cpu = CpuMs();
  f();
  return {Ms(Clock::now() - start), CpuMs() - cpu};
}

template <typename F>
double MedianMs(int runs, F&& f) {
  std::vector<double> times;
  for (int i = 0; i < runs; ++i) times.push_back(Once(f).wall);
  return Median(std::move(times));
}

}  // namespace suirei::bench
