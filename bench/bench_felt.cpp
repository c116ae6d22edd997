// What a user feels of the window, against the same window written directly
// in plain Qt (reference_pentagon), in one run on a real X server:
// - start-up: from spawning the process to its window painted on the screen;
// - a press: from the mouse press to its dot on the screen;
// - peak resident memory after start-up and the presses.
// Runs each program several times, alternating, and prints medians and
// ratios. Needs DISPLAY; bench/felt.sh runs it under a private Xvfb.
//   bench_felt PROGRAM REFERENCE

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

Display *display = nullptr;

double millisecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

unsigned long pixelAt(int x, int y)
{
    XImage *image = XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image)
        return 0;
    const unsigned long pixel = XGetPixel(image, 0, 0) & 0xFFFFFF;
    XDestroyImage(image);
    return pixel;
}

// The top-left corner of the viewable top-level window named Form1.
std::optional<std::pair<int, int>> findWindow()
{
    Window root = DefaultRootWindow(display), parent = 0, *children = nullptr;
    unsigned count = 0;
    std::optional<std::pair<int, int>> found;
    if (!XQueryTree(display, root, &root, &parent, &children, &count))
        return found;
    for (unsigned i = 0; i < count && !found; ++i) {
        char *name = nullptr;
        XWindowAttributes attributes;
        if (XFetchName(display, children[i], &name) && name && std::strcmp(name, "Form1") == 0
            && XGetWindowAttributes(display, children[i], &attributes)
            && attributes.map_state == IsViewable)
            found = std::make_pair(attributes.x, attributes.y);
        if (name)
            XFree(name);
    }
    if (children)
        XFree(children);
    return found;
}

template <typename Done> bool waitFor(Done done, double seconds = 20)
{
    const Clock::time_point start = Clock::now();
    while (!done()) {
        if (millisecondsSince(start) > seconds * 1000)
            return false;
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return true;
}

void click(int x, int y)
{
    XTestFakeMotionEvent(display, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(display, 1, True, CurrentTime);
    XTestFakeButtonEvent(display, 1, False, CurrentTime);
    XFlush(display);
}

long peakResidentKiB(pid_t pid)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0)
            return std::stol(line.substr(6));
    return -1;
}

struct Run
{
    double startup = 0;          // ms
    std::vector<double> presses; // ms each
    long peakKiB = 0;
};

constexpr unsigned long White = 0xFFFFFF, Green = 0x008000;

std::optional<Run> measure(const char *program)
{
    Run run;
    const Clock::time_point spawned = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(program, program, static_cast<char *>(nullptr));
        _exit(127);
    }
    std::pair<int, int> at;
    // Painted: the window's background shows where nothing else is, and the
    // instruction bar above the drawing area differs from it.
    const bool painted = waitFor([&] {
        const auto window = findWindow();
        if (!window)
            return false;
        at = *window;
        const unsigned long background = pixelAt(at.first + 4, at.second + 100);
        return background != 0 && pixelAt(at.first + 220, at.second + 6) != background;
    });
    run.startup = millisecondsSince(spawned);
    std::optional<Run> result;
    if (painted) {
        const auto [left, top] = at;
        click(left + 61, top + 513); // the polygon button
        if (waitFor([&] { return pixelAt(left + 8 + 300, top + 16 + 200) == White; })) {
            bool all = true;
            for (int i = 0; i < 30 && all; ++i) {
                // Fresh points inside the pentagon, each white before its dot.
                const int x = left + 8 + 240 + 4 * i, y = top + 16 + 180 + (i % 5) * 8;
                const Clock::time_point pressed = Clock::now();
                click(x, y);
                all = waitFor([&] { return pixelAt(x, y) == Green; }, 5);
                run.presses.push_back(millisecondsSince(pressed));
            }
            run.peakKiB = peakResidentKiB(pid);
            if (all)
                result = run;
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    return result;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values.empty() ? 0 : values[values.size() / 2];
}

struct Figures
{
    std::vector<double> startups, presses, peaks;
};

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: bench_felt PROGRAM REFERENCE\n");
        return 2;
    }
    display = XOpenDisplay(nullptr);
    if (!display) {
        std::fprintf(stderr, "bench_felt: cannot open the display\n");
        return 1;
    }
    constexpr int Rounds = 7;
    Figures ours, reference;
    for (int round = 0; round < Rounds; ++round)
        for (auto [program, figures] :
             {std::pair{argv[1], &ours}, std::pair{argv[2], &reference}}) {
            const std::optional<Run> run = measure(program);
            if (!run) {
                std::fprintf(
                    stderr, "bench_felt: %s did not show its window or its dots\n", program);
                return 1;
            }
            figures->startups.push_back(run->startup);
            figures->presses.insert(
                figures->presses.end(), run->presses.begin(), run->presses.end());
            figures->peaks.push_back(double(run->peakKiB));
        }
    auto line = [](const char *what, double a, double b, const char *unit) {
        std::printf("%-40s %9.2f %s %9.2f %s   ratio %.2f\n", what, a, unit, b, unit, a / b);
    };
    std::printf("%-40s %12s %12s\n", "median of the runs", "pentagon", "reference");
    line("start-up, spawn to painted window",
         median(ours.startups),
         median(reference.startups),
         "ms");
    line("press to its dot on the screen", median(ours.presses), median(reference.presses), "ms");
    line("peak resident memory", median(ours.peaks) / 1024, median(reference.peaks) / 1024, "MB");
    XCloseDisplay(display);
    return 0;
}
