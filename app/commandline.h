// SPDX-License-Identifier: Apache-2.0
#pragma once

// What the window program reads on its command line (--help and --version, --verify with a
// report, a site file to open), and whether it has a display to open its window on.

#include <optional>
#include <string_view>

namespace k52 {

// --help and --version are the only options the window program reads: the first of them on
// the command line is answered on standard output instead of opening the window. Every other
// argument is ignored, and then there is no answer.
std::optional<std::string_view> informationRequest(int argc, const char* const argv[]);

// The line the program prints on standard error, before it exits with status 1, when it has no
// display to open its window on.
inline constexpr std::string_view kNoDisplay =
    "k52-calculator: cannot open a display: set DISPLAY or WAYLAND_DISPLAY\n";

// True when the window would go to a display server that the environment names none of: the
// platform is left to Qt's choice (or is X11 or Wayland) and neither DISPLAY nor WAYLAND_DISPLAY
// is set. Always false on Windows and macOS, which need no such variable.
bool displayMissing();

// --verify REPORT.pdf (or --verify=REPORT.pdf): the report to check instead of opening the
// window; an empty path when --verify names none. Nothing without --verify.
std::optional<std::string_view> verifyRequest(int argc, const char* const argv[]);

// The file to open at start: the first argument that names a file ending in ".k52site" (as a
// file manager passes it), or in ".pdf", a report whose attached inputs are opened as its site.
// Other arguments are ignored.
std::optional<std::string_view> siteFileArgument(int argc, const char* const argv[]);

} // namespace k52
