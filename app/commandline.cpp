// SPDX-License-Identifier: Apache-2.0
#include "app/commandline.h"

#include <cstdlib>

namespace k52 {

namespace {

// Searches the arguments for an information option or a site file, and the environment for a
// display. The functions share no state and can be called in any order; acting on their answers is
// left to the caller. Help and version answers view constant text, while a site file answer views
// argv itself and copies nothing.
constexpr std::string_view kHelp = R"(Usage: k52-calculator [--help | --version] [FILE.k52site]
Opens the ITU-T K.52 EIRP threshold calculator. From the frequency range, the
accessibility category of the installation, the directivity category of the
antenna and a few lengths and antenna values, it computes the EIRP thresholds
(W) below which a radio base station complies with the ICNIRP limits without
further assessment: for the general public and for occupational exposure.

FILE.k52site, a site file the window saved, is opened in the site window at
start. Other arguments are ignored. To screen many sites from a CSV file, use
k52-screen.

Options:
  --help      show this help and exit
  --version   show the version and exit
)";

constexpr std::string_view kVersion = "k52-calculator " K52_VERSION "\n";

} // namespace

std::optional<std::string_view> informationRequest(int argc, const char* const argv[]) {
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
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
    // A variable set to an empty string counts as not set.
    const auto set = [](const char* name) {
        const char* value = std::getenv(name);
        return value != nullptr && *value != '\0';
    };
    const char* platform = std::getenv("QT_QPA_PLATFORM");
    const std::string_view chosen = platform == nullptr ? "" : platform;
    // Prefixes are compared because the value may carry more, as in "wayland-egl". A platform such
    // as "offscreen" needs no display.
    const bool needsDisplay =
        chosen.empty() || chosen.starts_with("xcb") || chosen.starts_with("wayland");
    return needsDisplay && !set("DISPLAY") && !set("WAYLAND_DISPLAY");
#endif
}

std::optional<std::string_view> siteFileArgument(int argc, const char* const argv[]) {
    constexpr std::string_view kSuffix = ".k52site";
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // The size test refuses a bare ".k52site", which has no name before the suffix. Anything
        // starting with a hyphen is passed over as an option.
        if (!argument.starts_with('-') && argument.size() > kSuffix.size() &&
            argument.ends_with(kSuffix)) {
            return argument;
        }
    }
    return std::nullopt;
}

} // namespace k52
