// The outer sizes of the windows on a real X server: under a window manager (openbox) the
// client area and the manager's frame together make the size the layout gives; with no
// window manager the client area has the whole size. The windows are shown by
// window_frame_probe and measured from outside with xwininfo and xprop.

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <optional>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

using namespace std::chrono_literals;

struct Size {
    int width = 0;
    int height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

std::ostream& operator<<(std::ostream& out, const Size& size) {
    return out << size.width << " x " << size.height;
}

const Size kOuterSizes[] = {{567, 514}, {564, 448}};
const Size kScreen{1280, 1024};

// Where a window of the outer size sits when it is centred on the screen.
Size centred(Size outer) {
    return {(kScreen.width - outer.width) / 2, (kScreen.height - outer.height) / 2};
}

bool onPath(const std::string& program) {
    return std::system(("command -v " + program + " >/dev/null 2>&1").c_str()) == 0;
}

// A child process, ended (SIGTERM) and reaped with its owner.
class Child {
public:
    // Starts argv[0] from PATH with DISPLAY set to `display` (when not empty); the child's
    // standard output goes to `stdoutFd` when it is not -1.
    // Pipes made with pipe() stay open in the child.
    Child(const std::vector<std::string>& argv, const std::string& display, int stdoutFd = -1) {
        std::vector<std::string> environment;
        for (char** entry = environ; *entry; ++entry)
            if (std::string(*entry).rfind("DISPLAY=", 0) != 0) environment.push_back(*entry);
        if (!display.empty()) environment.push_back("DISPLAY=" + display);
        std::vector<char*> envp, args;
        for (std::string& entry : environment)
            envp.push_back(entry.data());
        envp.push_back(nullptr);
        std::vector<std::string> copy = argv;
        for (std::string& arg : copy)
            args.push_back(arg.data());
        args.push_back(nullptr);

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        if (stdoutFd != -1) posix_spawn_file_actions_adddup2(&actions, stdoutFd, STDOUT_FILENO);
        if (posix_spawnp(&m_pid, args[0], &actions, nullptr, args.data(), envp.data()) != 0)
            m_pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Child() {
        if (m_pid <= 0) return;
        kill(m_pid, SIGTERM);
        waitpid(m_pid, nullptr, 0);
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool Started() const { return m_pid > 0; }

private:
    pid_t m_pid = -1;
};

// One line read from the descriptor, waiting at most `limit`; none on end or time-out.
std::optional<std::string> readLine(int fd, std::chrono::milliseconds limit) {
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        fd_set set;
        FD_ZERO(&set);
        FD_SET(fd, &set);
        timeval wait{0, 100000};
        if (select(fd + 1, &set, nullptr, nullptr, &wait) <= 0) continue;
        char c;
        if (read(fd, &c, 1) != 1) return std::nullopt;
        if (c == '\n') return line;
        line += c;
    }
    return std::nullopt;
}

// What the command prints on the display.
std::string output(const std::string& display, const std::string& command) {
    const std::string line = "DISPLAY=" + display + " " + command + " 2>&1";
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(line.c_str(), "r"), pclose);
    std::string text;
    char buffer[1024];
    for (size_t got; pipe && (got = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0;)
        text.append(buffer, got);
    return text;
}

// The whole number after the first `label` in the text (blanks between), or -1.
int number(const std::string& text, const std::string& label) {
    const size_t at = text.find(label);
    int value = -1;
    if (at == std::string::npos ||
        std::sscanf(text.c_str() + at + label.size(), " %d", &value) != 1)
        return -1;
    return value;
}

struct Measured {
    Size client;
    Size frame;   // left + right, top + bottom; zero without a window manager
    Size topLeft; // of the frame (of the client without one) on the screen
    Size Outer() const { return {client.width + frame.width, client.height + frame.height}; }
};

Measured measure(const std::string& display, const std::string& id) {
    const std::string info = output(display, "xwininfo -id " + id);
    const std::string extents = output(display, "xprop -id " + id + " _NET_FRAME_EXTENTS");
    Measured measured;
    measured.client = {number(info, "Width:"), number(info, "Height:")};
    measured.topLeft = {number(info, "Absolute upper-left X:"),
                        number(info, "Absolute upper-left Y:")};
    // "_NET_FRAME_EXTENTS(CARDINAL) = left, right, top, bottom"
    const size_t equals = extents.find("= ");
    int left = 0, right = 0, top = 0, bottom = 0;
    if (equals != std::string::npos && std::sscanf(extents.c_str() + equals + 1, " %d, %d, %d, %d",
                                                   &left, &right, &top, &bottom) == 4) {
        measured.frame = {left + right, top + bottom};
        measured.topLeft.width -= left;
        measured.topLeft.height -= top;
    }
    return measured;
}

class WindowManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* program : {"Xvfb", "openbox", "xwininfo", "xprop"})
            if (!onPath(program))
                GTEST_SKIP() << program << " is not installed; scripts/install-deps installs "
                             << "xvfb, openbox and x11-utils";
        // Xvfb picks a free display and writes its number to the pipe.
        int fds[2];
        ASSERT_EQ(pipe(fds), 0);
        m_xvfb = std::make_unique<Child>(
            std::vector<std::string>{"Xvfb", "-displayfd", std::to_string(fds[1]), "-screen", "0",
                                     std::to_string(kScreen.width) + "x" +
                                         std::to_string(kScreen.height) + "x24",
                                     "-nolisten", "tcp"},
            "");
        close(fds[1]);
        const std::optional<std::string> number = readLine(fds[0], 20s);
        close(fds[0]);
        ASSERT_TRUE(m_xvfb->Started() && number) << "Xvfb did not start";
        m_display = ":" + *number;
    }

    void startWindowManager() {
        m_windowManager = std::make_unique<Child>(std::vector<std::string>{"openbox"}, m_display);
        ASSERT_TRUE(m_windowManager->Started());
        const auto deadline = std::chrono::steady_clock::now() + 20s;
        while (output(m_display, "xprop -root _NET_SUPPORTING_WM_CHECK").find("window id") ==
               std::string::npos) {
            ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "openbox did not start";
            std::this_thread::sleep_for(50ms);
        }
    }

    // Shows the two windows; their X ids.
    std::vector<std::string> showWindows() {
        int fds[2];
        if (pipe(fds) != 0) return {};
        m_probe = std::make_unique<Child>(std::vector<std::string>{WINDOW_FRAME_PROBE_PATH},
                                          m_display, fds[1]);
        close(fds[1]);
        std::vector<std::string> ids;
        for (int i = 0; i < 2; ++i)
            if (std::optional<std::string> id = readLine(fds[0], 30s)) ids.push_back(*id);
        close(fds[0]);
        return ids;
    }

    // The window as measured once it shows the expected outer size at the centre of the
    // screen, or at the time limit: the size and the move that centres it land separately,
    // and on a loaded machine the window manager may take seconds to frame the window.
    Measured measureWhenSettled(const std::string& id, Size outer, bool framed) {
        const auto deadline = std::chrono::steady_clock::now() + 40s;
        Measured measured = measure(m_display, id);
        while (std::chrono::steady_clock::now() < deadline &&
               !(measured.Outer() == outer && (measured.frame.height > 0) == framed &&
                 measured.topLeft == centred(outer))) {
            std::this_thread::sleep_for(50ms);
            measured = measure(m_display, id);
        }
        return measured;
    }

    std::string m_display;
    std::unique_ptr<Child> m_xvfb;
    std::unique_ptr<Child> m_windowManager;
    std::unique_ptr<Child> m_probe;
};

TEST_F(WindowManagerTest, UnderAWindowManagerClientAndFrameMakeTheOuterSize) {
    startWindowManager();
    const std::vector<std::string> ids = showWindows();
    ASSERT_EQ(ids.size(), 2u) << "the probe showed no windows";
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const Measured measured = measureWhenSettled(ids[i], kOuterSizes[i], true);
        EXPECT_GT(measured.frame.height, 0) << "no frame";
        EXPECT_EQ(measured.Outer(), kOuterSizes[i])
            << "client " << measured.client << ", frame " << measured.frame;
        EXPECT_EQ(measured.topLeft, centred(kOuterSizes[i]));
        std::printf("window %zu: client %d x %d + frame %d x %d = %d x %d\n", i,
                    measured.client.width, measured.client.height, measured.frame.width,
                    measured.frame.height, measured.Outer().width, measured.Outer().height);
    }
}

TEST_F(WindowManagerTest, WithoutAWindowManagerTheClientAreaHasTheWholeSize) {
    const std::vector<std::string> ids = showWindows();
    ASSERT_EQ(ids.size(), 2u) << "the probe showed no windows";
    // Give a wrong resize the time to happen.
    std::this_thread::sleep_for(500ms);
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(i);
        const Measured measured = measureWhenSettled(ids[i], kOuterSizes[i], false);
        EXPECT_EQ(measured.frame, (Size{0, 0}));
        EXPECT_EQ(measured.client, kOuterSizes[i]);
        EXPECT_EQ(measured.topLeft, centred(kOuterSizes[i]));
    }
}

} // namespace
