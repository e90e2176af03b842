// SPDX-License-Identifier: Apache-2.0
// Runs the commands of the README's batch-screening examples on the example files and compares
// what they print with what the README shows.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that cannot be opened gives an empty string here, not an error; the test then stops where
// it checks that the section heading was found. Binary mode leaves line ends as they stand in the
// file.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct Example {
    std::string command;  // after the "$ " prompt
    std::string expected; // the lines shown after it
};

// The commands of the ```console blocks of the section, with the lines each shows.
std::vector<Example> examplesOf(std::string_view section) {
    std::vector<Example> examples;
    bool inBlock = false;
    std::size_t at = 0;
    while (at < section.size()) {
        const std::size_t end = section.find('\n', at);
        const std::string_view line = section.substr(at, end - at);
        at = end == std::string_view::npos ? section.size() : end + 1;
        if (line.starts_with("```")) {
            // Only a fence that says exactly console opens a block. The bare closing fence, or one
            // naming another language, compares unequal and turns collecting off.
            inBlock = line == "```console";
        } else if (inBlock && line.starts_with("$ ")) {
            examples.push_back({std::string(line.substr(2)), {}});
        } else if (inBlock && !examples.empty()) {
            // Lines before the section's first prompt belong to no example and are dropped. Each
            // kept line gets its newline back, so the text can equal the program's output byte for
            // byte.
            examples.back().expected.append(line).push_back('\n');
        }
    }
    return examples;
}

TEST(Readme, BatchExamplesPrintWhatTheReadmeShows) {
    const std::string readme = readFile(K52_SOURCE_DIR "/README.md");
    const std::size_t start = readme.find("## Batch screening");
    ASSERT_NE(start, std::string::npos);
    // Without a later second-level heading, find gives npos and substr cuts the oversized length
    // to the end of the text. Third-level headings do not match, so their examples belong to the
    // section.
    const std::string section = readme.substr(start, readme.find("\n## ", start + 1) - start);
    const std::vector<Example> examples = examplesOf(section);
    ASSERT_FALSE(examples.empty());

    const fs::path dir =
        fs::temp_directory_path() / ("k52-readme-test-" + std::to_string(getpid()));
    fs::create_directories(dir);
    fs::copy(K52_SOURCE_DIR "/examples", dir / "examples");
    const fs::path program(K52_SCREEN_PATH);
    for (const Example& example : examples) {
        // The shell starts in the scratch directory, so an example's relative paths lead to the
        // copied files, and the tested program's directory comes first in PATH.
        const std::string command = "cd '" + dir.string() + "' && PATH='" +
                                    program.parent_path().string() + "':\"$PATH\" " +
                                    example.command;
        std::FILE* pipe = ::popen(command.c_str(), "r");
        ASSERT_NE(pipe, nullptr);
        std::string printed;
        char buffer[4096];
        // The pipe carries standard output only; messages on standard error are not compared
        // unless an example redirects them.
        while (const std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe)) {
            printed.append(buffer, n);
        }
        ::pclose(pipe);
        EXPECT_EQ(printed, example.expected) << example.command;
    }
    fs::remove_all(dir);
}

} // namespace
