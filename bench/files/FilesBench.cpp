// Saving and loading a data file of a million points (about 11 days at one sample a second).
// Each of ours runs beside a baseline measured in the same run: an snprintf loop that produces the
// same bytes and writes them with one write(), and an sscanf/strtod loop that splits and converts
// the same file. Absolute times drift on shared machines; the ratios are what to compare.
#include "platform/DateTime.h"
#include "samples/DataFileReader.h"
#include "samples/DataFileWriter.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kPoints = 1'000'000;
const char kOursPath[] = "/tmp/orvella_bench_ours.txt";
const char kBaselinePath[] = "/tmp/orvella_bench_baseline.txt";

platform::FormatSettings Settings() {
  auto s = platform::FormatSettings::EnglishUnitedStates();
  s.codeset = "ANSI_X3.4-1968"; // no mark, so both sides write the same bytes
  return s;
}

struct Points {
  std::vector<double> x;
  std::vector<double> y;
};

const Points& TestPoints() {
  static const Points points = [] {
    Points p;
    p.x.reserve(kPoints);
    p.y.reserve(kPoints);
    const double start = 45366.0 - platform::kBaseDateTime; // 15 March 2024, from the base
    for (size_t i = 0; i < kPoints; ++i) {
      p.x.push_back(start + (i + 0.25) / 86400.0);
      // Mean columns of a spot on a 1280-pixel frame: fractions of every length.
      p.y.push_back(640.0 + 300.0 * std::sin(i * 1e-4) + (i % 7) / 7.0);
    }
    return p;
  }();
  return points;
}

// The same line, the C library's way: gmtime_r for the calendar, snprintf for the text. Its
// "%.15G" matches our general format for these values (all between 0.0001 and 1E15).
std::string BaselineBytes(const Points& p) {
  std::string out;
  out.reserve(p.x.size() * 40);
  char line[96];
  for (size_t i = 0; i < p.x.size(); ++i) {
    const double dateTime = p.x[i] + platform::kBaseDateTime;
    const long long ms = std::llround((dateTime - 25569.0) * 86400000.0);
    const std::time_t seconds = static_cast<std::time_t>(ms / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    const int hour12 = tm.tm_hour % 12 == 0 ? 12 : tm.tm_hour % 12;
    const int n = std::snprintf(line, sizeof line, "%02d/%02d/%02d %02d:%02d:%02d%s, %.15G\r\n",
                                tm.tm_mon + 1, tm.tm_mday, tm.tm_year % 100, hour12, tm.tm_min,
                                tm.tm_sec, tm.tm_hour < 12 ? "AM" : "PM", p.y[i]);
    out.append(line, static_cast<size_t>(n));
  }
  return out;
}

void WriteWhole(const char* path, const std::string& bytes) {
  const int fd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
    std::abort();
  ::close(fd);
}

void CheckSameBytes() {
  static const bool checked = [] {
    const auto& p = TestPoints();
    if (samples::DataFileWriter(Settings()).BuildBytes(p.x, p.y) != BaselineBytes(p)) {
      std::fprintf(stderr, "baseline and ours differ; the comparison would be meaningless\n");
      std::abort();
    }
    return true;
  }();
  (void)checked;
}

void BM_SaveOurs(benchmark::State& state) {
  CheckSameBytes();
  const auto& p = TestPoints();
  const samples::DataFileWriter writer(Settings());
  for (auto _ : state)
    writer.Write(kOursPath, p.x, p.y);
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_SaveSnprintfBaseline(benchmark::State& state) {
  CheckSameBytes();
  const auto& p = TestPoints();
  for (auto _ : state)
    WriteWhole(kBaselinePath, BaselineBytes(p));
  state.SetItemsProcessed(state.iterations() * kPoints);
}

void BM_LoadOurs(benchmark::State& state) {
  WriteWhole(kOursPath, BaselineBytes(TestPoints()));
  const samples::DataFileReader reader(Settings(), platform::kBaseDateTime, 2025);
  std::vector<double> x;
  std::vector<double> y;
  for (auto _ : state) {
    x.clear();
    y.clear();
    reader.Read(kOursPath, [&](double px, double py) {
      x.push_back(px);
      y.push_back(py);
    });
    if (x.size() != kPoints)
      std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

// Days from 30 December 1899 to a civil date (the well-known days-from-civil arithmetic).
double DaysOf(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097.0 + doe - 693894.0;
}

void BM_LoadSscanfBaseline(benchmark::State& state) {
  WriteWhole(kBaselinePath, BaselineBytes(TestPoints()));
  std::vector<double> x;
  std::vector<double> y;
  for (auto _ : state) {
    x.clear();
    y.clear();
    FILE* f = std::fopen(kBaselinePath, "rb");
    std::fseek(f, 0, SEEK_END);
    const long size = std::ftell(f);
    std::fseek(f, 0, SEEK_SET);
    std::string bytes(static_cast<size_t>(size), '\0');
    if (std::fread(bytes.data(), 1, bytes.size(), f) != bytes.size())
      std::abort();
    std::fclose(f);
    char* p = bytes.data();
    char* const end = p + bytes.size();
    while (p < end) {
      char* eol = p;
      while (eol < end && *eol != '\r' && *eol != '\n')
        ++eol;
      *eol = '\0';
      char* comma = std::strchr(p, ',');
      int mo, d, yy, h, mi, s;
      char ampm[3] = {};
      if (!comma || std::sscanf(p, "%d/%d/%d %d:%d:%d%2s", &mo, &d, &yy, &h, &mi, &s, ampm) != 7)
        std::abort();
      h = h % 12 + (ampm[0] == 'P' ? 12 : 0);
      x.push_back(DaysOf(2000 + yy, mo, d) + (h * 3600 + mi * 60 + s) / 86400.0
                  - platform::kBaseDateTime);
      y.push_back(std::strtod(comma + 1, nullptr));
      p = eol + 1;
      if (p < end && *p == '\n')
        ++p;
    }
    if (x.size() != kPoints)
      std::abort();
  }
  state.SetItemsProcessed(state.iterations() * kPoints);
}

BENCHMARK(BM_SaveOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveSnprintfBaseline)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadOurs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSscanfBaseline)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
