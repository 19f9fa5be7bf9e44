// SPDX-License-Identifier: GPL-3.0-or-later
// settle [--click X Y --watch WX WY --count N] PROGRAM [ARGUMENT...]
//
// Starts PROGRAM on the current X display and measures, with the DAMAGE extension:
//   settled_ms  from exec until the last drawing into its first top-level window before
//               150 ms without any drawing;
//   vmhwm_kib   the program's peak resident memory (VmHWM) once settled.
// With --click, it then clicks N times at X, Y of that window (XTEST, a real pointer press
// and release) and reports the median time from the release to the first damage that
// covers WX, WY (say, the lamp the click switches) as click_ms, with its 99th percentile
// (click_p99_ms). The program is ended afterwards.
// Output: one line of key=value pairs. Exit status 1 when anything fails.
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr double QuietMs = 150.0;
constexpr double GiveUpMs = 10000.0;

double nowMs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000.0 + ts.tv_nsec / 1e6;
}

// Waits up to timeoutMs for the next event; false when none came.
bool nextEvent(Display *display, XEvent &event, double timeoutMs)
{
    const double end = nowMs() + timeoutMs;
    while (!XPending(display)) {
        const double left = end - nowMs();
        if (left <= 0)
            return false;
        pollfd fd { ConnectionNumber(display), POLLIN, 0 };
        poll(&fd, 1, int(left) + 1);
    }
    XNextEvent(display, &event);
    return true;
}

long vmHwmKib(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string key;
    long value = -1;
    while (status >> key) {
        if (key == "VmHWM:") {
            status >> value;
            break;
        }
        status.ignore(4096, '\n');
    }
    return value;
}

int fail(const char *message, pid_t child)
{
    std::fprintf(stderr, "settle: %s\n", message);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    return 1;
}

} // namespace

int main(int argc, char *argv[])
{
    int first = 1;
    int clickX = 0, clickY = 0, watchX = 0, watchY = 0, clicks = 0;
    if (argc > 8 && std::strcmp(argv[1], "--click") == 0 && std::strcmp(argv[4], "--watch") == 0
        && std::strcmp(argv[7], "--count") == 0) {
        clickX = std::atoi(argv[2]);
        clickY = std::atoi(argv[3]);
        watchX = std::atoi(argv[5]);
        watchY = std::atoi(argv[6]);
        clicks = std::atoi(argv[8]);
        first = 9;
    }
    if (first >= argc) {
        std::fputs(
            "usage: settle [--click X Y --watch WX WY --count N] PROGRAM [ARGUMENT...]\n", stderr);
        return 2;
    }
    Display *display = XOpenDisplay(nullptr);
    if (!display)
        return fail("cannot open the display", 0);
    int damageEvent = 0, damageError = 0, xtestEvent = 0, xtestError = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError))
        return fail("no DAMAGE extension", 0);
    if (clicks && !XTestQueryExtension(display, &xtestEvent, &xtestError, &major, &minor))
        return fail("no XTEST extension", 0);
    const Window root = DefaultRootWindow(display);
    XSelectInput(display, root, SubstructureNotifyMask);
    XSync(display, False);

    const double start = nowMs();
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[first], argv + first);
        _exit(127);
    }

    // The first top-level window the program maps.
    Window window = 0;
    while (!window) {
        XEvent event;
        if (!nextEvent(display, event, GiveUpMs - (nowMs() - start)))
            return fail("no window was mapped", child);
        if (event.type == MapNotify && event.xmap.event == root && !event.xmap.override_redirect) {
            window = event.xmap.window;
        }
    }
    XDamageCreate(display, window, XDamageReportRawRectangles);
    XSync(display, False);

    // Drawing settles: the last damage before a quiet spell.
    double lastDamage = nowMs();
    for (;;) {
        XEvent event;
        if (!nextEvent(display, event, QuietMs))
            break;
        if (event.type == damageEvent + XDamageNotify)
            lastDamage = nowMs();
        if (nowMs() - start > GiveUpMs)
            return fail("drawing never settled", child);
    }
    const long hwm = vmHwmKib(child);

    std::vector<double> latencies;
    for (int i = 0; i < clicks; ++i) {
        Window unused;
        int screenX = 0, screenY = 0;
        XTranslateCoordinates(display, window, root, clickX, clickY, &screenX, &screenY, &unused);
        XTestFakeMotionEvent(display, -1, screenX, screenY, CurrentTime);
        XTestFakeButtonEvent(display, 1, True, CurrentTime);
        XTestFakeButtonEvent(display, 1, False, CurrentTime);
        XFlush(display);
        const double released = nowMs();
        for (;;) {
            XEvent event;
            if (!nextEvent(display, event, 2000))
                return fail("a click was never drawn", child);
            if (event.type != damageEvent + XDamageNotify)
                continue;
            const auto &area = reinterpret_cast<XDamageNotifyEvent &>(event).area;
            if (area.x <= watchX && watchX < area.x + area.width && area.y <= watchY
                && watchY < area.y + area.height) {
                latencies.push_back(nowMs() - released);
                break;
            }
        }
        // Let the rest of the repaint pass before the next click.
        XEvent event;
        while (nextEvent(display, event, 20)) { }
    }

    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);

    std::printf("settled_ms=%.1f vmhwm_kib=%ld", lastDamage - start, hwm);
    if (!latencies.empty()) {
        std::sort(latencies.begin(), latencies.end());
        std::printf(" click_ms=%.2f click_p99_ms=%.2f", latencies[latencies.size() / 2],
            latencies[std::min(latencies.size() - 1, latencies.size() * 99 / 100)]);
    }
    std::printf("\n");
    XCloseDisplay(display);
    return 0;
}
