// SPDX-License-Identifier: Apache-2.0
#include "cli/bytestream.h"
#include "cli/screening.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

constexpr std::string_view kHelp = R"(Usage: k52-screen [FILE]
Screens radio base station sites against the EIRP thresholds of ITU-T
Recommendation K.52 (ICNIRP limits), one site per CSV row. Reads FILE, or
standard input when FILE is missing or "-", and writes the screened CSV to
standard output.

Input columns, found by the names in the header row, in any order:
  id              free text, copied to the output
  frequency_mhz   100 to below 400, 400 to 2000, or above 2000 to 300000
  accessibility   accessibility category, 1 to 4
  directivity     1 half-wave dipole, 2 broad coverage, 3 high gain
                  (category 2 has no high-gain formula)
  h               height of the antenna's centre of radiation, m
  h2              height of the adjacent building (h'), m
  a               size of the exclusion area, m
  d               distance to the adjacent building, m
  sidelobe_db     maximum side-lobe amplitude, dB, beginning with "-"
  tilt_deg        beam tilt, degrees
  beamwidth_deg   vertical half-power beamwidth, degrees
  eirp_w          optional: the site's EIRP, W
A row needs only the values its formula uses; the others may be empty and are
ignored. "." and "," are both read as the decimal point (a field holding ","
must be quoted). Other columns are copied through.

Output: the input columns, then general_public_w and occupational_w (W,
rounded to two decimals), verdict_general_public, verdict_occupational and
error. A verdict is "compliant" when eirp_w is below the threshold as printed
in the same row, "assess" (further assessment needed) otherwise, and empty
without eirp_w. A row with a problem gets empty thresholds and verdicts, the
problem and its column in error, and its line number on standard error.

Exit status: 0 every row screened; 1 some rows had errors; 2 the input could
not be read or the output not written (with a one-line message).

Options:
  --help      show this help and exit
  --version   show the version and exit
)";

// Bad rows go to standard error; on a terminal, inputs of more than a million rows also get a
// progress line, which is cleared before an error line is written over it.
class TerminalReport : public k52::screen::ScreeningReport {
public:
    explicit TerminalReport(bool showProgress) : showProgress_(showProgress) {}

    ~TerminalReport() override { clearProgress(); }

    void rowError(std::uint64_t line, std::string_view error) override {
        clearProgress();
        std::fprintf(stderr, "k52-screen: line %llu: %.*s\n", static_cast<unsigned long long>(line),
                     static_cast<int>(error.size()), error.data());
    }

    void progress(std::uint64_t rows, std::uint64_t bytesRead, std::size_t expectedBytes) override {
        if (!showProgress_ || rows <= 1'000'000) {
            return;
        }
        clearProgress();
        if (expectedBytes > 0) {
            std::fprintf(stderr, "k52-screen: %llu rows screened, %llu%%",
                         static_cast<unsigned long long>(rows),
                         static_cast<unsigned long long>(bytesRead * 100 / expectedBytes));
        } else {
            std::fprintf(stderr, "k52-screen: %llu rows screened",
                         static_cast<unsigned long long>(rows));
        }
        progressShown_ = true;
    }

    void fatal(std::string_view message) override {
        clearProgress();
        std::fprintf(stderr, "k52-screen: %.*s\n", static_cast<int>(message.size()),
                     message.data());
    }

private:
    void clearProgress() {
        if (progressShown_) {
            std::fputs("\r\x1b[K", stderr);
            progressShown_ = false;
        }
    }

    bool showProgress_;
    bool progressShown_ = false;
};

int usageError(const std::string& message) {
    std::fprintf(stderr, "k52-screen: %s\nTry 'k52-screen --help'.\n", message.c_str());
    return k52::screen::kInputUnusable;
}

} // namespace

int main(int argc, char* argv[]) {
    std::string path;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help") {
            std::fwrite(kHelp.data(), 1, kHelp.size(), stdout);
            return 0;
        }
        if (arg == "--version") {
            std::printf("k52-screen %s\n", K52_VERSION);
            return 0;
        }
        if (arg.size() > 1 && arg.starts_with('-')) {
            return usageError("unknown option " + std::string(arg));
        }
        if (!path.empty()) {
            return usageError("only one input file can be given");
        }
        path = arg;
    }

    std::FILE* file = stdin;
    if (!path.empty() && path != "-") {
        file = std::fopen(path.c_str(), "rb");
        if (file == nullptr) {
            std::fprintf(stderr, "k52-screen: cannot open %s: %s\n", path.c_str(),
                         std::strerror(errno));
            return k52::screen::kInputUnusable;
        }
    }
    k52::screen::FileSource input(file);
    k52::screen::FileSink output(stdout);
    int status = 0;
    {
        TerminalReport report(isatty(STDERR_FILENO) == 1);
        status = k52::screen::screenCsv(input, output, report);
    }
    if (file != stdin) {
        std::fclose(file);
    }
    return status;
}
