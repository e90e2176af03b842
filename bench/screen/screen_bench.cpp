// SPDX-License-Identifier: Apache-2.0
// Screens generated files of mixed sites and compares the time with just reading and writing
// the same CSV: the ratio is what the screening costs over the I/O. The Screen runs over one
// and four million rows show whether memory grows with the file; the sites run shows what the
// site summary costs in time and memory.
#include "bench/screen/allocationcount.h"
#include "cli/bytestream.h"
#include "cli/csvreader.h"
#include "cli/csvwriter.h"
#include "cli/rowscreener.h"
#include "cli/screening.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace k52::screen;

// One in this many rows lacks h, as files do that have not been cleaned up.
constexpr std::uint64_t kBadRowEvery = 1000;

// How a generated file is written: the comma file of the plain case, the semicolon file with
// decimal commas that spreadsheets write in most of Europe, and a file of sites with several
// transmitters each.
struct Layout {
    const char* name;
    char delimiter;
    bool decimalComma;
    std::uint64_t transmittersPerSite; // 0: no site column
};
constexpr Layout kComma{"comma", ',', false, 0};
constexpr Layout kSemicolon{"semicolon", ';', true, 0};
constexpr Layout kSites{"sites", ',', false, 4};

// A site of every formula cell in turn, at frequencies of all three ranges, with every column
// filled as a site register would have it; half of the rows carry an EIRP.
void generate(const fs::path& path, const Layout& layout, std::uint64_t rows) {
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
        std::perror("k52-bench-screen: cannot create the input file");
        std::exit(1);
    }
    std::string header = "id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,"
                         "tilt_deg,beamwidth_deg,eirp_w";
    if (layout.transmittersPerSite > 0) {
        header += ",site";
    }
    std::replace(header.begin(), header.end(), ',', layout.delimiter);
    std::fprintf(out, "%s\n", header.c_str());
    constexpr int kCells[][2] = {{1, 1}, {1, 2}, {1, 3}, {2, 1}, {2, 2}, {3, 1},
                                 {3, 2}, {3, 3}, {4, 1}, {4, 2}, {4, 3}};
    std::mt19937_64 random(52);
    auto uniform = [&random](double low, double high) {
        return std::uniform_real_distribution<double>(low, high)(random);
    };
    std::string line;
    char field[64];
    auto add = [&](const char* format, auto... values) {
        std::snprintf(field, sizeof field, format, values...);
        for (char* c = field; *c != '\0'; ++c) {
            if (*c == '.' && layout.decimalComma) {
                *c = ',';
            }
        }
        if (!line.empty()) {
            line += layout.delimiter;
        }
        line += field;
    };
    for (std::uint64_t i = 0; i < rows; ++i) {
        const auto& cell = kCells[i % std::size(kCells)];
        const double mhz = i % 3 == 0   ? uniform(100, 399)
                           : i % 3 == 1 ? uniform(400, 2000)
                                        : uniform(2001, 300000);
        const double h = uniform(3, 60);
        line.clear();
        add("site-%llu", static_cast<unsigned long long>(i));
        add("%.1f", mhz);
        add("%d", cell[0]);
        add("%d", cell[1]);
        if (i % kBadRowEvery != kBadRowEvery - 1) {
            add("%.1f", h);
        } else {
            add("%s", "");
        }
        add("%.1f", uniform(0, h));
        add("%.1f", uniform(1, 30));
        add("%.1f", uniform(1, 200));
        add("%.1f", uniform(-25, -5));
        add("%.1f", uniform(0, 15));
        add("%.1f", uniform(3, 30));
        if (i % 2 == 0) {
            add("%.0f", uniform(10, 100000));
        } else {
            add("%s", "");
        }
        if (layout.transmittersPerSite > 0) {
            add("mast-%llu", static_cast<unsigned long long>(i / layout.transmittersPerSite));
        }
        line += '\n';
        std::fwrite(line.data(), 1, line.size(), out);
    }
    if (std::fclose(out) != 0) {
        std::perror("k52-bench-screen: cannot write the input file");
        std::exit(1);
    }
}

// The generated files, made once per layout and row count and removed at exit.
class Inputs {
public:
    ~Inputs() { fs::remove_all(dir_); }
    fs::path file(const Layout& layout, std::uint64_t rows) {
        if (dir_.empty()) {
            dir_ = fs::temp_directory_path() / ("k52-bench-screen-" + std::to_string(getpid()));
            fs::create_directories(dir_);
        }
        const fs::path path =
            dir_ / (std::string(layout.name) + "-" + std::to_string(rows) + ".csv");
        if (!fs::exists(path)) {
            generate(path, layout, rows);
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

// The peak resident memory is reset before each benchmark, so that each reports its own.
void resetPeakMemory() {
    if (std::FILE* refs = std::fopen("/proc/self/clear_refs", "w")) {
        std::fputs("5", refs);
        std::fclose(refs);
    }
}

double peakMemoryMiB() {
    double kib = 0.0;
    if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
        char text[256];
        while (std::fgets(text, sizeof text, status) != nullptr) {
            if (std::sscanf(text, "VmHWM: %lf", &kib) == 1) {
                break;
            }
        }
        std::fclose(status);
    }
    return kib / 1024.0;
}

void setCounters(benchmark::State& state, std::uint64_t allocationsBefore) {
    const auto rows = static_cast<double>(state.range(0)) * static_cast<double>(state.iterations());
    state.counters["rows_per_s"] = benchmark::Counter(rows, benchmark::Counter::kIsRate);
    state.counters["allocs_per_row"] =
        static_cast<double>(allocationCount() - allocationsBefore) / rows;
    state.counters["peak_rss_MiB"] = peakMemoryMiB();
}

// The baseline: the same records read and written back with empty result columns.
void readWrite(benchmark::State& state, const Layout& layout) {
    const fs::path path = inputs.file(layout, static_cast<std::uint64_t>(state.range(0)));
    resetPeakMemory();
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        Files files(path);
        FileSource source(files.in);
        FileSink sink(files.out);
        CsvReader reader(source);
        reader.setDelimiter(layout.delimiter);
        CsvWriter writer(sink, layout.delimiter);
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

// Screening as the program does it, with the delimiter detected from the header.
void screen(benchmark::State& state, const Layout& layout, bool withSites) {
    const fs::path path = inputs.file(layout, static_cast<std::uint64_t>(state.range(0)));
    resetPeakMemory();
    const std::uint64_t before = allocationCount();
    for (auto _ : state) {
        Files files(path);
        FileSource source(files.in);
        FileSink sink(files.out);
        std::FILE* sitesOut = std::fopen("/dev/null", "wb");
        FileSink sites(sitesOut);
        ScreeningOptions options;
        if (withSites) {
            options.sites = &sites;
        }
        NullReport report;
        if (screenCsv(source, sink, report, options) == kInputUnusable) {
            state.SkipWithError("the run failed");
        }
        std::fclose(sitesOut);
    }
    setCounters(state, before);
}

void BM_ReadWrite(benchmark::State& state) {
    readWrite(state, kComma);
}
void BM_Screen(benchmark::State& state) {
    screen(state, kComma, false);
}
void BM_ReadWriteSemicolon(benchmark::State& state) {
    readWrite(state, kSemicolon);
}
void BM_ScreenSemicolon(benchmark::State& state) {
    screen(state, kSemicolon, false);
}
void BM_ReadWriteSites(benchmark::State& state) {
    readWrite(state, kSites);
}
void BM_ScreenSites(benchmark::State& state) {
    screen(state, kSites, true);
}

BENCHMARK(BM_ReadWrite)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Screen)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Screen)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ReadWriteSemicolon)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ScreenSemicolon)->Arg(1'000'000)->Unit(benchmark::kMillisecond)->Iterations(3);
// One million sites of four transmitters.
BENCHMARK(BM_ReadWriteSites)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_ScreenSites)->Arg(4'000'000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
    void printRatios() const {
        printRatio("comma, 1 million rows", "BM_Screen/1000000", "BM_ReadWrite/1000000");
        printRatio("semicolon and decimal commas, 1 million rows", "BM_ScreenSemicolon/1000000",
                   "BM_ReadWriteSemicolon/1000000");
        printRatio("1 million sites of 4 rows, with --sites", "BM_ScreenSites/4000000",
                   "BM_ReadWriteSites/4000000");
    }
    void printRatio(const char* what, const std::string& screen,
                    const std::string& readWrite) const {
        const auto s = times_.find(screen);
        const auto r = times_.find(readWrite);
        if (s != times_.end() && r != times_.end()) {
            std::printf("screening / reading and writing, %s: %.2f\n", what, s->second / r->second);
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
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
