// SPDX-License-Identifier: Apache-2.0
// Starts a program under an X server and reports the time from its start to the map of its
// first top-level window, to its first painted frame (the first damage to a mapped top-level
// window), and its peak memory up to that frame.
//
//   k52-startup-probe [--timeout SECONDS] PROGRAM [ARGS...]
//   prints: map_ms=<milliseconds> frame_ms=<milliseconds> peak_rss_kib=<kibibytes>
//
// The damage is watched from the window's creation on: created only at the map, it would
// report the map itself (a still black window), well before the program paints. Only windows
// that can be drawn get a Damage object (an input-only window refuses one with BadMatch); a
// window that is gone before the probe asks about it is skipped, and any other X error stops
// the probe with a message and status 2, so that a broken measurement is never a number.

#include <X11/Xlib.h>
#include <X11/extensions/Xdamage.h>

#include <sys/resource.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

int fail(const char* what) {
    std::fprintf(stderr, "k52-startup-probe: %s\n", what);
    return 2;
}

// The first X error that is not a window vanishing under the probe, as Xlib words it.
std::string unexpectedError;

int onXError(Display* display, XErrorEvent* error) {
    if (error->error_code == BadWindow || error->error_code == BadDrawable) {
        return 0; // the window was destroyed before the request reached the server
    }
    if (unexpectedError.empty()) {
        char text[256];
        XGetErrorText(display, error->error_code, text, sizeof text);
        unexpectedError = "X error " + std::string(text) + " (request " +
                          std::to_string(error->request_code) + "." +
                          std::to_string(error->minor_code) + ")";
    }
    return 0;
}

// Whether the program can draw into this window; false for input-only and vanished windows.
bool drawable(Display* display, Window window) {
    XWindowAttributes attributes;
    return XGetWindowAttributes(display, window, &attributes) != 0 &&
           attributes.c_class == InputOutput;
}

// Waits for the next X event, the deadline or the end of the program; false on the last two.
bool nextEvent(Display* display, XEvent& event, Clock::time_point deadline, pid_t child,
               bool& childEnded) {
    while (XPending(display) == 0) {
        const auto left = deadline - Clock::now();
        if (left <= Clock::duration::zero()) {
            return false;
        }
        siginfo_t info{};
        if (waitid(P_PID, static_cast<id_t>(child), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
            info.si_pid == child) {
            childEnded = true;
            return false;
        }
        // Woken at least every 50 ms to see whether the program is still running.
        const auto us = std::min<long long>(
            std::chrono::duration_cast<std::chrono::microseconds>(left).count(), 50000);
        timeval tv{static_cast<time_t>(us / 1000000), static_cast<suseconds_t>(us % 1000000)};
        fd_set fds;
        FD_ZERO(&fds);
        FD_SET(ConnectionNumber(display), &fds);
        select(ConnectionNumber(display) + 1, &fds, nullptr, nullptr, &tv);
    }
    XNextEvent(display, &event);
    return true;
}

} // namespace

int main(int argc, char** argv) {
    int first = 1;
    double timeoutSeconds = 20.0;
    if (argc > 2 && std::strcmp(argv[1], "--timeout") == 0) {
        timeoutSeconds = std::atof(argv[2]);
        first = 3;
    }
    if (first >= argc) {
        return fail("usage: k52-startup-probe [--timeout SECONDS] PROGRAM [ARGS...]");
    }

    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return fail("cannot open the X display");
    }
    XSetErrorHandler(onXError);
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        return fail("the X server has no DAMAGE extension");
    }
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const auto start = Clock::now();
    const pid_t child = fork();
    if (child < 0) {
        return fail("fork failed");
    }
    if (child == 0) {
        close(ConnectionNumber(display));
        execvp(argv[first], argv + first);
        std::perror("exec");
        _exit(127);
    }

    const auto deadline = start + std::chrono::duration_cast<Clock::duration>(
                                      std::chrono::duration<double>(timeoutSeconds));
    const auto sinceStart = [start] {
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    };
    double mapMs = -1.0;
    double frameMs = -1.0;
    std::set<Window> mapped;
    XEvent event;
    bool childEnded = false;
    while (frameMs < 0.0 && unexpectedError.empty() &&
           nextEvent(display, event, deadline, child, childEnded)) {
        if (event.type == CreateNotify && event.xcreatewindow.parent == root) {
            if (drawable(display, event.xcreatewindow.window)) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
                XFlush(display);
            }
        } else if (event.type == MapNotify && event.xmap.event == root) {
            if (mapMs < 0.0) {
                mapMs = sinceStart();
            }
            mapped.insert(event.xmap.window);
        } else if (event.type == damageEvent + XDamageNotify) {
            const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
            if (mapped.count(damage.drawable) != 0) {
                frameMs = sinceStart();
            }
        }
    }

    kill(child, SIGKILL);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    XSync(display, False);
    XCloseDisplay(display);
    if (!unexpectedError.empty()) {
        return fail(unexpectedError.c_str());
    }
    if (frameMs < 0.0) {
        return fail(childEnded ? "the program ended before its first frame"
                               : "no frame before the time-out");
    }
    std::printf("map_ms=%.2f frame_ms=%.2f peak_rss_kib=%ld\n", mapMs, frameMs, usage.ru_maxrss);
    return 0;
}
