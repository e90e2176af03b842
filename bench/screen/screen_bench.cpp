// SPDX-License-Identifier: Apache-2.0
// Screens generated files of mixed sites with k52-screen's screening and, in the same rounds,
// runs two yardsticks over the same file: plain reading and writing of the CSV, and the lean
// screening of bench/screen/leanscreen.h (the least work that the same output takes). The
// programs take turns, the order rotated every round, and each ratio is the median over the
// rounds of the two programs' times in the same round, so that the machine's load drifts out.
// The sites file shows what the site summary costs in time and memory, and the comma file once
// more what --solve h costs; --solve=COLUMN runs that comparison alone, for that column.
//
//   k52-bench-screen [--rounds=N] [--large] [--solve=COLUMN]
//   k52-bench-screen --generate=comma|semicolon|sites ROWS FILE
//
// --large adds a file of ten million rows (about 900 MB in the temporary folder). --generate
// only writes one of the generated files, for runs of the programs themselves (under callgrind,
// or to compare their output before and after a change).
#include "bench/screen/allocationcount.h"
#include "bench/screen/leanscreen.h"
#include "cli/bytestream.h"
#include "cli/csvreader.h"
#include "cli/csvwriter.h"
#include "cli/rowscreener.h"
#include "cli/screening.h"

#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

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

[[noreturn]] void die(const char* what) {
    std::fprintf(stderr, "k52-bench-screen: %s\n", what);
    std::exit(1);
}

struct Files {
    Files(const fs::path& input, const fs::path& output)
        : in(std::fopen(input.c_str(), "rb")), out(std::fopen(output.c_str(), "wb")) {
        if (in == nullptr || out == nullptr) {
            die("cannot open the input or the output");
        }
    }
    ~Files() {
        std::fclose(in);
        if (std::fclose(out) != 0) {
            die("cannot write the output");
        }
    }
    std::FILE* in;
    std::FILE* out;
};

// The baseline: the same records read and written back with empty result columns.
void readWrite(const fs::path& path, const Layout& layout, const fs::path& output) {
    Files files(path, output);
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
    if (!writer.flush() || !sink.finish()) {
        die("reading and writing failed");
    }
}

void lean(const fs::path& path, const Layout& layout, const fs::path& output) {
    Files files(path, output);
    if (k52::bench::leanScreen(files.in, files.out, layout.delimiter, layout.decimalComma) < 0) {
        die("the lean screening failed");
    }
}

// The field --solve is measured with.
k52::Field solvedField = k52::Field::h_txt;

// Screening as the program does it, with the delimiter detected from the header.
void screen(const fs::path& path, const fs::path& output, bool withSites, bool solving = false) {
    Files files(path, output);
    FileSource source(files.in);
    FileSink sink(files.out);
    std::FILE* sitesOut = std::fopen("/dev/null", "wb");
    FileSink sites(sitesOut);
    ScreeningOptions options;
    if (withSites) {
        options.sites = &sites;
    }
    if (solving) {
        options.solve = solvedField;
    }
    NullReport report;
    const int status = screenCsv(source, sink, report, options);
    std::fclose(sitesOut);
    if (status == kRunFailed) {
        die("the screening failed");
    }
}

// The lean screening does the same work only if it writes the same bytes: every row that
// k52-screen screens without an error must come out of both alike.
constexpr std::size_t kErrorColumn = k52::screen::resultColumn("error");

void checkLean(const fs::path& path, const Layout& layout) {
    const fs::path leanOut = path.string() + ".lean";
    const fs::path screenOut = path.string() + ".screen";
    lean(path, layout, leanOut);
    screen(path, screenOut, false);
    std::FILE* a = std::fopen(leanOut.c_str(), "rb");
    std::FILE* b = std::fopen(screenOut.c_str(), "rb");
    if (a == nullptr || b == nullptr) {
        die("cannot read the outputs back");
    }
    std::uint64_t same = 0;
    std::uint64_t compared = 0;
    std::vector<char> lineA(1 << 16);
    std::vector<char> lineB(1 << 16);
    while (std::fgets(lineB.data(), static_cast<int>(lineB.size()), b) != nullptr) {
        if (std::fgets(lineA.data(), static_cast<int>(lineA.size()), a) == nullptr) {
            die("the lean output is shorter than k52-screen's");
        }
        const std::string_view screened(lineB.data());
        // The cells after the error hold no delimiter: a row without an error has two
        // delimiters in a row before them.
        std::size_t errorEnd = screened.size();
        for (std::size_t i = kErrorColumn + 1; i < kResultColumns.size() && errorEnd > 0; ++i) {
            errorEnd = screened.rfind(layout.delimiter, errorEnd - 1);
        }
        if (errorEnd != std::string_view::npos && errorEnd > 0 &&
            screened[errorEnd - 1] == layout.delimiter) {
            ++compared;
            same += screened == std::string_view(lineA.data()) ? 1 : 0;
        }
    }
    std::fclose(a);
    std::fclose(b);
    fs::remove(leanOut);
    fs::remove(screenOut);
    std::printf("lean output = k52-screen output on %llu of %llu rows without an error\n",
                static_cast<unsigned long long>(same), static_cast<unsigned long long>(compared));
    if (compared == 0 || same != compared) {
        die("the lean screening does not write what k52-screen writes");
    }
}

// The peak resident memory is reset before each run, so that each reports its own.
void resetPeakMemory() {
    malloc_trim(0);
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

std::string load() {
    char text[64] = "?";
    if (std::FILE* file = std::fopen("/proc/loadavg", "r")) {
        if (std::fscanf(file, "%63[0-9. ]", text) != 1) {
            std::strcpy(text, "?");
        }
        std::fclose(file);
    }
    std::string s(text);
    s.resize(std::min(s.size(), s.find(' ', s.find(' ', s.find(' ') + 1) + 1)));
    return s;
}

struct Run {
    double seconds = 0.0;
    double peakRssMiB = 0.0;
    double peakHeapBytes = 0.0;
    double allocations = 0.0;
};

Run measure(const std::function<void()>& program) {
    resetPeakMemory();
    resetPeakHeapBytes();
    const std::uint64_t allocationsBefore = allocationCount();
    const auto start = std::chrono::steady_clock::now();
    program();
    const auto stop = std::chrono::steady_clock::now();
    Run run;
    run.seconds = std::chrono::duration<double>(stop - start).count();
    run.peakRssMiB = peakMemoryMiB();
    run.peakHeapBytes = static_cast<double>(peakHeapBytes());
    run.allocations = static_cast<double>(allocationCount() - allocationsBefore);
    return run;
}

struct Spread {
    double median = 0.0;
    double low = 0.0;
    double high = 0.0;
};

Spread spreadOf(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
    return {median, values.front(), values.back()};
}

enum Program { kReadWrite, kLean, kScreen, kScreenSites, kScreenSolve, kProgramCount };
constexpr const char* kProgramNames[kProgramCount] = {"read + write", "lean", "k52-screen",
                                                      "k52-screen --sites", "k52-screen --solve"};

struct Case {
    const char* title;
    Layout layout;
    std::uint64_t rows;
    std::vector<Program> programs;
};

void runCase(const Case& c, int rounds) {
    const fs::path path = inputs.file(c.layout, c.rows);
    checkLean(path, c.layout);
    std::vector<std::vector<Run>> runs(kProgramCount);
    const auto runOnce = [&](Program program) {
        switch (program) {
        case kReadWrite:
            return measure([&] { readWrite(path, c.layout, "/dev/null"); });
        case kLean:
            return measure([&] { lean(path, c.layout, "/dev/null"); });
        case kScreen:
            return measure([&] { screen(path, "/dev/null", false); });
        case kScreenSolve:
            return measure([&] { screen(path, "/dev/null", false, true); });
        case kScreenSites:
        case kProgramCount:
            break;
        }
        return measure([&] { screen(path, "/dev/null", true); });
    };
    for (int round = 0; round < rounds; ++round) {
        for (std::size_t k = 0; k < c.programs.size(); ++k) {
            const Program program =
                c.programs[(k + static_cast<std::size_t>(round)) % c.programs.size()];
            runs[program].push_back(runOnce(program));
        }
    }

    std::printf("\n%s, %llu rows: %d rounds, load %s\n", c.title,
                static_cast<unsigned long long>(c.rows), rounds, load().c_str());
    std::printf("%-20s %9s %17s %10s %10s %11s %11s\n", "", "time (ms)", "range (ms)", "rows/s (M)",
                "peak RSS", "heap peak", "allocs/row");
    const auto field = [&](Program p, double Run::*member) {
        std::vector<double> values;
        for (const Run& run : runs[p]) {
            values.push_back(run.*member);
        }
        return spreadOf(values);
    };
    for (const Program p : c.programs) {
        const Spread time = field(p, &Run::seconds);
        std::printf("%-20s %9.0f %8.0f-%-8.0f %10.2f %6.1f MiB %7.1f MiB %11.4f\n",
                    kProgramNames[p], time.median * 1e3, time.low * 1e3, time.high * 1e3,
                    static_cast<double>(c.rows) / time.median / 1e6,
                    field(p, &Run::peakRssMiB).median,
                    field(p, &Run::peakHeapBytes).median / (1024.0 * 1024.0),
                    field(p, &Run::allocations).median / static_cast<double>(c.rows));
    }
    const auto ratio = [&](Program a, Program b) {
        std::vector<double> values;
        for (std::size_t r = 0; r < runs[a].size(); ++r) {
            values.push_back(runs[a][r].seconds / runs[b][r].seconds);
        }
        const Spread s = spreadOf(values);
        std::printf("  %-36s %6.3f  (%.3f-%.3f)\n",
                    (std::string(kProgramNames[a]) + " / " + kProgramNames[b]).c_str(), s.median,
                    s.low, s.high);
    };
    std::printf("paired ratios of the times (median, range):\n");
    ratio(kScreen, kLean);
    ratio(kScreen, kReadWrite);
    ratio(kLean, kReadWrite);
    if (std::find(c.programs.begin(), c.programs.end(), kScreenSites) != c.programs.end()) {
        ratio(kScreenSites, kScreen);
        const double sites = static_cast<double>(c.rows / c.layout.transmittersPerSite);
        std::printf("  heap per site with --sites: %.1f bytes\n",
                    (field(kScreenSites, &Run::peakHeapBytes).median -
                     field(kScreen, &Run::peakHeapBytes).median) /
                        sites);
    }
    if (std::find(c.programs.begin(), c.programs.end(), kScreenSolve) != c.programs.end()) {
        ratio(kScreenSolve, kScreen);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 4 && std::string_view(argv[1]).starts_with("--generate=")) {
        const std::string_view name = argv[1] + 11;
        for (const Layout* layout : {&kComma, &kSemicolon, &kSites}) {
            if (name == layout->name) {
                generate(argv[3], *layout, std::strtoull(argv[2], nullptr, 10));
                return 0;
            }
        }
        die("--generate takes comma, semicolon or sites");
    }
    int rounds = 5;
    bool large = false;
    bool solveOnly = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg.starts_with("--rounds=")) {
            rounds = std::atoi(argv[i] + 9);
        } else if (arg == "--check-lean") {
            // The benchmark's own check alone, on files small enough for a test.
            for (const Layout* layout : {&kComma, &kSemicolon, &kSites}) {
                checkLean(inputs.file(*layout, 20'000), *layout);
            }
            return 0;
        } else if (arg == "--large") {
            large = true;
        } else if (arg.starts_with("--solve=")) {
            const std::optional<Column> column = columnNamed(arg.substr(8));
            const std::optional<k52::Field> field = column ? fieldOfColumn(*column) : std::nullopt;
            if (!field) {
                die("--solve= takes a number column: h, h2, a, d, sidelobe_db, tilt_deg, "
                    "beamwidth_deg or frequency_mhz");
            }
            solvedField = *field;
            solveOnly = true;
        } else {
            std::fprintf(stderr, "usage: k52-bench-screen [--rounds=N] [--large] [--solve=COLUMN]\n"
                                 "       k52-bench-screen --check-lean\n"
                                 "       k52-bench-screen --generate=LAYOUT ROWS FILE\n");
            return 2;
        }
    }
    if (rounds < 1) {
        die("--rounds needs a positive count");
    }
    const std::vector<Program> rowPrograms = {kReadWrite, kLean, kScreen};
    std::vector<Case> cases;
    if (!solveOnly) {
        cases = {
            {"comma", kComma, 1'000'000, rowPrograms},
            {"semicolon and decimal commas", kSemicolon, 1'000'000, rowPrograms},
        };
        if (large) {
            cases.push_back({"comma", kComma, 10'000'000, rowPrograms});
        }
        cases.push_back({"1 million sites of 4 rows",
                         kSites,
                         4'000'000,
                         {kReadWrite, kLean, kScreen, kScreenSites}});
    }
    cases.push_back(
        {"comma, --solve", kComma, 1'000'000, {kReadWrite, kLean, kScreen, kScreenSolve}});
    std::printf("k52-bench-screen: load %s\n", load().c_str());
    for (const Case& c : cases) {
        runCase(c, rounds);
    }
    return 0;
}
