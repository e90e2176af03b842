// SPDX-License-Identifier: Apache-2.0
// Runs the installed-to-be executable as a user would and checks its exit status and streams.
#include "cli/rowscreener.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const std::string kHeader =
    "id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,tilt_deg,beamwidth_deg\n";
const std::string kGood = "s1,150,2,1,12,,,5,,,\n";
const std::string kBad = "s2,150,2,1,12,,,,,,\n";

// AddressSanitizer reserves more address space than the tests' limits on it allow (GCC names it
// with a macro, clang as a feature).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kAddressSanitized = true;
#else
constexpr bool kAddressSanitized = false;
#endif
#else
constexpr bool kAddressSanitized = false;
#endif

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string shellQuoted(const fs::path& path) {
    std::string quoted(1, '\'');
    quoted += path.string();
    quoted += '\'';
    return quoted;
}

struct Outcome {
    int status;
    std::string out;
    std::string err;
};

class ProgramTest : public ::testing::Test {
protected:
    // One folder per test, directly in the temporary directory: a parameterised test's name
    // ("ExitsWithTwoAndOneLine/MissingFile") would otherwise make a nested one whose parent
    // stays behind.
    void SetUp() override {
        std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::replace(name.begin(), name.end(), '/', '-');
        dir_ = fs::temp_directory_path() /
               ("k52-screen-test-" + std::to_string(::getpid()) + "-" + name);
        fs::create_directory(dir_);
    }
    void TearDown() override {
        fs::remove_all(dir_);
        EXPECT_EQ(dir_.parent_path(), fs::temp_directory_path());
        EXPECT_FALSE(fs::exists(dir_));
    }

    fs::path write(const std::string& name, const std::string& text) {
        const fs::path path = dir_ / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // Runs `k52-screen <arguments> < stdinText`; `redirect` replaces the capture of standard
    // output.
    Outcome runProgram(const std::string& arguments, const std::string& stdinText = "",
                       const std::string& redirect = "") {
        const fs::path in = write("stdin", stdinText);
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string command = prefix_ + "'" K52_SCREEN_PATH "' " + arguments + " < '" +
                                    in.string() + "' " +
                                    (redirect.empty() ? "> '" + out.string() + "'" : redirect) +
                                    " 2> '" + err.string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return {WEXITSTATUS(raw), fs::exists(out) ? readFile(out) : "", readFile(err)};
    }

    // Runs `k52-screen <arguments> <redirections>`, the redirections spelled out; standard output
    // and error are read from the files "stdout" and "stderr" of the test's folder if they exist.
    Outcome runRedirected(const std::string& arguments, const std::string& redirections) {
        const std::string command =
            prefix_ + "'" K52_SCREEN_PATH "' " + arguments + " " + redirections;
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        return {WEXITSTATUS(raw), fs::exists(out) ? readFile(out) : "",
                fs::exists(err) ? readFile(err) : ""};
    }

    fs::path dir_;
    std::string prefix_; // shell text before the program: a folder to run in, the environment
};

std::vector<std::string> namesIn(const fs::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

// Replaces every "%DIR%" in `text` with `dir`.
std::string withDir(std::string text, const std::string& dir) {
    for (std::size_t at = 0; (at = text.find("%DIR%", at)) != std::string::npos; at += dir.size()) {
        text.replace(at, 5, dir);
    }
    return text;
}

TEST_F(ProgramTest, EveryRowScreenedExitsWithZero) {
    const Outcome fromFile = runProgram(shellQuoted(write("sites.csv", kHeader + kGood)));
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.err, "");
    EXPECT_NE(fromFile.out.find("s1,150,2,1,12,,,5,,,,157.08,785.4,,,,,,,\n"), std::string::npos);

    const Outcome fromStdin = runProgram("-", kHeader + kGood);
    EXPECT_EQ(fromStdin.status, 0);
    EXPECT_EQ(fromStdin.out, fromFile.out);
    EXPECT_EQ(runProgram("", kHeader + kGood).out, fromFile.out);
}

TEST_F(ProgramTest, BadRowsExitWithOneAndNameTheirLines) {
    const Outcome o = runProgram("", kHeader + kBad + kGood + kBad);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "k52-screen: line 2: d: Insert d value\n"
                     "k52-screen: line 4: d: Insert d value\n");
    EXPECT_NE(o.out.find("s1,150,2,1,12,,,5,,,,157.08,785.4,,,,,,,\n"), std::string::npos);
}

struct Unreadable {
    const char* name;
    std::string arguments; // %DIR% stands for the test's directory
    std::string stdinText;
    const char* message; // the start of what standard error shows
    int lines;           // a usage error adds a hint to the message
    friend void PrintTo(const Unreadable& c, std::ostream* out) { *out << c.name; }
};

class UnreadableTest : public ProgramTest, public ::testing::WithParamInterface<Unreadable> {};

TEST_P(UnreadableTest, ExitsWithTwoAndOneLine) {
    const Unreadable& c = GetParam();
    std::string arguments = c.arguments;
    if (const auto at = arguments.find("%DIR%"); at != std::string::npos) {
        arguments.replace(at, 5, shellQuoted(dir_));
    }
    const Outcome o = runProgram(arguments, c.stdinText);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.out, "");
    EXPECT_TRUE(o.err.starts_with(c.message)) << o.err;
    EXPECT_EQ(std::count(o.err.begin(), o.err.end(), '\n'), c.lines) << o.err;
}

const Unreadable kUnreadable[] = {
    {"MissingFile", "/nonexistent/sites.csv", "", "k52-screen: cannot open /nonexistent/sites.csv",
     1},
    {"Directory", "%DIR%", "", "k52-screen: cannot read the input", 1},
    {"EmptyInput", "", "", "k52-screen: the input is empty", 1},
    {"MissingColumn", "", "id,frequency_mhz\n1,150\n",
     "k52-screen: the header has no column \"accessibility\"", 1},
    {"UnknownOption", "--fast", kHeader, "k52-screen: unknown option --fast\nTry", 2},
    {"TwoFiles", "a.csv b.csv", kHeader, "k52-screen: only one input file can be given\nTry", 2},
    {"OptionWithoutValue", "-o", kHeader, "k52-screen: option -o needs a value\nTry", 2},
    {"LongDelimiter", "-d ab", kHeader, "k52-screen: the delimiter must be one character", 2},
    {"QuoteDelimiter", "--delimiter='\"'", kHeader, "k52-screen: the delimiter must be one", 2},
    {"ValueForAFlag", "--tab=x", kHeader, "k52-screen: unknown option --tab=x\nTry", 2},
    {"SameOutputAndSites", "-o x.csv --sites x.csv", kHeader,
     "k52-screen: the output and the site summary need different files\nTry", 2},
    {"BothToStandardOutput", "--sites -", kHeader,
     "k52-screen: the output and the site summary need different files\nTry", 2},
    {"SitesWithoutSiteColumn", "--sites %DIR%/sites.csv", kHeader,
     "k52-screen: a site summary needs a column \"site\"", 1},
    {"OutputInMissingFolder", "-o /nonexistent/out.csv", kHeader,
     "k52-screen: cannot create /nonexistent/out.csv: No such file or directory", 1},
};

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadableTest, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, OutputThatCannotBeWrittenExitsWithTwo) {
    const Outcome o = runProgram("", kHeader + kGood, "> /dev/full");
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.starts_with("k52-screen: cannot write the output")) << o.err;
}

// The help and the version are output like any other: when they cannot be written, the run
// fails with the reason.
TEST_F(ProgramTest, HelpAndVersionThatCannotBeWrittenExitWithTwo) {
    const struct {
        const char* option;
        const char* redirect;
        const char* message;
    } cases[] = {
        {"--help", "> /dev/full", "k52-screen: cannot write the help: No space left on device\n"},
        {"--version", "> /dev/full",
         "k52-screen: cannot write the version: No space left on device\n"},
        {"-h", ">&-", "k52-screen: cannot write the help: Bad file descriptor\n"},
        {"--version", ">&-", "k52-screen: cannot write the version: Bad file descriptor\n"},
    };
    for (const auto& c : cases) {
        const Outcome o = runProgram(c.option, "", c.redirect);
        EXPECT_EQ(o.status, 2) << c.option << " " << c.redirect;
        EXPECT_EQ(o.err, c.message) << c.option << " " << c.redirect;
    }
}

TEST_F(ProgramTest, HelpAndVersion) {
    const Outcome help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: k52-screen [OPTION]... [FILE]\n"));
    EXPECT_NE(help.out.find("below the threshold as printed"), std::string::npos);
    EXPECT_EQ(runProgram("-h").out, help.out);
    EXPECT_EQ(runProgram("-t --help").out, help.out);

    const Outcome version = runProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "k52-screen " K52_VERSION "\n");
}

// The help names every input column, each on a line of its own, and every result column, as
// does the manual page.
TEST_F(ProgramTest, HelpNamesEveryColumn) {
    const std::string help = runProgram("--help").out;
    for (const std::string_view name : k52::screen::kColumnNames) {
        EXPECT_NE(help.find("\n  " + std::string(name) + ' '), std::string::npos) << name;
    }
    const std::string page = readFile(K52_SOURCE_DIR "/cli/k52-screen.1");
    for (const k52::screen::ResultColumn& column : k52::screen::kResultColumns) {
        EXPECT_NE(help.find(column.name), std::string::npos) << column.name;
        const std::string name(column.name);
        EXPECT_TRUE(page.find(".B " + name) != std::string::npos ||
                    page.find(".BR " + name) != std::string::npos)
            << name;
    }
}

// The manual page is written by hand: it must name every option and column that --help names,
// and carry the program's version.
TEST_F(ProgramTest, ManualPageMatchesTheHelp) {
    const std::string help = runProgram("--help").out;
    const std::string page = readFile(K52_SOURCE_DIR "/cli/k52-screen.1");
    // troff writes a minus sign as "\-".
    auto inTroff = [](std::string text) {
        for (std::size_t at = 0; (at = text.find('-', at)) != std::string::npos; at += 2) {
            text.replace(at, 1, "\\-");
        }
        return text;
    };
    // Lines that name an option ("  -d, --delimiter CHAR  ...") or a column ("  site  ...").
    std::istringstream lines(help);
    std::string line;
    int names = 0;
    while (std::getline(lines, line)) {
        if (line.size() < 3 || !line.starts_with("  ") || line[2] == ' ') {
            continue;
        }
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (!word.starts_with('-')) {
            EXPECT_NE(page.find(".B " + word + "\n"), std::string::npos) << word;
            ++names;
            continue;
        }
        do {
            if (word.ends_with(',')) {
                word.pop_back();
            }
            EXPECT_NE(page.find(inTroff(word)), std::string::npos) << word;
            ++names;
        } while (words >> word && word.starts_with('-'));
    }
    EXPECT_GT(names, 0);
    EXPECT_NE(page.find("\"k52-screen " K52_VERSION "\""), std::string::npos);
}

// Options and their values in each of their spellings, and "--" before a file name that
// begins with "-".
TEST_F(ProgramTest, OptionSpellings) {
    const std::string tabbed = "frequency_mhz\taccessibility\tdirectivity\th\n150\t1\t1\t10\n";
    const std::string row = "150\t1\t1\t10\t1608.5\t8042.48\t\t\t\t\t\t\t\n";
    write("-odd.csv", tabbed);
    prefix_ = "cd " + shellQuoted(dir_) + " && ";
    for (const char* arguments : {"", "-t", "--tab", "-d '\t'", "-d'\t'", "--delimiter=tab",
                                  "--delimiter '\t' -", "-t -- -odd.csv", "-- -odd.csv"}) {
        const Outcome o = runProgram(arguments, tabbed);
        EXPECT_EQ(o.status, 0) << arguments << o.err;
        EXPECT_TRUE(o.out.ends_with(row)) << arguments << o.out;
    }
    const Outcome point = runProgram("--decimal-comma --decimal-point", tabbed);
    EXPECT_TRUE(point.out.ends_with(row)) << point.out;
    const Outcome comma = runProgram("--decimal-comma", tabbed);
    EXPECT_TRUE(comma.out.ends_with("150\t1\t1\t10\t1608,5\t8042,48\t\t\t\t\t\t\t\n")) << comma.out;
}

// --solve takes an input column of a number the formulas use, in any case; anything else is a
// usage error before anything is read.
TEST_F(ProgramTest, SolveNamesANumberColumn) {
    const std::string csv = "frequency_mhz,accessibility,directivity,h,eirp_w\n150,1,1,10,2000\n";
    const Outcome h = runProgram("--solve H", csv);
    EXPECT_EQ(h.status, 0) << h.err;
    EXPECT_TRUE(
        h.out.ends_with(",compliant_h_general_public,compliant_h_occupational\n"
                        "150,1,1,10,2000,1608.5,8042.48,assess,compliant,1.244,0.2487,2000,,,"
                        ">=10.93,>=5.99\n"))
        << h.out;
    for (const char* arguments : {"--solve eirp_w", "--solve site", "--solve=x", "--solve"}) {
        const Outcome o = runProgram(arguments, csv);
        EXPECT_EQ(o.status, 2) << arguments;
        EXPECT_TRUE(o.out.empty()) << arguments;
    }
}

// -o puts the output under its name only when the run is complete, and never leaves a
// temporary file.
class OutputFileTest : public ProgramTest {
protected:
    void SetUp() override {
        ProgramTest::SetUp();
        out_ = dir_ / "out";
        fs::create_directories(out_);
    }
    std::vector<std::string> outFiles() const { return namesIn(out_); }
    fs::path out_;
};

TEST_F(OutputFileTest, WritesTheFileAndNothingElse) {
    const Outcome o = runProgram("-o " + shellQuoted(out_ / "screened.csv") + " --sites " +
                                     shellQuoted(out_ / "sites.csv"),
                                 "site," + kHeader + "m," + kGood + "m," + kBad);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.out, "");
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"screened.csv", "sites.csv"}));
    EXPECT_TRUE(readFile(out_ / "screened.csv").starts_with("site,id,")) << o.err;
    EXPECT_TRUE(readFile(out_ / "sites.csv")
                    .ends_with("m,2,0,,,,,not screened: line 2 (no eirp_w) and 1 more row,,\n"));
    // The file gets the usual permissions, not the private ones of a temporary file.
    EXPECT_NE(fs::status(out_ / "screened.csv").permissions() & fs::perms::others_read,
              fs::perms::none);
}

TEST_F(OutputFileTest, AFailedRunLeavesTheOldFile) {
    const fs::path target = out_ / "screened.csv";
    std::ofstream(target) << "old\n";
    const Outcome o = runProgram("-o " + shellQuoted(target), "id,frequency_mhz\n1,150\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(readFile(target), "old\n");
    EXPECT_EQ(outFiles(), std::vector<std::string>{"screened.csv"});
}

TEST_F(OutputFileTest, UnwritableFolderLeavesNoFile) {
    write("plain-file", "");
    std::vector<fs::path> targets = {dir_ / "missing" / "screened.csv",
                                     dir_ / "plain-file" / "screened.csv"};
    if (::geteuid() != 0) {
        fs::permissions(out_, fs::perms::owner_read | fs::perms::owner_exec);
        targets.push_back(out_ / "screened.csv");
    }
    for (const fs::path& target : targets) {
        const Outcome o = runProgram("-o " + shellQuoted(target), kHeader + kGood);
        EXPECT_EQ(o.status, 2) << target;
        EXPECT_TRUE(o.err.starts_with("k52-screen: cannot create " + target.string() + ": "))
            << o.err;
        EXPECT_FALSE(fs::exists(target));
    }
    fs::permissions(out_, fs::perms::owner_all);
    EXPECT_TRUE(outFiles().empty());
}

// Special files are written to as they are.
TEST_F(OutputFileTest, DeviceIsWrittenDirectly) {
    EXPECT_EQ(runProgram("-o /dev/null", kHeader + kGood).status, 0);
    EXPECT_EQ(runProgram("-o /dev/full", kHeader + kGood).status, 2);
}

// A symbolic link is written through to the file it names, in one hop or several, relative or
// absolute, and stays a link; a link to a file not yet there creates that file.
TEST_F(OutputFileTest, LinksAreWrittenThrough) {
    const fs::path data = out_ / "data";
    fs::create_directory(data);
    fs::create_symlink("data/real.csv", out_ / "link.csv");
    fs::create_symlink(out_ / "link.csv", out_ / "link-to-link.csv");
    fs::create_symlink("new.csv", data / "dangling.csv");
    for (const char* name : {"link.csv", "link-to-link.csv"}) {
        std::ofstream(data / "real.csv") << "old\n";
        const Outcome o = runProgram("-o " + shellQuoted(out_ / name), kHeader + kGood);
        EXPECT_EQ(o.status, 0) << name << o.err;
        EXPECT_TRUE(fs::is_symlink(out_ / name)) << name;
        EXPECT_TRUE(readFile(data / "real.csv").starts_with("id,frequency_mhz,")) << name;
    }
    const Outcome o = runProgram("--sites - -o " + shellQuoted(data / "dangling.csv"),
                                 "site," + kHeader + "m," + kGood);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(fs::is_symlink(data / "dangling.csv"));
    EXPECT_TRUE(readFile(data / "new.csv").starts_with("site,id,"));
    EXPECT_EQ(outFiles(), (std::vector<std::string>{"data", "link-to-link.csv", "link.csv"}));
    EXPECT_EQ(namesIn(data), (std::vector<std::string>{"dangling.csv", "new.csv", "real.csv"}));
}

// A link to an open file rather than to a name (/dev/stdout, /dev/fd/1, or one of the user's own
// to /proc/self/fd/1) is written to directly: the output arrives where standard output goes,
// and the link stays.
TEST_F(OutputFileTest, LinksToOpenFilesAreWrittenDirectly) {
    fs::create_symlink("/proc/self/fd/1", out_ / "to-stdout");
    for (const std::string& target :
         {(out_ / "to-stdout").string(), std::string("/dev/stdout"), std::string("/dev/fd/1")}) {
        const Outcome o = runProgram("-o " + shellQuoted(target), kHeader + kGood);
        EXPECT_EQ(o.status, 0) << target << o.err;
        EXPECT_TRUE(o.out.starts_with("id,frequency_mhz,")) << target;
    }
    EXPECT_TRUE(fs::is_symlink("/dev/stdout"));
    EXPECT_TRUE(fs::is_symlink(out_ / "to-stdout"));
    EXPECT_EQ(outFiles(), std::vector<std::string>{"to-stdout"});
}

// A file the user may not write is refused, as the shell's ">" refuses it, even where the folder
// would let a temporary file be renamed over it. Root may write any file, so as root the program
// runs as nobody against a file of root's.
TEST_F(OutputFileTest, FileTheUserMayNotWriteIsRefused) {
    const fs::path target = out_ / "locked.csv";
    std::ofstream(target) << "old\n";
    fs::permissions(out_, fs::perms::all);
    if (::geteuid() == 0) {
        if (std::system("command -v setpriv > /dev/null") != 0) {
            GTEST_SKIP() << "running as root without setpriv to run the program as another user";
        }
        fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write |
                                    fs::perms::group_read | fs::perms::others_read);
        prefix_ = "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    } else {
        fs::permissions(target,
                        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    }
    const Outcome o = runProgram("-o " + shellQuoted(target), kHeader + kGood);
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "k52-screen: cannot create " + target.string() + ": Permission denied\n");
    EXPECT_EQ(readFile(target), "old\n");
    EXPECT_EQ(outFiles(), std::vector<std::string>{"locked.csv"});
}

// A loop of links, or a chain longer than the system follows, is refused with the system's
// reason, as the shell's ">" refuses it; every link stays a link. A chain the system does follow
// is written through.
TEST_F(OutputFileTest, LinkLoopsAndOverlongChainsAreRefused) {
    const std::string loop = "Too many levels of symbolic links";
    for (const int links : {1, 2, 3}) {
        const fs::path folder = out_ / ("loop" + std::to_string(links));
        fs::create_directory(folder);
        for (int i = 0; i < links; ++i) {
            fs::create_symlink(std::to_string((i + 1) % links), folder / std::to_string(i));
        }
        const Outcome o = runProgram("-o " + shellQuoted(folder / "0"), kHeader + kGood);
        EXPECT_EQ(o.status, 2) << links;
        EXPECT_EQ(o.err,
                  "k52-screen: cannot create " + (folder / "0").string() + ": " + loop + "\n");
        for (int i = 0; i < links; ++i) {
            EXPECT_TRUE(fs::is_symlink(folder / std::to_string(i))) << links;
        }
        EXPECT_EQ(namesIn(folder).size(), std::size_t(links));
    }
    // Links 1 to 41, each to the next; 41 names real.csv. From 1 that is 41 links, from 2 it is 40.
    const fs::path chain = out_ / "chain";
    fs::create_directory(chain);
    std::ofstream(chain / "real.csv") << "old\n";
    for (int i = 1; i <= 41; ++i) {
        fs::create_symlink(i == 41 ? std::string("real.csv") : std::to_string(i + 1),
                           chain / std::to_string(i));
    }
    const Outcome tooLong = runProgram("-o " + shellQuoted(chain / "1"), kHeader + kGood);
    EXPECT_EQ(tooLong.status, 2);
    EXPECT_EQ(tooLong.err,
              "k52-screen: cannot create " + (chain / "1").string() + ": " + loop + "\n");
    EXPECT_TRUE(fs::is_symlink(chain / "1"));
    EXPECT_EQ(readFile(chain / "real.csv"), "old\n");
    const Outcome followed = runProgram("-o " + shellQuoted(chain / "2"), kHeader + kGood);
    EXPECT_EQ(followed.status, 0) << followed.err;
    EXPECT_TRUE(readFile(chain / "real.csv").starts_with("id,frequency_mhz,"));
    EXPECT_TRUE(fs::is_symlink(chain / "2"));
    EXPECT_EQ(namesIn(chain).size(), std::size_t(42));
}

// Beyond `ulimit -f` the output fails as on a full disk: the system's reason, the older file as
// it was, and no temporary file, rather than the limit's signal ending the program.
TEST_F(OutputFileTest, FileSizeLimitIsAWriteError) {
    std::string rows;
    for (int i = 0; i < 200; ++i) {
        rows += kGood;
    }
    const fs::path target = out_ / "screened.csv";
    for (const bool older : {false, true}) {
        if (older) {
            std::ofstream(target) << "old\n";
        }
        prefix_ = "ulimit -f 4; "; // blocks of 512 bytes: far less than the output
        const Outcome o = runProgram("-o " + shellQuoted(target), kHeader + rows);
        EXPECT_EQ(o.status, 2) << older;
        EXPECT_EQ(o.err, "k52-screen: cannot write the output: File too large\n");
        EXPECT_EQ(outFiles(),
                  older ? std::vector<std::string>{"screened.csv"} : std::vector<std::string>{});
        if (older) {
            EXPECT_EQ(readFile(target), "old\n");
        }
    }
}

// Replacing a file keeps its owner, group, mode and hard links. Where a rename cannot keep them
// (another user's file, other links) or the folder allows no new name or no rename over the
// file, the output is copied over the file's own bytes. Cases of another user need root, and run
// the program as nobody (in the group users) through setpriv.
struct KeptFile {
    const char* name;
    fs::perms folder;
    bool rootOfUsers; // the file is root:users rather than the running user's
    fs::perms file;
    bool secondLink;
    bool inPlace; // the same inode afterwards
    friend void PrintTo(const KeptFile& c, std::ostream* out) { *out << c.name; }
};

class KeptFileTest : public ProgramTest, public ::testing::WithParamInterface<KeptFile> {};

constexpr auto kRw = fs::perms::owner_read | fs::perms::owner_write;
constexpr auto kReadable = fs::perms::group_read | fs::perms::others_read;
constexpr auto kGroupRw = fs::perms::group_read | fs::perms::group_write;
constexpr auto kEveryone = fs::perms::all;
constexpr auto kReadOnlyFolder = fs::perms::owner_read | fs::perms::owner_exec |
                                 fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;
constexpr auto kSticky = fs::perms::all | fs::perms::sticky_bit;

TEST_P(KeptFileTest, KeepsTheFileAsItWas) {
    const KeptFile& c = GetParam();
    const bool root = ::geteuid() == 0;
    if (c.rootOfUsers && !root) {
        GTEST_SKIP() << "a file of another user can only be made when the test runs as root";
    }
    if (root && std::system("command -v setpriv > /dev/null") != 0) {
        GTEST_SKIP() << "running as root without setpriv to run the program as another user";
    }
    const fs::path folder = dir_ / "shared";
    fs::create_directory(folder);
    const fs::path target = folder / "screened.csv";
    std::ofstream(target) << "old\n";
    if (c.secondLink) {
        fs::create_hard_link(target, folder / "other.csv");
    }
    if (root) {
        // The running user is nobody, in the group users (100).
        const uid_t owner = c.rootOfUsers ? 0 : 65534;
        ASSERT_EQ(::chown(target.c_str(), owner, 100), 0);
        prefix_ = "setpriv --reuid=65534 --regid=65534 --groups=100 ";
    }
    fs::permissions(target, c.file);
    fs::permissions(dir_, kEveryone);
    fs::permissions(folder, c.folder);
    struct stat before {};
    ASSERT_EQ(::stat(target.c_str(), &before), 0);
    const Outcome o = runProgram("-o " + shellQuoted(target), kHeader + kGood);
    fs::permissions(folder, fs::perms::owner_all);
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_TRUE(readFile(target).starts_with("id,frequency_mhz,")) << o.err;
    struct stat after {};
    ASSERT_EQ(::stat(target.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode & 07777, before.st_mode & 07777);
    EXPECT_EQ(after.st_ino == before.st_ino, c.inPlace);
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    if (c.secondLink) {
        EXPECT_EQ(readFile(folder / "other.csv"), readFile(target));
    }
    EXPECT_EQ(namesIn(folder).size(), c.secondLink ? 2U : 1U);
}

const KeptFile kKeptFiles[] = {
    {"OwnFile", kEveryone, false, kRw | kReadable, false, false},
    {"SecondHardLink", kEveryone, false, kRw | kReadable, true, true},
    {"RootOfUsersWrittenByAMember", kEveryone, true, kRw | kGroupRw, false, true},
    {"ReadOnlyFolderWritableFile", kReadOnlyFolder, false, kRw | kReadable, false, true},
    {"StickyFolderOwnFile", kSticky, false, kRw | kReadable, false, false},
    {"StickyFolderAnothersWritableFile", kSticky, true,
     kRw | kGroupRw | fs::perms::others_read | fs::perms::others_write, false, true},
};

INSTANTIATE_TEST_SUITE_P(OutputFile, KeptFileTest, ::testing::ValuesIn(kKeptFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// The temporary file's name fits wherever the file's name fits, however long it is.
TEST_F(OutputFileTest, TemporaryNameFitsWhereTheNameFits) {
    std::string umlauts;
    for (int i = 0; i < 127; ++i) {
        umlauts += "\xC3\xBC"; // ü: 254 bytes, cut at a character boundary
    }
    for (const std::string& name :
         {std::string(246, 'x') + ".csv", std::string(251, 'y') + ".csv", umlauts}) {
        const Outcome o = runProgram("-o " + shellQuoted(out_ / name), kHeader + kGood);
        EXPECT_EQ(o.status, 0) << name.size() << o.err;
        EXPECT_EQ(outFiles(), std::vector<std::string>{name}) << name.size();
        fs::remove(out_ / name);
    }
}

// The input, -o and --sites are compared by the files they are, after links are followed, and
// any two that are one file are refused before anything is written.
struct SameFile {
    const char* name;
    std::string arguments;    // %DIR% stands for the test's folder, which holds in.csv, old.csv,
                              // link.csv (to in.csv) and sub/
    std::string redirections; // of standard input and output
    std::string message;
    friend void PrintTo(const SameFile& c, std::ostream* out) { *out << c.name; }
};

class SameFileTest : public ProgramTest, public ::testing::WithParamInterface<SameFile> {};

TEST_P(SameFileTest, IsRefusedBeforeAnythingIsWritten) {
    const SameFile& c = GetParam();
    const std::string input = "site," + kHeader + "m," + kGood;
    write("in.csv", input);
    write("old.csv", "old\n");
    fs::create_symlink("in.csv", dir_ / "link.csv");
    fs::create_directory(dir_ / "sub");
    const Outcome o = runRedirected(withDir(c.arguments, shellQuoted(dir_)),
                                    withDir(c.redirections, shellQuoted(dir_)) + " 2> " +
                                        shellQuoted(dir_ / "stderr"));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, withDir(c.message, dir_.string()));
    EXPECT_EQ(readFile(dir_ / "in.csv"), input);
    EXPECT_EQ(readFile(dir_ / "old.csv"), "old\n");
    EXPECT_TRUE(fs::is_empty(dir_ / "sub"));
    std::vector<std::string> files = namesIn(dir_);
    std::erase(files, "stdout");
    EXPECT_EQ(files, (std::vector<std::string>{"in.csv", "link.csv", "old.csv", "stderr", "sub"}));
}

const std::string kToNull = "< /dev/null > /dev/null";

const SameFile kSameFiles[] = {
    {"NewOutputAndSitesByAnotherName", "-o %DIR%/new.csv --sites %DIR%/./new.csv %DIR%/in.csv",
     kToNull,
     "k52-screen: the output (%DIR%/new.csv) and the site summary (%DIR%/./new.csv) are the same "
     "file\n"},
    {"ExistingOutputAndSitesByAnotherName",
     "-o %DIR%/old.csv --sites %DIR%/sub/../old.csv %DIR%/in.csv", kToNull,
     "k52-screen: the output (%DIR%/old.csv) and the site summary (%DIR%/sub/../old.csv) are the "
     "same file\n"},
    {"SitesOverTheInput", "--sites %DIR%/in.csv %DIR%/in.csv", kToNull,
     "k52-screen: the input (%DIR%/in.csv) and the site summary (%DIR%/in.csv) are the same "
     "file\n"},
    {"OutputOverTheInputThroughALink", "-o %DIR%/link.csv %DIR%/in.csv", kToNull,
     "k52-screen: the input (%DIR%/in.csv) and the output (%DIR%/link.csv) are the same file\n"},
    {"OutputOverStandardInput", "-o %DIR%/in.csv", "< %DIR%/in.csv > /dev/null",
     "k52-screen: the input (standard input) and the output (%DIR%/in.csv) are the same file\n"},
    {"StandardOutputAppendedToTheInput", "%DIR%/in.csv", "< /dev/null >> %DIR%/in.csv",
     "k52-screen: the input (%DIR%/in.csv) and the output (standard output) are the same file\n"},
};

INSTANTIATE_TEST_SUITE_P(Files, SameFileTest, ::testing::ValuesIn(kSameFiles),
                         [](const auto& info) { return std::string(info.param.name); });

// With standard error or output closed, no file opened later takes its descriptor: error lines
// and the summary never land inside the CSV.
TEST_F(OutputFileTest, ClosedStandardDescriptorsStayOutOfTheFiles) {
    const fs::path input = write("in.csv", "site," + kHeader + "m," + kGood + "m," + kBad);
    const std::string screened = shellQuoted(out_ / "screened.csv");
    const std::string err = " 2> " + shellQuoted(dir_ / "stderr");

    const Outcome noErrors = runRedirected("-o " + screened, "< " + shellQuoted(input) + " 2>&-");
    EXPECT_EQ(noErrors.status, 1);
    EXPECT_EQ(readFile(out_ / "screened.csv").find("k52-screen"), std::string::npos);
    fs::remove(out_ / "screened.csv");

    const Outcome noOutput =
        runRedirected("-o " + screened + " --sites -", "< " + shellQuoted(input) + " >&-" + err);
    EXPECT_EQ(noOutput.status, 2);
    EXPECT_EQ(noOutput.err, "k52-screen: line 3: d: Insert d value\n"
                            "k52-screen: cannot write the site summary: Bad file descriptor\n");
    EXPECT_TRUE(outFiles().empty());

    const Outcome noInput = runRedirected("-o " + screened, "<&- > /dev/null" + err);
    EXPECT_EQ(noInput.status, 2);
    EXPECT_EQ(noInput.err, "k52-screen: cannot read the input: Bad file descriptor\n");
    EXPECT_TRUE(outFiles().empty());
}

// An input without line ends stops at the record limit, with the line and the limit named,
// instead of growing without bound; nothing is left behind.
TEST_F(OutputFileTest, EndlessRecordStopsAtTheLimit) {
    if (!kAddressSanitized) {
        prefix_ = "ulimit -v 1000000; "; // far above what the limit needs, far below unbounded
    }
    const Outcome o = runRedirected("-o " + shellQuoted(out_ / "screened.csv"),
                                    "< /dev/zero 2> " + shellQuoted(dir_ / "stderr"));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "k52-screen: line 1: the record is longer than 64 MiB, the most that is read "
                     "as one record\n");
    EXPECT_TRUE(outFiles().empty());
}

// Running out of memory ends the run with one line and exit status 2, and removes the temporary
// file; a limit on the address space makes one long record too large to hold.
TEST_F(OutputFileTest, OutOfMemoryEndsWithOneLine) {
    if (kAddressSanitized) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    }
    const fs::path input =
        write("in.csv", kHeader + "s1,150,2,1,12,,,5,,," + std::string(40 << 20, '1') + "\n");
    prefix_ = "ulimit -v 60000; ";
    const Outcome o =
        runProgram("-o " + shellQuoted(out_ / "screened.csv") + " " + shellQuoted(input));
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "k52-screen: out of memory\n");
    EXPECT_TRUE(outFiles().empty());
}

// A record of 60 MB takes at most four times its size in memory, however many fields it has: a
// header of names as wide as the field limit allows is screened, and one of 62 million empty
// names is refused at the field limit, both within an address space of four times the record.
TEST_F(OutputFileTest, WideRecordStaysWithinFourTimesItsSize) {
    if (kAddressSanitized) {
        GTEST_SKIP() << "AddressSanitizer reserves more address space than the limit allows";
    }
    const std::string names = kHeader.substr(0, kHeader.size() - 1);
    std::string wide = names;
    for (int i = 0; i < 60000; ++i) {
        wide += ',' + std::to_string(100000 + i) + std::string(994, 'x');
    }
    const std::string commas = names + std::string(62'000'000, ',');
    struct Case {
        const std::string* header;
        std::string row;
        int status;
        std::string err;
    };
    const Case cases[] = {
        {&wide, "s1,150,2,1,12,,,5,,," + std::string(60000, ','), 0, ""},
        {&commas, "s1,150,2,1,12,,,5,,,", 2,
         "k52-screen: line 1: the record has more than 65536 fields, the most that is read as one "
         "record\n"},
    };
    for (const Case& c : cases) {
        const fs::path input = write("in.csv", *c.header + "\n" + c.row + "\n");
        prefix_ = "ulimit -v " + std::to_string(4 * c.header->size() / 1024) + "; ";
        const Outcome o =
            runProgram("-o " + shellQuoted(out_ / "screened.csv") + " " + shellQuoted(input));
        EXPECT_EQ(o.status, c.status) << c.header->size();
        EXPECT_EQ(o.err, c.err) << c.header->size();
        fs::remove(input);
        fs::remove(out_ / "screened.csv");
    }
}

// A run stopped by a signal while it waits for input leaves neither the file nor a temporary
// one, whichever signal whose default ends the program it is. (Without job control a shell
// starts background jobs with SIGINT and SIGQUIT ignored, and the program keeps them so: the
// script turns job control on.)
TEST_F(OutputFileTest, InterruptedRunLeavesNoFile) {
    for (const char* signal : {"TERM", "HUP", "INT", "QUIT", "ALRM", "USR1", "USR2", "XCPU",
                               "VTALRM", "PROF", "SYS", "RTMIN", "RTMAX"}) {
        const fs::path fifo = dir_ / "input";
        fs::remove(fifo);
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const fs::path script = write(
            "interrupt.sh",
            "set -m\nulimit -c 0\n'" K52_SCREEN_PATH "' -o " + shellQuoted(out_ / "screened.csv") +
                " --sites " + shellQuoted(out_ / "sites.csv") + " " + shellQuoted(fifo) +
                " 2>/dev/null &\npid=$!\nexec 3>" + shellQuoted(fifo) +
                "\nprintf 'site,frequency_mhz,accessibility,directivity,h\\nm,150,1,1,10\\n' >&3\n"
                "sleep 0.3\nkill -" +
                signal + " $pid\nwait $pid\necho $? > " + shellQuoted(dir_ / "status") + "\n");
        ASSERT_EQ(std::system(("timeout 20 bash " + shellQuoted(script)).c_str()), 0);
        EXPECT_NE(readFile(dir_ / "status"), "0\n") << signal;
        EXPECT_TRUE(outFiles().empty()) << signal;
    }
}

// Old spreadsheet exports end their lines with a lone CR; the file reads as with LF line ends,
// with the same line numbers.
TEST_F(ProgramTest, CarriageReturnLineEnds) {
    const std::string lines = readFile(K52_SOURCE_DIR "/examples/sites.csv");
    std::string returns = lines;
    std::replace(returns.begin(), returns.end(), '\n', '\r');
    const std::string arguments =
        "--sites " + shellQuoted(dir_ / "s.csv") + " -o " + shellQuoted(dir_ / "o.csv");
    const Outcome reference = runProgram(arguments, lines);
    const std::string summary = readFile(dir_ / "s.csv");
    const std::string output = readFile(dir_ / "o.csv");
    ASSERT_EQ(reference.status, 1);
    ASSERT_EQ(reference.err, "k52-screen: line 9: d: Insert d value\n");
    ASSERT_NE(summary.find("roof-12,3,3,1.114,0.2227,assess,compliant,,none,0.7773\n"),
              std::string::npos);

    const Outcome o = runProgram(arguments, returns);
    EXPECT_EQ(o.status, reference.status);
    EXPECT_EQ(o.err, reference.err);
    EXPECT_EQ(readFile(dir_ / "s.csv"), summary);
    EXPECT_EQ(readFile(dir_ / "o.csv"), output);
}

// A screened file screened again has its old result columns replaced, with a note on standard
// error: the output is the same as the first time.
TEST_F(ProgramTest, ScreenedFileScreenedAgain) {
    const std::string arguments =
        "-o " + shellQuoted(dir_ / "again.csv") + " " + shellQuoted(dir_ / "first.csv");
    const Outcome first = runProgram("-o " + shellQuoted(dir_ / "first.csv") +
                                     " " K52_SOURCE_DIR "/examples/sites.csv");
    ASSERT_EQ(first.status, 1);
    const Outcome again = runProgram(arguments);
    EXPECT_EQ(again.status, 1);
    EXPECT_EQ(again.err, "k52-screen: the input already has result columns (general_public_w, "
                         "occupational_w, verdict_general_public, verdict_occupational, "
                         "ratio_general_public, ratio_occupational, eirp_used_w, error, note): "
                         "they are replaced by this run's\n" +
                             first.err);
    EXPECT_EQ(readFile(dir_ / "again.csv"), readFile(dir_ / "first.csv"));
}

// A German spreadsheet's thousands point: 60.000 W is never read as 60 W. Without a declared
// decimal mark the row is an error that says how to go on; with one, the number is read by it.
TEST_F(ProgramTest, AmbiguousNumberIsARowErrorUntilTheMarkIsDeclared) {
    const std::string input =
        "Site;ID;Frequency_MHz;Accessibility;Directivity;H;H2;D;Sidelobe_dB;EIRP_W\n"
        "Dach;LTE;947,5;3;2;20,5;15;30;-10;60.000\n";
    const std::string row = "Dach;LTE;947,5;3;2;20,5;15;30;-10;60.000;";
    const std::string ambiguous =
        "eirp_w: ambiguous number 60.000: give --input-decimal-comma or --input-decimal-point";
    const std::string sites = "--sites " + shellQuoted(dir_ / "sites.csv");
    const Outcome o = runProgram(sites, input);
    EXPECT_EQ(o.status, 1);
    EXPECT_EQ(o.err, "k52-screen: line 2: " + ambiguous + "\n");
    EXPECT_TRUE(o.out.ends_with(row + ";;;;;;;" + ambiguous + ";\n")) << o.out;
    EXPECT_TRUE(readFile(dir_ / "sites.csv")
                    .ends_with("\nDach;1;0;;;;;not screened: line 2 (no "
                               "threshold);;\n"));

    for (const char* declared :
         {"--input-decimal-comma", "--input-decimal-point --input-decimal-comma"}) {
        const Outcome comma = runProgram(declared, input);
        EXPECT_EQ(comma.status, 0) << declared << comma.err;
        EXPECT_TRUE(
            comma.out.ends_with(row + "50938,08;254690,39;assess;compliant;1,178;0,2356;60000;;\n"))
            << declared << comma.out;
    }
    const Outcome point = runProgram("--input-decimal-point", input);
    EXPECT_EQ(point.status, 1);
    EXPECT_EQ(point.err, "k52-screen: line 2: frequency_mhz: invalid number 947,5: with "
                         "--input-decimal-point \",\" only groups digits in threes\n");
}

// Ratios at the ends of the exponent range, and just above a printed digit, are never printed
// below the exact ratio, in the rows and in the site sums: against 2513.27 and 12566.37 W
// (h = 12), about 2.5e305 and 1.3e306 W (h = 1e152), and 1608.5 and 8042.48 W (h = 10).
// Expected figures from exact rational arithmetic on the printed thresholds.
TEST_F(ProgramTest, ExtremeRatiosAreNeverBelowTheExactRatio) {
    const std::string input = "site,frequency_mhz,accessibility,directivity,h,eirp_w\n"
                              "tiny,150,1,1,12,1e-302\n"
                              "tiny,150,1,1,1e152,1\n"
                              "half,150,1,1,10,804.2500000004\n"
                              "half,150,1,1,10,804.2500000004\n";
    auto tiny = [](int zeros, const char* digits) {
        return "0." + std::string(static_cast<std::size_t>(zeros), '0') + digits;
    };
    const Outcome o = runProgram("--sites " + shellQuoted(dir_ / "sites.csv"), input);
    EXPECT_EQ(o.status, 0) << o.err;
    std::istringstream rows(o.out);
    std::string header;
    std::string row;
    std::getline(rows, header);
    const std::string rowEnds[] = {
        ",2513.27,12566.37,compliant,compliant," + tiny(305, "3979") + "," + tiny(306, "7958") +
            ",1e-302,,",
        ",compliant,compliant," + tiny(305, "3979") + "," + tiny(306, "7958") + ",1,,",
        ",1608.5,8042.48,compliant,compliant,0.5001,0.1001,804.2500000004,,",
        ",1608.5,8042.48,compliant,compliant,0.5001,0.1001,804.2500000004,,",
    };
    for (const std::string& end : rowEnds) {
        ASSERT_TRUE(std::getline(rows, row));
        EXPECT_TRUE(row.ends_with(end)) << row;
    }
    EXPECT_EQ(readFile(dir_ / "sites.csv"),
              "site,transmitters,screened,sum_ratio_general_public,sum_ratio_occupational,"
              "verdict_general_public,verdict_occupational,error,headroom_general_public,"
              "headroom_occupational\n"
              "tiny,2,2," +
                  tiny(305, "7958") + "," + tiny(305, "1592") +
                  ",compliant,compliant,,0.9999,0.9999\n"
                  "half,2,2,1.001,0.2001,assess,compliant,,none,0.7999\n");
}

// The site summary keeps what its exact sums are worked out from in an unnamed temporary file:
// without a temporary folder the run fails with a line that says so, and no summary is written.
TEST_F(ProgramTest, SiteSummaryWithoutATemporaryFolderFails) {
    prefix_ = "TMPDIR=" + shellQuoted(dir_ / "missing") + " ";
    const Outcome o = runProgram("--sites " + shellQuoted(dir_ / "sites.csv") + " -o " +
                                     shellQuoted(dir_ / "out.csv"),
                                 "site,frequency_mhz,accessibility,directivity,h,eirp_w\n"
                                 "a,150,1,1,12,100\n");
    EXPECT_EQ(o.status, 2);
    EXPECT_EQ(o.err, "k52-screen: cannot keep the site summary: no temporary folder for the exact "
                     "sums: No such file or directory\n");
    EXPECT_FALSE(fs::exists(dir_ / "sites.csv"));
}

// Spreadsheets end many exports with rows of delimiters only: they are skipped like blank lines.
TEST_F(ProgramTest, DelimiterOnlyRowsAreSkipped) {
    const Outcome o =
        runProgram("", kHeader + ",,,,,,,,,,\n" + kGood + ",,,,,,,,,,\r\n,,,,,,,,,,\n");
    EXPECT_EQ(o.status, 0) << o.err;
    EXPECT_EQ(o.err, "");
    EXPECT_EQ(o.out, kHeader.substr(0, kHeader.size() - 1) +
                         ",general_public_w,occupational_w,verdict_general_public,"
                         "verdict_occupational,ratio_general_public,ratio_occupational,"
                         "eirp_used_w,error,note\n"
                         "s1,150,2,1,12,,,5,,,,157.08,785.4,,,,,,,\n");
}

// The output does not depend on the user's locale, on how the input arrives or on whether the
// delimiter was detected or given.
struct Delivery {
    const char* name;
    const char* locale;
    enum class Path { file, redirect, pipe } path;
    bool detected;
    friend void PrintTo(const Delivery& c, std::ostream* out) { *out << c.name; }
};

class DeliveryTest : public ProgramTest, public ::testing::WithParamInterface<Delivery> {
protected:
    // Feeds `text` through a pipe in chunks of odd sizes, with pauses, so that reads return
    // pieces of records.
    Outcome runThroughPipe(const std::string& arguments, const std::string& text) {
        const fs::path out = dir_ / "stdout";
        const fs::path err = dir_ / "stderr";
        const std::string command = prefix_ + "'" K52_SCREEN_PATH "' " + arguments + " > " +
                                    shellQuoted(out) + " 2> " + shellQuoted(err);
        std::FILE* pipe = ::popen(command.c_str(), "w");
        EXPECT_NE(pipe, nullptr);
        const std::size_t chunks[] = {1, 7, 3, 13, 2, 61, 5};
        std::size_t at = 0;
        for (std::size_t i = 0; at < text.size(); ++i) {
            const std::size_t n = std::min(chunks[i % std::size(chunks)], text.size() - at);
            std::fwrite(text.data() + at, 1, n, pipe);
            std::fflush(pipe);
            at += n;
            ::usleep(200);
        }
        const int raw = ::pclose(pipe);
        return {WEXITSTATUS(raw), readFile(out), readFile(err)};
    }
};

const std::string kSemicolonSites = "\xEF\xBB\xBFSite;ID;Frequency_MHz;Accessibility;Directivity;H;"
                                    "H2;D;Sidelobe_dB;EIRP_W\r\n"
                                    "Nord;n1;912,5;3;2;20;15;30;-10;30000\r\n"
                                    "Nord;n2;1842,5;3;2;20;15;30;-10;20000,5\r\n"
                                    "Süd;s1;150;2;1;12;;5;;60\r\n"
                                    "Süd;s2;150;2;1;12;;;;60\r\n";

TEST_P(DeliveryTest, OutputIsTheSame) {
    const Delivery& c = GetParam();
    const fs::path input = write("sites.csv", kSemicolonSites);
    const std::string sites = "--sites " + shellQuoted(dir_ / "summary.csv");
    const Outcome reference = runProgram(sites + " " + shellQuoted(input));
    const std::string referenceSummary = readFile(dir_ / "summary.csv");
    ASSERT_EQ(reference.status, 1);
    ASSERT_NE(reference.out.find("Nord;n1;912,5;3;2;20;15;30;-10;30000;46440,59;232202,97;"
                                 "compliant;compliant;0,646;0,1292;30000;;\n"),
              std::string::npos)
        << reference.out;
    fs::remove(dir_ / "summary.csv");

    prefix_ = std::string("LC_ALL=") + c.locale + " LANG=" + c.locale + " ";
    const std::string arguments = (c.detected ? "" : "-d ';' ") + sites;
    Outcome o;
    switch (c.path) {
    case Delivery::Path::file:
        o = runProgram(arguments + " " + shellQuoted(input));
        break;
    case Delivery::Path::redirect:
        o = runProgram(arguments, kSemicolonSites);
        break;
    case Delivery::Path::pipe:
        o = runThroughPipe(arguments, kSemicolonSites);
        break;
    }
    EXPECT_EQ(o.status, reference.status);
    EXPECT_EQ(o.out, reference.out);
    EXPECT_EQ(o.err, reference.err);
    EXPECT_EQ(readFile(dir_ / "summary.csv"), referenceSummary);
}

const Delivery kDeliveries[] = {
    {"FileGermanDetected", "de_DE.UTF-8", Delivery::Path::file, true},
    {"FileFrenchGiven", "fr_FR.UTF-8", Delivery::Path::file, false},
    {"RedirectTurkishDetected", "tr_TR.UTF-8", Delivery::Path::redirect, true},
    {"RedirectCGiven", "C", Delivery::Path::redirect, false},
    {"PipeGermanDetected", "de_DE.UTF-8", Delivery::Path::pipe, true},
    {"PipeHindiGiven", "hi_IN.UTF-8", Delivery::Path::pipe, false},
    {"PipeEnglishDetected", "en_US.UTF-8", Delivery::Path::pipe, true},
};

INSTANTIATE_TEST_SUITE_P(Deliveries, DeliveryTest, ::testing::ValuesIn(kDeliveries),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
