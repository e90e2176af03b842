// SPDX-License-Identifier: Apache-2.0
// Screens a generated file of mixed sites and compares the time with just reading and writing
// the same CSV: the ratio is what the screening costs over the I/O. The Screen runs over one
// and four million rows show whether memory grows with the file.
#include "bench/screen/allocationcount.h"
#include "cli/bytestream.h"
#include "cli/csvreader.h"
#include "cli/csvwriter.h"
#include "cli/rowscreener.h"
#include "cli/screening.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <sys/resource.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace k52::screen;

// One in this many rows lacks h, as files do that have not been cleaned up.
constexpr std::uint64_t kBadRowEvery = 1000;

// A site of every formula cell in turn, at frequencies of all three ranges, with every column
// filled as a site register would have it; half of the rows carry an EIRP.
void generate(const fs::path& path, std::uint64_t rows) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror("k52-bench-screen: cannot create the input file");
        std::exit(1);
    }
    std::fputs("id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,tilt_deg,"
               "beamwidth_deg,eirp_w\n",
               out);
    constexpr int kCells[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1},
                                 {3, 2}, {3, 3}, {4, 1}, {4, 2}, {4, 3}};
    std::mt19937_64 random(52);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    for (std::uint64_t i = 0; i < rows; ++i) {
        const auto& cell = kCells[i % std::size(kCells)];
        const double mhz = i % 3 == 0   ? uniform(100, 399)
                           : i % 3 == 1 ? uniform(400, 2000)
                                        : uniform(2001, 300000);
        const double h = uniform(3, 60);
        char hText[32] = "";
        if (i % kBadRowEvery != kBadRowEvery - 1) {
            std::snprintf(hText, sizeof hText, "%.1f", h);
        }
        char eirp[32] = "";
        if (i % 2 == 0) {
            std::snprintf(eirp, sizeof eirp, "%.0f", uniform(10, 100000));
        }
        std::fprintf(out, "site-%llu,%.1f,%d,%d,%s,%.1f,%.1f,%.1f,%.1f,%.1f,%.1f,%s\n",
                     static_cast<unsigned long long>(i), mhz, cell[0], cell[1], hText,
                     uniform(0, h), uniform(1, 30), uniform(1, 200), uniform(-25, -5),
                     uniform(0, 15), uniform(3, 30), eirp);
    }
    if (std::fclose(out) != 0) {
        std::perror("k52-bench-screen: cannot write the input file");
        std::exit(1);
    }
}

// The generated files, made once per row count and removed at exit.
class Inputs {
public:
    ~Inputs() { fs::remove_all(dir_); }
    fs::path file(std::uint64_t rows) {
        if (dir_.empty()) {
            dir_ = fs::temp_directory_path() / ("k52-bench-screen-" + std::to_string(getpid()));
            fs::create_directories(dir_);
        }
        const fs::path path = dir_ / (std::to_string(rows) + ".csv");
        if (!fs::exists(path)) {
            generate(path, rows);
        }
        return path;
    }

private:
    fs::path dir_;
};
Inputs inputs;

class NullReport : public ScreeningReport {
public:
    void rowError(std::uint64_t, std::string_view) override {}
    void progress(std::uint64_t, std::uint64_t, std::size_t) override {}
    void fatal(std::string_view message) override {
        std::fprintf(stderr, "k52-bench-screen: %.*s\n", static_cast<int>(message.size()),
                     message.data());
    }
};

struct Files {
    explicit Files(const fs::path& input)
        : in(std::fopen(input.c_str(), "rb")), out(std::fopen("/dev/null", "wb")) {}
    ~Files() {
        std::fclose(in);
        std::fclose(out);
    }
    std::FILE* in;
    std::FILE* out;
};

void setCounters(benchmark::State& state, std::uint64_t allocationsBefore) {
    const auto rows = static_cast<double>(state.range(0)) * static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsRate);
    state.counters["allocs_per_row"] =
        static_cast<double>(allocationCount() - allocationsBefore) / rows;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_MiB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// The baseline: the same records read and written back with five empty result columns.
void BM_ReadWrite(benchmark::State& state) {
    const fs::path path = inputs.file(static_cast<std::uint64_t>(state.range(0)));
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        Files files(path);
        FileSource source(files.in);
        FileSink sink(files.out);
        CsvReader reader(source);
        CsvWriter writer(sink);
        while (reader.next() == CsvReader::Result::record) {
            if (reader.plain()) {
                writer.encodedFields(reader.rawRecord());
            } else {
                for (const std::string_view field : reader.fields()) {
                    writer.field(field);
                }
            }
            for (std::size_t i = 0; i < kResultColumns.size(); ++i) {
                writer.field({});
            }
            writer.endRecord();
        }
        writer.flush();
        sink.finish();
    }
    setCounters(state, before);
}

void BM_Screen(benchmark::State& state) {
    const fs::path path = inputs.file(static_cast<std::uint64_t>(state.range(0)));
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        Files files(path);
        FileSource source(files.in);
        FileSink sink(files.out);
        NullReport report;
        if (screenCsv(source, sink, report) == kInputUnusable) {
            state.SkipWithError("the run failed");
        }
    }
    setCounters(state, before);
}

BENCHMARK(BM_ReadWrite)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Screen)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Screen)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

// Prints the table as usual, then the cost of screening over reading and writing.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    RatioReporter() : ConsoleReporter(OO_Tabular) {}
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            times_[run.run_name.function_name + "/" + run.run_name.args] =
                run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }
    void printRatio() const {
        const auto readWrite = times_.find("BM_ReadWrite/1000000");
        const auto screen = times_.find("BM_Screen/1000000");
        if (readWrite != times_.end() && screen != times_.end()) {
            std::printf("screening / reading and writing, 1 million rows: %.2f\n",
                        screen->second / readWrite->second);
        }
    }

private:
    std::map<std::string, double> times_;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatio();
    benchmark::Shutdown();
    return 0;
}
