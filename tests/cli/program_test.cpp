// SPDX-License-Identifier: Apache-2.0
// Runs the installed-to-be executable as a user would and checks its exit status and streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

const std::string kHeader =
    "id,frequency_mhz,accessibility,directivity,h,h2,a,d,sidelobe_db,tilt_deg,beamwidth_deg\n";
const std::string kGood = "s1,150,2,1,12,,,5,,,\n";
const std::string kBad = "s2,150,2,1,12,,,,,,\n";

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
        const std::string command = "'" K52_SCREEN_PATH "' " + arguments + " < '" + in.string() +
                                    "' " +
                                    (redirect.empty() ? "> '" + out.string() + "'" : redirect) +
                                    " 2> '" + err.string() + "'";
        const int raw = std::system(command.c_str());
        EXPECT_TRUE(WIFEXITED(raw)) << command;
        return {WEXITSTATUS(raw), fs::exists(out) ? readFile(out) : "", readFile(err)};
    }

    fs::path dir_;
};

TEST_F(ProgramTest, EveryRowScreenedExitsWithZero) {
    const Outcome fromFile = runProgram(shellQuoted(write("sites.csv", kHeader + kGood)));
    EXPECT_EQ(fromFile.status, 0);
    EXPECT_EQ(fromFile.err, "");
    EXPECT_NE(fromFile.out.find("s1,150,2,1,12,,,5,,,,157.08,785.4,,,,,\n"), std::string::npos);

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
    EXPECT_NE(o.out.find("s1,150,2,1,12,,,5,,,,157.08,785.4,,,,,\n"), std::string::npos);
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
};

INSTANTIATE_TEST_SUITE_P(Inputs, UnreadableTest, ::testing::ValuesIn(kUnreadable),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProgramTest, OutputThatCannotBeWrittenExitsWithTwo) {
    const Outcome o = runProgram("", kHeader + kGood, "> /dev/full");
    EXPECT_EQ(o.status, 2);
    EXPECT_TRUE(o.err.starts_with("k52-screen: cannot write the output")) << o.err;
}

TEST_F(ProgramTest, HelpAndVersion) {
    const Outcome help = runProgram("--help");
    EXPECT_EQ(help.status, 0);
    EXPECT_TRUE(help.out.starts_with("Usage: k52-screen [OPTION]... [FILE]\n"));
    EXPECT_NE(help.out.find("below the threshold as printed"), std::string::npos);

    const Outcome version = runProgram("--version");
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "k52-screen " K52_VERSION "\n");
}

} // namespace
