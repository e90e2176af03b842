// SPDX-License-Identifier: Apache-2.0
// The window program's command line: --help and --version, --verify and a site file to open.
#include "app/commandline.h"

#include <cstdlib>

namespace k52 {

namespace {

// Reads the raw argument array and the environment with plain C++, so main can answer a request or
// give up before any Qt application exists. The three argument searches are independent: each
// starts at argv[1] and stops at its first match, so precedence between them is set by main, which
// asks for help or version first, then for a report to verify, then about the display, and last
// for a site file. The views they return point into static text or into argv, and nothing is
// copied.
constexpr std::string_view kHelp =
    R"(Usage: k52-calculator [--help | --version] [FILE.k52site | REPORT.pdf]
       k52-calculator --verify REPORT.pdf
Opens the ITU-T K.52 EIRP threshold calculator. From the frequency range, the
accessibility category of the installation, the directivity category of the
antenna and a few lengths and antenna values, it computes the EIRP thresholds
(W) below which a radio base station complies with the ICNIRP limits without
further assessment: for the general public and for occupational exposure.

FILE.k52site, a site file the window saved, is opened in the site window at
start; so is the site a report was made from, attached to REPORT.pdf. Other
arguments are ignored. To screen many sites from a CSV file, use k52-screen.

--verify recomputes every figure of REPORT.pdf from the inputs attached to it,
without a window, and says for each transmitter and the site whether the
report's candidates, thresholds, ratios, sums and verdicts agree. Exit status:
0 all agree, 1 any differs (or the attachment is not the one the report
names), 2 the file cannot be read or carries no inputs.

Options:
  --help      show this help and exit
  --version   show the version and exit
  --verify REPORT.pdf  check a report against its attached inputs and exit
)";

// Adjacent string literals are joined at compile time, so K52_VERSION must expand to a quoted
// string.
constexpr std::string_view kVersion = "k52-calculator " K52_VERSION "\n";

} // namespace

std::optional<std::string_view> informationRequest(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // Whole arguments are compared wherever they stand: "--verify --help" prints the help,
        // because main asks here before it looks for a report.
        if (argument == "--help") {
            return kHelp;
        }
        if (argument == "--version") {
            return kVersion;
        }
    }
    return std::nullopt;
}

bool displayMissing() {
#if defined(_WIN32) || defined(__APPLE__)
    return false;
#else
    const auto set = [](const char* name) {
        // A variable set to the empty string counts as not set.
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    // A string_view must not be built from a null pointer, so an unset variable becomes the empty
    // string here.
    const std::string_view chosen = platform == nullptr ? "" : platform;
    // Matching the start also covers names such as "wayland-egl". With "offscreen" no display is
    // needed and the answer is false.
    const bool needsDisplay =
        chosen.empty() || chosen.starts_with("xcb") || chosen.starts_with("wayland");
    return needsDisplay && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#endif
}

std::optional<std::string_view> siteFileArgument(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        for (const std::string_view suffix :
             {std::string_view(".k52site"), std::string_view(".pdf")}) {
            // The size test drops a bare ".pdf", which has no name before the suffix. The order of
            // the arguments decides, not that of the suffixes: "a.pdf b.k52site" gives a.pdf. Case
            // matters, so "A.PDF" does not match.
            if (!argument.starts_with('-') && argument.size() > suffix.size() &&
                argument.ends_with(suffix)) {
                return argument;
            }
        }
    }
    return std::nullopt;
}

std::optional<std::string_view> verifyRequest(int argc, const char* const argv[]) {
    constexpr std::string_view kOption = "--verify";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (argument == kOption) {
            // The next argument is taken as the path whatever it looks like. With none left the
            // view is empty but present, which main tells apart from nullopt and answers with a
            // usage message.
            return i + 1 < argc ? std::string_view(argv[i + 1]) : std::string_view();
        }
        if (argument.starts_with("--verify=")) {
            // Skips the 8 characters of the option and the equals sign: "--verify=r.pdf" gives
            // "r.pdf". A bare "--verify=" is 9 long, so substr(9) is still in range and gives an
            // empty path.
            return argument.substr(kOption.size() + 1);
        }
    }
    return std::nullopt;
}

} // namespace k52
