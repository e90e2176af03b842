// SPDX-License-Identifier: Apache-2.0
// The output file on Windows: written beside the target and put in place only when complete,
// the same refusals as on Linux, and UTF-8 names through the wide API.
#include "cli/outputfile.h"
#include "cli/windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>
#include <windows.h>

namespace {

namespace fs = std::filesystem;
using k52::screen::OutputFile;

// Exercises OutputFile on real files, in a folder that the fixture makes for each test and removes
// afterwards. The usual path is open() with a UTF-8 name, writing through file(), then commit(),
// which puts the file under its name. Most checks look at the folder's listing as well as the
// target's contents, so a temporary file left behind fails the test. The last test covers the keys
// that tell whether two names mean one file. Contents are read in binary mode, since text mode
// would hide a CR before an LF.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

class WindowsOutputFileTest : public ::testing::Test {
protected:
    // The process id and the test's name keep test processes that run at the same time out of each
    // other's folders.
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("k52-output-test-" + std::to_string(GetCurrentProcessId()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directory(dir_);
    }
    // Windows does not delete a file marked read-only, so the attribute is cleared before the
    // folder is removed. Only direct entries are reset; a test that makes read-only files deeper
    // down must reset them itself.
    void TearDown() override {
        for (const auto& entry : fs::directory_iterator(dir_)) {
            SetFileAttributesW(entry.path().c_str(), FILE_ATTRIBUTE_NORMAL);
        }
        fs::remove_all(dir_);
    }

    // Sorted because directory iteration has no fixed order, and narrowed to UTF-8 so that tests
    // can compare with plain string literals.
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            found.push_back(k52::screen::windows::narrowed(entry.path().filename().wstring()));
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // path.string() would convert to the ANSI code page and could lose characters; going through
    // the wide form keeps them.
    std::string utf8(const fs::path& path) const {
        return k52::screen::windows::narrowed(path.wstring());
    }

    // True means that stdio took all the bytes, not that they are on disk: some may stay in its
    // buffer until the file is flushed or closed.
    static bool write(OutputFile& file, const std::string& text) {
        return std::fwrite(text.data(), 1, text.size(), file.file()) == text.size();
    }

    fs::path dir_;
};

TEST_F(WindowsOutputFileTest, AppearsOnlyWhenComplete) {
    const fs::path target = dir_ / "screened.csv";
    OutputFile file;
    ASSERT_TRUE(file.open(utf8(target))) << file.failure();
    ASSERT_TRUE(write(file, "a,b\r\n1,2\n"));
    EXPECT_FALSE(fs::exists(target));
    EXPECT_EQ(names().size(), 1u); // the temporary file
    ASSERT_TRUE(file.commit()) << file.failure();
    EXPECT_EQ(readFile(target), "a,b\r\n1,2\n"); // the bytes as written: no CR added
    EXPECT_EQ(names(), std::vector<std::string>{"screened.csv"});
}

TEST_F(WindowsOutputFileTest, ReplacesAnExistingFile) {
    const fs::path target = dir_ / "screened.csv";
    // The old text is longer than the new, so writing over it without truncation would leave a
    // visible tail. The temporary stream closes at the end of this statement, before open() meets
    // the file.
    std::ofstream(target, std::ios::binary) << "old contents, longer than the new ones";
    OutputFile file;
    ASSERT_TRUE(file.open(utf8(target))) << file.failure();
    ASSERT_TRUE(write(file, "new"));
    ASSERT_TRUE(file.commit()) << file.failure();
    EXPECT_EQ(readFile(target), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"screened.csv"});
}

// As a user names it in the folder they work in.
TEST_F(WindowsOutputFileTest, ReplacesAFileNamedWithoutItsFolder) {
    std::ofstream(dir_ / "screened.csv", std::ios::binary) << "old";
    const fs::path before = fs::current_path();
    fs::current_path(dir_);
    OutputFile file;
    // The steps are gathered in flags instead of asserted one by one: a failed ASSERT would return
    // with the process still in dir_, which affects later tests and keeps Windows from deleting
    // the folder. Expectations come after the old folder is restored.
    const bool opened = file.open("screened.csv");
    const bool written = opened && write(file, "new");
    const bool committed = written && file.commit();
    fs::current_path(before);
    EXPECT_TRUE(committed) << file.failure();
    EXPECT_EQ(readFile(dir_ / "screened.csv"), "new");
    EXPECT_EQ(names(), std::vector<std::string>{"screened.csv"});
}

TEST_F(WindowsOutputFileTest, AnUnfinishedRunLeavesTheOldFile) {
    const fs::path target = dir_ / "screened.csv";
    std::ofstream(target, std::ios::binary) << "old";
    {
        // The inner scope destroys the OutputFile without a commit(), and the checks after it see
        // what the destructor leaves.
        OutputFile file;
        ASSERT_TRUE(file.open(utf8(target))) << file.failure();
        ASSERT_TRUE(write(file, "new"));
    }
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"screened.csv"});
}

TEST_F(WindowsOutputFileTest, ReadOnlyFileIsRefused) {
    const fs::path target = dir_ / "screened.csv";
    std::ofstream(target, std::ios::binary) << "old";
    ASSERT_TRUE(SetFileAttributesW(target.c_str(), FILE_ATTRIBUTE_READONLY));
    OutputFile file;
    EXPECT_FALSE(file.open(utf8(target)));
    // Compared with the system's own message for the code, because its wording depends on the
    // language of Windows.
    EXPECT_EQ(file.failure(), k52::screen::windows::systemMessage(ERROR_ACCESS_DENIED));
    EXPECT_EQ(readFile(target), "old");
    EXPECT_EQ(names(), std::vector<std::string>{"screened.csv"});
}

TEST_F(WindowsOutputFileTest, MissingFolderGivesTheReasonAndLeavesNothing) {
    OutputFile file;
    EXPECT_FALSE(file.open(utf8(dir_ / "missing" / "screened.csv")));
    EXPECT_FALSE(file.failure().empty());
    EXPECT_TRUE(names().empty());
}

TEST_F(WindowsOutputFileTest, FolderIsNotReplaced) {
    fs::create_directory(dir_ / "folder");
    OutputFile file;
    EXPECT_FALSE(file.open(utf8(dir_ / "folder")));
    EXPECT_FALSE(file.failure().empty());
    EXPECT_TRUE(fs::is_directory(dir_ / "folder"));
    EXPECT_EQ(names(), std::vector<std::string>{"folder"});
}

TEST_F(WindowsOutputFileTest, DeviceIsWrittenDirectly) {
    OutputFile file;
    ASSERT_TRUE(file.open("NUL")) << file.failure();
    ASSERT_TRUE(write(file, "gone"));
    // Nothing has to be renamed for a device, yet commit() must still report success.
    EXPECT_TRUE(file.commit()) << file.failure();
}

// A name outside every ANSI code page reaches the disk as typed, and reads back by its wide
// name.
TEST_F(WindowsOutputFileTest, Utf8NamesGoThroughTheWideApi) {
    const std::wstring wide = L"Gr\u00F6\u00DFe \u65E5\u672C \u0416.csv";
    // The literal is split before the "e" because a hex escape takes as many hex digits as follow:
    // "\x9Fe" would be read as one escape.
    const std::string name = "Gr\xC3\xB6\xC3\x9F"
                             "e \xE6\x97\xA5\xE6\x9C\xAC \xD0\x96.csv";
    OutputFile file;
    // Joined as strings, not with dir_ / name: a path built from a narrow string is read in the
    // ANSI code page, which would garble the UTF-8 bytes.
    ASSERT_TRUE(file.open(utf8(dir_) + "\\" + name)) << file.failure();
    ASSERT_TRUE(write(file, "x"));
    ASSERT_TRUE(file.commit()) << file.failure();
    EXPECT_EQ(readFile(dir_ / wide), "x");
    EXPECT_EQ(names(), std::vector<std::string>{name});
    std::FILE* again = k52::screen::windows::openFile(utf8(dir_) + "\\" + name, "rb");
    ASSERT_NE(again, nullptr);
    std::fclose(again);
}

// Two names of one file, or of one file to be, are the same file: the program refuses to
// write its output over its input through either.
TEST_F(WindowsOutputFileTest, NamesOfOneFileHaveOneKey) {
    const fs::path existing = dir_ / "sites.csv";
    std::ofstream(existing, std::ios::binary) << "id\n";
    const auto key = k52::screen::keyOfOutput(utf8(existing));
    // Two empty optionals compare equal, so without this check the comparisons below could pass
    // with no key at all.
    ASSERT_TRUE(key.has_value());
    // A forward slash, a "." step and different letter case all lead to the same file, so the key
    // must not change.
    EXPECT_EQ(k52::screen::keyOfOutput(utf8(dir_) + "/./SITES.CSV"), key);
    std::FILE* opened = k52::screen::windows::openFile(utf8(existing), "rb");
    ASSERT_NE(opened, nullptr);
    // An already open descriptor gives the same key as the name, so a file known only by its
    // handle can be compared with an output path.
    EXPECT_EQ(k52::screen::keyOfDescriptor(_fileno(opened)), key);
    std::fclose(opened);

    // This file does not exist, yet its name must give a key that ignores letter case and differs
    // from those of other names.
    const auto toBe = k52::screen::keyOfOutput(utf8(dir_ / "new.csv"));
    ASSERT_TRUE(toBe.has_value());
    EXPECT_EQ(k52::screen::keyOfOutput(utf8(dir_) + "\\NEW.csv"), toBe);
    EXPECT_NE(k52::screen::keyOfOutput(utf8(dir_ / "other.csv")), toBe);
    EXPECT_NE(toBe, key);
    EXPECT_FALSE(k52::screen::keyOfOutput("NUL").has_value());
}

} // namespace
