// SPDX-License-Identifier: Apache-2.0
// Starts the real program on the X display of the environment (run it under xvfb-run) and
// checks what a user would: the window maps at 792 x 573, carries fixed size hints, keeps its
// size when another client resizes it, shows an icon, ignores the arguments it is given, and a
// close request ends the program with exit code 0. Every wait is bounded, so a fault fails instead
// of hanging.

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;

constexpr char kCaption[] = "ITU-T K.52 calculator v 1.0";
constexpr int kWidth = 792;
constexpr int kHeight = 573;

pid_t child = -1;

int fail(const std::string& why) {
    std::fprintf(stderr, "window probe: %s\n", why.c_str());
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

// Windows may vanish while the tree is walked; such errors are expected and harmless.
int ignoreXError(Display*, XErrorEvent*) {
    return 0;
}

template <typename Condition> bool waitFor(Condition condition, std::chrono::milliseconds limit) {
    const auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (condition()) {
            return true;
        }
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

bool childRunning() {
    return waitpid(child, nullptr, WNOHANG) == 0;
}

std::optional<Window> findViewableWindow(Display* display, Window parent) {
    Window root = 0;
    Window parentOfParent = 0;
    Window* children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, parent, &root, &parentOfParent, &children, &count) == 0) {
        return std::nullopt;
    }
    std::optional<Window> found;
    for (unsigned int i = 0; i < count && !found; ++i) {
        char* name = nullptr;
        XWindowAttributes attributes{};
        if (XFetchName(display, children[i], &name) != 0 && name != nullptr) {
            if (std::string(name) == kCaption &&
                XGetWindowAttributes(display, children[i], &attributes) != 0 &&
                attributes.map_state == IsViewable) {
                found = children[i];
            }
            XFree(name);
        }
        if (!found) {
            found = findViewableWindow(display, children[i]);
        }
    }
    if (children != nullptr) {
        XFree(children);
    }
    return found;
}

// Whether the window offers an icon to window managers and task bars: _NET_WM_ICON holds
// width, height and that many pixels, at least once.
bool hasIcon(Display* display, Window window) {
    Atom type = 0;
    int format = 0;
    unsigned long count = 0;
    unsigned long remaining = 0;
    unsigned char* data = nullptr;
    const Atom icon = XInternAtom(display, "_NET_WM_ICON", False);
    if (XGetWindowProperty(display, window, icon, 0, 1 << 20, False, AnyPropertyType, &type,
                           &format, &count, &remaining, &data) != Success ||
        data == nullptr) {
        return false;
    }
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    const bool complete = format == 32 && count >= 2 && values[0] > 0 && values[1] > 0 &&
                          count >= 2 + values[0] * values[1];
    XFree(data);
    return complete;
}

bool hasDesignSize(Display* display, Window window) {
    XWindowAttributes attributes{};
    return XGetWindowAttributes(display, window, &attributes) != 0 && attributes.width == kWidth &&
           attributes.height == kHeight;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        return fail("no X display");
    }
    XSetErrorHandler(ignoreXError);

    child = fork();
    if (child < 0) {
        return fail("fork failed");
    }
    if (child == 0) {
        // Options Qt itself would read; the program must ignore them like any other argument.
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        execl(argv[1], argv[1], "-qwindowtitle", "Other", "-geometry", "300x200+5+5", "-reverse",
              "--unknown", "extra", static_cast<char*>(nullptr));
        std::_Exit(127);
    }

    std::optional<Window> window;
    const bool mapped = waitFor(
        [&] {
            window = findViewableWindow(display, DefaultRootWindow(display));
            return window.has_value() || !childRunning();
        },
        20s);
    if (!mapped || !window) {
        return fail(std::string("no window \"") + kCaption + "\" was mapped");
    }
    if (!waitFor([&] { return hasDesignSize(display, *window); }, 2s)) {
        return fail("the window did not map at 792 x 573");
    }

    XSizeHints hints{};
    long supplied = 0;
    if (XGetWMNormalHints(display, *window, &hints, &supplied) == 0 ||
        (hints.flags & (PMinSize | PMaxSize)) != (PMinSize | PMaxSize) ||
        hints.min_width != kWidth || hints.max_width != kWidth || hints.min_height != kHeight ||
        hints.max_height != kHeight) {
        return fail("the window does not ask for a fixed size of 792 x 573");
    }

    // The icon is handed over right after the first frame, so it may follow the map.
    if (!waitFor([&] { return hasIcon(display, *window); }, 5s)) {
        return fail("the window has no icon (_NET_WM_ICON)");
    }

    XResizeWindow(display, *window, 400, 300);
    XSync(display, False);
    std::this_thread::sleep_for(300ms);
    if (!waitFor([&] { return hasDesignSize(display, *window); }, 3s)) {
        return fail("a resize request changed the window's size");
    }

    XEvent close{};
    close.xclient.type = ClientMessage;
    close.xclient.window = *window;
    close.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    close.xclient.format = 32;
    close.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    close.xclient.data.l[1] = CurrentTime;
    XSendEvent(display, *window, False, NoEventMask, &close);
    XFlush(display);

    int status = 0;
    pid_t ended = 0;
    waitFor(
        [&] {
            ended = waitpid(child, &status, WNOHANG);
            return ended != 0;
        },
        10s);
    if (ended != child) {
        return fail("the program did not end after its window was closed");
    }
    child = -1;
    XCloseDisplay(display);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return fail("the program did not exit with code 0");
    }
    return 0;
}
