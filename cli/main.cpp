// SPDX-License-Identifier: Apache-2.0
#include "cli/bytestream.h"
#include "cli/outputfile.h"
#include "cli/rowscreener.h"
#include "cli/screening.h"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>
#ifdef _WIN32
#include "cli/windows.h"
#endif

namespace {

// Turns a command line into one screening run and its exit status. main prepares the process
// before any file is opened, then run parses the arguments, opens the input, compares it with the
// outputs, opens those, and hands the streams to screenCsv. The named output files are committed
// only after screenCsv returns something other than kRunFailed, so an early return leaves them
// uncommitted. Helpers that can end the run print their own message and return the exit status,
// which their callers pass straight up; an empty optional from a parsing or checking step means
// carry on.
constexpr std::string_view kHelp = R"(Usage: k52-screen [OPTION]... [FILE]
Screens radio base station transmitters against the EIRP thresholds of ITU-T
Recommendation K.52 (ICNIRP limits), one transmitter per CSV row. Reads FILE,
or standard input when FILE is missing or "-", and writes the screened CSV to
standard output.

Input columns, found by the names in the header row (in any case, with white
space around them ignored), in any order:
  id              free text, copied to the output
  frequency_mhz   100 to below 400, 400 to 2000, or above 2000 to 300000
  frequency_range optional: the range where frequency_mhz is empty, by the
                  window's caption: "100 - 400 MHz", "400 - 2 000 MHz" or
                  "2 000 - 300 000 MHz" (any case, spaces optional); a row
                  with both gets an error where they disagree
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
  eirp_w          optional: the transmitter's EIRP, W
  site            optional: the site the transmitter is on
Optional, the EIRP's budget instead of eirp_w, or beside it as its check:
  tx_power_w      the transmitter's output power per carrier, W
  tx_power_dbm    the same in dBm (give one of the two)
  carriers        the number of carriers, a whole number; 1 when empty
  loss_db         feeder and connector losses, dB, 0 or more; 0 when empty
  gain_dbi        the antenna gain, dBi, at most 60
  gain_dbd        the same in dBd, dBi = dBd + 2.15 (give one of the two)
  erp_w           instead of the five above: the ERP, W; EIRP = ERP x 10^0.215
The header needs frequency_mhz (or frequency_range), accessibility,
directivity and h. A row needs
only the values its formula uses; the others may be empty or missing from the
header and are ignored. Cells are read without the ASCII white space (space,
tab, line breaks) around them; any other character, a no-break space included,
is part of the cell. Other columns are copied through.

Numbers are read with the file's usual decimal mark: the point in a comma file
(which cannot carry an unquoted decimal comma), the comma in a semicolon file;
a tab file has none. A number whose only mark is not the usual one (either
mark, in a tab file) with exactly three digits after it (60.000 or 12.500 in a
semicolon file, "1,500" in a comma file, 40.725 in a tab file) may hold a
thousands separator, as may a mark that repeats (1.234.567): such a number is
a row error, never a value, until the decimal mark is declared. With any other
count of digits the mark is the decimal one (947.5 is 947.5 in a semicolon
file). A number with both marks (1.234,5) takes the last as the decimal mark
when the first groups the digits in threes. A declared decimal mark makes the
other one a group mark, valid only between groups of three digits (with
--input-decimal-comma, 60.000 is 60000, 1.234,5 is 1234.5 and 947.5 an error).
This holds for every number column the row's formula reads.

A budget gives EIRP = P x carriers x 10^((G - L) / 10), P in W and G in dBi.
A row with both eirp_w and a budget is an error where eirp_w is not the
budget's EIRP rounded to the digits eirp_w is written with (31.7 for 31.6979).

The delimiter is the comma, semicolon or tab that splits the header row into
the most of these names, unless given; the output uses the input's delimiter.
Lines end with LF, CRLF or a lone CR. Blank lines and rows of delimiters only
are skipped. A record (one line, or more where a quoted field holds line
breaks) longer than 64 MiB ends the run with exit status 2, naming its line.

Output: the input columns, then general_public_w and occupational_w (W,
rounded to two decimals), verdict_general_public, verdict_occupational,
ratio_general_public, ratio_occupational, eirp_used_w (the EIRP the verdicts
take: eirp_w, else the budget's, in the shortest digits that read back as it),
error and note. A verdict is "compliant" when the EIRP as written (all its
digits) is below the threshold as printed in the same row, "assess" (further
assessment needed) otherwise, and empty without an EIRP. A ratio is the EIRP /
the printed threshold, worked out exactly and rounded up to 4 significant
digits, with more digits where a "compliant" ratio needs them to stay below 1:
it is below 1 exactly when the verdict is "compliant". note names a threshold
from one of the two corrected range-2 cells (categories 1 and 3, directivity 3).
Thresholds and ratios are written with "," after a semicolon delimiter, "."
otherwise. A row with a problem gets empty thresholds, verdicts and ratios,
the problem and its column in error, and its line number on standard error.
An input that already has result columns (a screened file screened again) gets
them replaced by this run's, with a note on standard error.

Several transmitters on one site: exposures at different frequencies add up,
so a site passes when the sum of its transmitters' ratios is below 1 (each
transmitter's worst point is assumed to coincide). --sites writes one row per
site, in the order of first appearance: site, transmitters, screened (rows
with a threshold and an EIRP), sum_ratio_general_public,
sum_ratio_occupational (the exact sum of the exact ratios, rounded up like
them; each row's ratio is rounded up on its own, so the rows' ratios can add up
to more than the sum), verdict_general_public, verdict_occupational and error.
A sum of exactly 1 is not below 1. A site with a row that has no threshold or
no EIRP gets no sums and no verdicts, and error names the first such row.

What would make a row comply: --solve COLUMN (h, h2, a, d, sidelobe_db,
tilt_deg, beamwidth_deg or frequency_mhz) adds compliant_COLUMN_general_public
and compliant_COLUMN_occupational: the values of COLUMN, the row's other values
held, at which eirp_w is below the printed threshold. Intervals are joined by
"|", each ">=x", "<=x" or "x..y" (x and y included), or "none" or "any". The
values searched: lengths 0 to 1000 m (wider where the row's values lie beyond),
"<=x" from 0 and ">=x" with every length above; sidelobe_db -100 to -0 dB,
"<=x" with every fainter side lobe; tilt_deg -90 to 90 degrees, always
"x..y"; beamwidth_deg 0 to 180 degrees, "<=x" from 0; frequency_mhz 400 to
2000 MHz (range 2 only). Bounds are steps of 0.01 (0.1 MHz), each one a value
at which the row complies: rounded to the safe side. Empty without a verdict,
or where the row's formula does not use COLUMN.

Exit status: 0 every row screened; 1 some rows had errors; 2 the input could
not be read, an output not written or memory ran out (with a one-line message).

Options:
  -d, --delimiter CHAR  the delimiter of input and output (\t for a tab)
  -t, --tab             the tab delimiter
      --decimal-comma   write thresholds and ratios with ","
      --decimal-point   write thresholds and ratios with "."
      --input-decimal-comma  read numbers with the decimal comma, "." grouping
      --input-decimal-point  read numbers with the decimal point, "," grouping
  -o, --output FILE     write the output to FILE instead of standard output
      --sites FILE      write the site summary to FILE (needs a site column)
      --solve COLUMN    add the values of COLUMN at which each row complies
  -h, --help            show this help and exit
      --version         show the version and exit
  --                    end of options: what follows is the input file
The files of -o and --sites are written to a temporary file beside them and
renamed at the end, so that a failed or interrupted run never leaves a
half-written file under their names; "-" is standard output. A symbolic link
is written through to the file it names, and stays a link; a name that is not
a regular file (a device, a pipe, /dev/stdout) is written directly; a file you
may not write is refused. The input, -o and --sites must be three different
files (compared after following links), or the run stops with exit status 2
before writing anything.
)";

// Bad rows go to standard error; on a terminal, inputs of more than a million rows also get a
// progress line, which is cleared before an error line is written over it.
class TerminalReport : public k52::screen::ScreeningReport {
public:
    explicit TerminalReport(bool showProgress) : showProgress_(showProgress) {}

    // Erases a progress line that is still showing when the report goes out of scope, so that a
    // message printed afterwards, such as a failed commit in run, starts on an empty line.
    ~TerminalReport() override { clearProgress(); }

    void rowError(std::uint64_t line, std::string_view error) override {
        clearProgress();
        // The precision of %.*s is an int and bounds the read, which matters because a string_view
        // need not end with a null character.
        std::fprintf(stderr, "k52-screen: line %llu: %.*s\n", static_cast<unsigned long long>(line),
                     static_cast<int>(error.size()), error.data());
    }

    // Each call replaces the previous progress line in place. The percentage is a whole number
    // rounded down: 999 bytes read of 1000 expected give 99.
    void progress(std::uint64_t rows, std::uint64_t bytesRead, std::size_t expectedBytes) override {
        // Exactly 1,000,000 rows still print nothing; the first count that can show is 1,000,001.
        if (!showProgress_ || rows <= 1'000'000) {
            return;
        }
        clearProgress();
        // An expected size of zero leaves the percentage out, which also keeps the division below
        // from dividing by zero.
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

    // Prints just as note() does. It does not end the program: the exit status comes from the
    // value that screenCsv returns.
    void fatal(std::string_view message) override { note(message); }

    void note(std::string_view message) override {
        clearProgress();
        std::fprintf(stderr, "k52-screen: %.*s\n", static_cast<int>(message.size()),
                     message.data());
    }

private:
    // The carriage return moves to the start of the line and the escape sequence erases from there
    // to its end. Both are sent only while a progress line is showing, so standard error that is
    // not a terminal never receives them.
    void clearProgress() {
        if (progressShown_) {
            std::fputs("\r\x1b[K", stderr);
            progressShown_ = false;
        }
    }

    bool showProgress_;
    // True between printing a progress line, which has no line end of its own, and erasing it. It
    // can become true only when showProgress_ is.
    bool progressShown_ = false;
};

// Returns the status instead of exiting, so that callers can write "return usageError(...)". In
// parseArguments the int becomes a filled optional, which run takes as the signal to stop.
int usageError(const std::string& message) {
    std::fprintf(stderr, "k52-screen: %s\nTry 'k52-screen --help'.\n", message.c_str());
    return k52::screen::kRunFailed;
}

// The reason arrives as a finished string, so a call that passes strerror(errno) has read errno
// before anything is printed here that could change it.
int fileError(const char* what, const std::string& path, const std::string& reason) {
    std::fprintf(stderr, "k52-screen: %s %s: %s\n", what, path.c_str(), reason.c_str());
    return k52::screen::kRunFailed;
}

// Writes the help or the version; exit status 2, with the reason, when it cannot be written.
int show(std::string_view what, std::string_view text) {
    // fwrite may only fill the stream's buffer, so a full disk or a closed descriptor can show up
    // as late as the flush. Both are checked before success is returned.
    if (std::fwrite(text.data(), 1, text.size(), stdout) != text.size() ||
        std::fflush(stdout) != 0) {
        std::fprintf(stderr, "k52-screen: cannot write the %.*s: %s\n",
                     static_cast<int>(what.size()), what.data(), std::strerror(errno));
        return k52::screen::kRunFailed;
    }
    return 0;
}

#ifndef _WIN32
// A descriptor 0, 1 or 2 that the caller closed (2>&-) would be taken by the first file opened,
// and messages or the summary would land in the output. Each is opened on /dev/null in the
// direction that fails, so that writing to a closed standard output still fails as it would
// have.
bool makeStandardDescriptorsValid() {
    // The ascending order matters: open returns the lowest free descriptor, and once the loop
    // reaches fd all lower ones are in use, so the result has to be fd itself. With only 2 closed,
    // 0 and 1 pass the test and open yields 2.
    for (int fd = 0; fd <= 2; ++fd) {
        // EBADF is what tells a closed descriptor from one that is open. Descriptor 0 is opened
        // for writing only, so reads from it fail; 1 and 2 are opened for reading only, so writes
        // to them fail.
        if (fcntl(fd, F_GETFD) == -1 && errno == EBADF &&
            open("/dev/null", fd == 0 ? O_WRONLY : O_RDONLY) != fd) {
            return false;
        }
    }
    return true;
}
#endif

// Gives the delimiter byte, or nothing when the text cannot serve as one. What it accepts stays
// within what CsvReader::setDelimiter allows, which rules out a quote, a carriage return and a
// line feed.
std::optional<char> delimiterNamed(std::string_view text) {
    // The first literal is two characters, a backslash and a t, as they arrive when the shell does
    // not expand them. A real tab character is a text of length one and passes through the checks
    // below.
    if (text == "\\t" || text == "tab") {
        return '\t';
    }
    // The length is tested first, so text[0] is not read from an empty text. The cast is needed
    // because char may be signed, in which case a byte such as 0xA7 would compare as negative and
    // pass as below 0x80.
    if (text.size() != 1 || text[0] == '"' || text[0] == '\r' || text[0] == '\n' ||
        static_cast<unsigned char>(text[0]) >= 0x80) {
        return std::nullopt;
    }
    return text[0];
}

// What the command line asked for. An empty input and "-" both mean standard input, "-" as output
// or sites means standard output, and sites without a value means that no summary was requested.
struct Arguments {
    std::string input;
    std::string output = "-";
    std::optional<std::string> sites;
    k52::screen::ScreeningOptions options;
};

// Reads the command line into `arguments`; an exit status when the program is done already.
std::optional<int> parseArguments(int argc, char* argv[], Arguments& arguments) {
    bool optionsEnded = false;
    // Kept apart from arguments.input because an empty argument counts as the input file too:
    // after "" a second file name is still refused, although the stored name is empty.
    bool haveInput = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        // A lone "-" is a file name, not an option, and after "--" everything is a file name, even
        // one that begins with a dash.
        if (optionsEnded || arg == "-" || !arg.starts_with('-')) {
            if (haveInput) {
                return usageError("only one input file can be given");
            }
            arguments.input = arg;
            haveInput = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        // An option with a value: "-d;", "-d ;", "--delimiter=;" or "--delimiter ;".
        std::string_view name = arg;
        // No value and an empty value are different: "--output=" holds an empty value and is
        // refused after the loop, while "--output" alone has none yet and takes the next argument.
        std::optional<std::string_view> value;
        if (arg.starts_with("--")) {
            // Only the first equals sign splits the argument, so "--delimiter==" sets the
            // delimiter to "=".
            if (const std::size_t equals = arg.find('='); equals != std::string_view::npos) {
                name = arg.substr(0, equals);
                value = arg.substr(equals + 1);
            }
        } else if (arg.size() > 2) {
            // Everything after the letter is the value: "-d;" splits into "-d" and ";". Short
            // options therefore cannot be combined: "-th" becomes "-t" with the value "h" and is
            // rejected below as an unknown option.
            name = arg.substr(0, 2);
            value = arg.substr(2);
        }
        // An option that takes a value must be listed here as well as handled below. Its branch
        // dereferences value without a check, relying on the test that follows to have filled it.
        const bool takesValue = name == "-d" || name == "--delimiter" || name == "-o" ||
                                name == "--output" || name == "--sites" || name == "--solve";
        if (takesValue && !value) {
            if (i + 1 == argc) {
                return usageError("option " + std::string(name) + " needs a value");
            }
            // The next argument is taken whatever it looks like, so "-o -" names standard output.
            // Advancing i keeps the loop from reading it again as an option or as the input file.
            value = argv[++i];
        } else if (!takesValue && value) {
            return usageError("unknown option " + std::string(arg));
        }

        // Help and version act as soon as they are reached: a mistake earlier on the command line
        // is reported instead of them, and later arguments are not looked at. The 0 that show
        // returns is a filled optional, so run still stops there.
        if (name == "-h" || name == "--help") {
            return show("help", kHelp);
        }
        if (name == "--version") {
            return show("version", "k52-screen " K52_VERSION "\n");
        }
        if (name == "-d" || name == "--delimiter") {
            // Options are applied in order and a later one replaces an earlier one: "-d ; -t" ends
            // with the tab.
            arguments.options.delimiter = delimiterNamed(*value);
            if (!arguments.options.delimiter) {
                return usageError("the delimiter must be one character other than a quote or a "
                                  "line break, or \\t for a tab");
            }
        } else if (name == "-t" || name == "--tab") {
            arguments.options.delimiter = '\t';
        } else if (name == "--decimal-comma") {
            arguments.options.decimalSeparator = ',';
        } else if (name == "--decimal-point") {
            arguments.options.decimalSeparator = '.';
        } else if (name == "--input-decimal-comma") {
            arguments.options.inputDecimalSeparator = ',';
        } else if (name == "--input-decimal-point") {
            arguments.options.inputDecimalSeparator = '.';
        } else if (name == "-o" || name == "--output") {
            arguments.output = *value;
        } else if (name == "--sites") {
            arguments.sites = *value;
        } else if (name == "--solve") {
            const std::optional<k52::screen::Column> column = k52::screen::columnNamed(*value);
            // Two steps can fail, an unknown name or a column for which fieldOfColumn gives
            // nothing. Either way solve stays empty and the one message below covers both.
            arguments.options.solve = column ? k52::screen::fieldOfColumn(*column) : std::nullopt;
            if (!arguments.options.solve) {
                return usageError("--solve needs one of h, h2, a, d, sidelobe_db, tilt_deg, "
                                  "beamwidth_deg or frequency_mhz");
            }
        } else {
            return usageError("unknown option " + std::string(arg));
        }
    }
    if (arguments.output.empty() || (arguments.sites && arguments.sites->empty())) {
        return usageError("an empty file name was given");
    }
    // An optional without a value never equals a string, so this holds only when --sites was
    // given. It also catches "--sites -" without -o, where both would go to standard output.
    // Different spellings of one file are left to refuseSameFiles.
    if (arguments.sites == arguments.output) {
        return usageError("the output and the site summary need different files");
    }
    return std::nullopt;
}

// The input, -o and --sites must be three files: a run that wrote one over another would lose
// the screened output or the input itself. Compared by what they are, not by their names.
std::optional<int> refuseSameFiles(const Arguments& arguments, std::FILE* input) {
    // The role and the name serve the message; the comparison uses the key alone, which may be
    // absent.
    struct Named {
        const char* role;
        std::string name;
        std::optional<k52::screen::FileKey> key;
    };
    // Standard output is looked up by its descriptor, because the shell may have redirected it to
    // a file that is also the input or the summary.
    auto outputNamed = [](const char* role, const std::string& path) {
        return Named{role, path == "-" ? "standard output" : path,
                     path == "-" ? k52::screen::keyOfDescriptor(STDOUT_FILENO)
                                 : k52::screen::keyOfOutput(path)};
    };
    std::vector<Named> files;
    // The key is taken from the stream that is already open, which is why run opens the input
    // before calling this.
    files.push_back({"the input", input == stdin ? "standard input" : arguments.input,
                     k52::screen::keyOfDescriptor(fileno(input))});
    files.push_back(outputNamed("the output", arguments.output));
    if (arguments.sites) {
        files.push_back(outputNamed("the site summary", *arguments.sites));
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Starting at i + 1 compares each pair once and no file with itself: with three files the
        // pairs are 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < files.size(); ++j) {
            // The test for a key comes first because two empty optionals compare equal, and two
            // files without a key would otherwise count as the same one.
            if (files[i].key && files[i].key == files[j].key) {
                std::fprintf(stderr, "k52-screen: %s (%s) and %s (%s) are the same file\n",
                             files[i].role, files[i].name.c_str(), files[j].role,
                             files[j].name.c_str());
                return k52::screen::kRunFailed;
            }
        }
    }
    return std::nullopt;
}

int run(int argc, char* argv[]) {
    Arguments arguments;
    if (const std::optional<int> done = parseArguments(argc, argv, arguments)) {
        return *done;
    }

    std::FILE* file = stdin;
    if (!arguments.input.empty() && arguments.input != "-") {
#ifdef _WIN32
        file = k52::screen::windows::openFile(arguments.input, "rb");
#else
        file = std::fopen(arguments.input.c_str(), "rb");
#endif
        if (file == nullptr) {
            return fileError("cannot open", arguments.input, std::strerror(errno));
        }
    }
    // Closes the input on each way out of run, exceptions included, and leaves stdin open. Being
    // declared before the output files, it is destroyed after them.
    struct Closer {
        std::FILE* file;
        ~Closer() {
            if (file != stdin) {
                std::fclose(file);
            }
        }
    } closer{file};
    // Has to come before the outputs are opened, so that a refused run has not touched or created
    // any of them.
    if (const std::optional<int> refused = refuseSameFiles(arguments, file)) {
        return *refused;
    }
    // Declared outside the test because file() and commit() are used further down; with "-" it is
    // never opened, and each later use is behind the same test. When a later step returns early,
    // its destructor runs without a commit.
    k52::screen::OutputFile outputFile;
    if (arguments.output != "-" && !outputFile.open(arguments.output)) {
        return fileError("cannot create", arguments.output, outputFile.failure());
    }
    // False both without --sites and with "--sites -"; in neither case is there a file to open or
    // commit.
    const bool sitesToFile = arguments.sites && *arguments.sites != "-";
    k52::screen::OutputFile sitesFile;
    if (sitesToFile && !sitesFile.open(*arguments.sites)) {
        return fileError("cannot create", *arguments.sites, sitesFile.failure());
    }
    k52::screen::FileSource input(file);
    k52::screen::FileSink output(arguments.output == "-" ? stdout : outputFile.file());
    // Without --sites this sink wraps stdout but is not handed to the screening. With "--sites -"
    // the main output is a file, since parseArguments refuses "-" for both, so the two never mix
    // on standard output.
    k52::screen::FileSink sites(sitesToFile ? sitesFile.file() : stdout);
    if (arguments.sites) {
        // The options hold only a pointer, so the sink must live until screenCsv has returned.
        arguments.options.sites = &sites;
    }
    int status = 0;
    {
        // The block around the report ends its life before the commits, so its destructor clears
        // the progress line before a commit error can be printed. Progress is shown only when
        // standard error is a terminal.
        TerminalReport report(isatty(STDERR_FILENO) == 1);
        status = k52::screen::screenCsv(input, output, report, arguments.options);
    }
    if (status == k52::screen::kRunFailed) {
        return status; // the output files are removed unfinished
    }
    // A run in which some rows had errors is committed too, as only kRunFailed returns above. The
    // screened output goes first, and if its commit fails the site summary is not committed.
    if (arguments.output != "-" && !outputFile.commit()) {
        return fileError("cannot write", arguments.output, outputFile.failure());
    }
    if (sitesToFile && !sitesFile.commit()) {
        return fileError("cannot write", *arguments.sites, sitesFile.failure());
    }
    return status;
}

} // namespace

int main(int argc, char* argv[]) {
#ifdef _WIN32
    // The C library's argv is in the ANSI code page, which may not hold a file's name.
    std::vector<std::string> utf8 = k52::screen::windows::arguments();
    // These point into the strings of utf8, which must stay alive and unchanged for as long as
    // argv is used.
    std::vector<char*> pointers;
    for (std::string& argument : utf8) {
        pointers.push_back(argument.data());
    }
    // Counted before the null pointer is added, so that argv[argc] is null, as the C convention
    // for argv has it.
    argc = static_cast<int>(pointers.size());
    pointers.push_back(nullptr);
    argv = pointers.data();
    k52::screen::windows::useBinaryStreams();
#else
#ifdef SIGXFSZ
    // Beyond `ulimit -f` a write then fails with EFBIG, reported like any write error, instead
    // of the signal ending the program.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Must run before anything opens a file, because the first file opened would take a free
    // descriptor from 0 to 2.
    if (!makeStandardDescriptorsValid()) {
        return k52::screen::kRunFailed;
    }
#endif
    // Unwinding removes the temporary files, which an uncaught exception would leave behind.
    try {
        return run(argc, argv);
    } catch (const std::bad_alloc&) {
        // Writes a fixed text, so reporting the lack of memory does not build a string that would
        // need more of it.
        std::fputs("k52-screen: out of memory\n", stderr);
        return k52::screen::kRunFailed;
    }
}
