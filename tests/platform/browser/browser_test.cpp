/*
 * Tests opening web addresses in a browser: IsWebAddress decides which texts are http or https
 * addresses naming a host, and OpenInBrowser passes those unchanged to an injected launcher and
 * throws ENotWebAddress for anything else. LaunchBrowser starts xdg-open as found on PATH.
 * SpawnDetached starts a program with one argument, without a shell and without the caller waiting
 * for it. The launcher tests replace PATH with a temporary directory holding scripts the test
 * writes, and TearDown restores PATH.
 */
#include "platform/browser/browser.h"
#include "platform/browser/spawn_detached.h"
#include "platform/browser/web_address.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <thread>

using namespace melvanto;

namespace {

// Waits, within a generous bound, until the condition holds; false if it never does.
template <class Condition> bool eventually(Condition condition) {
    // Polls up to 2000 times at 5 ms, about ten seconds, then checks once more, so a condition
    // that became true during the last sleep still counts.
    for (int i = 0; i < 2000; ++i) {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return condition();
}

// A text is accepted only with scheme http or https in any letter case, then "//" and a non-empty
// host before any "?" or "#"; spaces, quotes and bytes above 127 inside are fine, but a leading
// space or any control byte such as newline, tab or DEL rejects the whole text.
TEST(WebAddressTest, OnlyHttpAndHttpsAddressesNamingAHost) {
    const auto check = [](const std::string& text, bool expected) {
        SCOPED_TRACE(text);
        EXPECT_EQ(IsWebAddress(text), expected);
    };
    check("http://127.0.0.1:8707/data2/music/song.flac?xcode=ab&src=1", true);
    check("https://file.example/a b/\"x\"&y=1;z", true);
    check("HTTP://FILE.EXAMPLE/", true);
    check("hTtPs://h", true);
    check("http://\xE6\xAD\x8C.example/\xE6\x9B\xB2", true); // non-ASCII bytes are no control
    check("", false);
    check("file:///home/user/.local/share/applications/x.desktop", false);
    check("/home/user/bin/script.sh", false);
    check("x.desktop", false);
    check("-h", false);
    check("--help", false);
    check("--manual", false);
    check("javascript:alert(1)", false);
    check("ftp://host/file", false);
    check("httpx://host", false);
    check(" http://host", false); // the opener would take it for a file name
    check("http:/host", false);
    check("http:host", false);
    check("http://", false);
    check("https:///etc/passwd", false);
    check("http://?x", false);
    check("http://#x", false);
    check("http://host/\nfile:///etc/passwd", false);
    check("http://host/\x7F", false);
    check("http://host\t", false);
}

TEST(OpenInBrowser, TheLauncherReceivesWebAddressesUnchanged) {
    std::vector<std::string> opened;
    // The launcher is injected, so these tests record what would be opened without starting
    // anything.
    const BrowserLauncher record = [&](const std::string& text) { opened.push_back(text); };
    const std::vector<std::string> texts = {
        "http://127.0.0.1:8707/data2/music/song.flac?xcode=ab&src=1",
        "http://host/a b\"c'd;e|f$(g)",
        "HTTPS://host/\xE6\xAD\x8C\xE6\x9B\xB2", // as an edit box gives it, ANSI bytes
    };
    for (const std::string& text : texts)
        OpenInBrowser(text, record);
    // Texts arrive byte for byte as given, with shell-special characters and non-ASCII bytes
    // untouched.
    EXPECT_EQ(opened, texts);
}

TEST(OpenInBrowser, AnyOtherTextIsRefusedNamingItAndStartsNothing) {
    std::vector<std::string> opened;
    const BrowserLauncher record = [&](const std::string& text) { opened.push_back(text); };
    // The loop variable is a std::string, so it can be concatenated into the expected message.
    for (const std::string text : {"file:///home/user/.local/share/applications/x.desktop",
                                   "--help", "/usr/bin/xterm", ""}) {
        SCOPED_TRACE(text);
        try {
            OpenInBrowser(text, record);
            ADD_FAILURE() << "not refused";
        } catch (const ENotWebAddress& failure) {
            // The message quotes the refused text, even an empty one.
            EXPECT_EQ(failure.Message(), "Not a web address: \"" + text + "\"");
        }
    }
    // No refused text ever reaches the launcher.
    EXPECT_TRUE(opened.empty());
}

// A directory put in front of PATH for one test, with the programs the test writes into it.
class OpenerOnPath : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX in place, so pattern then holds the new directory's name.
        char pattern[] = "/tmp/melvanto-opener-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // getenv returns null when PATH is unset; it is then saved and later restored as an empty
        // PATH.
        m_savedPath = std::getenv("PATH") ? std::getenv("PATH") : "";
    }
    void TearDown() override {
        ::setenv("PATH", m_savedPath.c_str(), 1);
        std::filesystem::remove_all(dir);
    }

    // PATH holds only the directory: no system opener can be found.
    void pathIsOnlyTheDirectory() { ::setenv("PATH", dir.c_str(), 1); }

    void writeProgram(const std::string& name, const std::string& script, mode_t mode) {
        const std::filesystem::path file = dir / name;
        // The ofstream temporary is closed at the end of this statement, before chmod sets the
        // mode.
        std::ofstream(file) << script;
        ASSERT_EQ(::chmod(file.c_str(), mode), 0);
    }

    // Returns the EBrowserNotStarted message, or "(started)" when LaunchBrowser returns normally;
    // any other exception propagates.
    std::string failureOf(const std::string& text) {
        try {
            LaunchBrowser(text);
        } catch (const EBrowserNotStarted& failure) {
            return failure.Message();
        }
        return "(started)";
    }

    std::filesystem::path dir;

private:
    std::string m_savedPath;
};

TEST_F(OpenerOnPath, TheOpenerGetsTheAddressAsItsOneArgument) {
    const std::filesystem::path record = dir / "arguments";
    // Records each argument on a line of its own, then says it is done.
    writeProgram(
        "xdg-open",
        "#!/bin/sh\nPATH=/usr/bin:/bin\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
            record.string() + ".part'\nmv '" + record.string() + ".part' '" + record.string() +
            "'\n",
        0755);
    // The script sets its own PATH because this call leaves only the test directory, where mv
    // would not be found.
    pathIsOnlyTheDirectory();
    const std::string address = "http://host/a b;c&d=$(e) 'f'";
    LaunchBrowser(address);
    // The record file appears only through the final mv, so once it exists all the arguments are
    // in it.
    ASSERT_TRUE(eventually([&] { return std::filesystem::exists(record); }));
    std::stringstream arguments;
    arguments << std::ifstream(record).rdbuf();
    // One line means the address arrived as a single argument, despite its spaces, quotes, ";" and
    // "$(...)".
    EXPECT_EQ(arguments.str(), address + "\n");
}

TEST_F(OpenerOnPath, NoOpenerToStartIsAFailureThatSaysWhy) {
    pathIsOnlyTheDirectory();
    // With nothing on PATH, the message names the missing opener; a file there without execute
    // permission (mode 0644) gives the Permission denied text instead.
    EXPECT_EQ(failureOf("http://host/"), "No web browser could be started: xdg-open was not found");
    writeProgram("xdg-open", "#!/bin/sh\n", 0644);
    EXPECT_EQ(failureOf("http://host/"),
              "No web browser could be started: xdg-open: Permission denied");
}

TEST_F(OpenerOnPath, AStartedOpenerIsNotWatched) {
    // The script exits with 3, yet LaunchBrowser reports no failure, since the opener's exit
    // status plays no part in its result.
    writeProgram("xdg-open", "#!/bin/sh\nexit 3\n", 0755);
    pathIsOnlyTheDirectory();
    EXPECT_EQ(failureOf("http://host/"), "(started)");
}

class SpawnDetachedTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/melvanto-spawn-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::filesystem::path dir;
};

TEST_F(SpawnDetachedTest, TheArgumentReachesTheProgramUnchangedWithoutAShell) {
    // touch makes a file named exactly by its one argument; a shell would have split it,
    // run the command substitution or stopped at ";".
    const std::string names[] = {"a b", "x&y;z", "q'uo\"te", "$(touch pwned)", "\xE6\xAD\x8C"};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::filesystem::path target = dir / name;
        // pid above 0 with error 0 means the program started.
        const SpawnResult spawned = SpawnDetached("touch", target.string());
        ASSERT_GT(spawned.pid, 0);
        EXPECT_EQ(spawned.error, 0);
        EXPECT_TRUE(eventually([&] { return std::filesystem::exists(target); }));
    }
    // "pwned" is checked in the current directory, where a command substitution run by a shell
    // would have created it.
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    // The directory must hold exactly one file per name, so no name was split into several files.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              static_cast<std::ptrdiff_t>(std::size(names)));
}

TEST_F(SpawnDetachedTest, TheChildIsReapedWithoutTheCallerWaiting) {
    // true ignores its argument; only the pid is kept.
    const pid_t pid = SpawnDetached("true", "ignored").pid;
    ASSERT_GT(pid, 0);
    // A zombie still answers kill(pid, 0); a reaped child is gone.
    EXPECT_TRUE(eventually([&] { return kill(pid, 0) == -1 && errno == ESRCH; }));
}

TEST_F(SpawnDetachedTest, AProgramThatCannotBeStartedSaysWhy) {
    // A missing program gives pid -1 and the error number ENOENT.
    const SpawnResult spawned = SpawnDetached("melvanto-no-such-program", "x");
    EXPECT_EQ(spawned.pid, -1);
    EXPECT_EQ(spawned.error, ENOENT);
}

} // namespace
