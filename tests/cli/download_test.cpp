// melvanto-cli get: a download that is whole under its name or not there at all.

#include "base/errors.h"
#include "base/memory_stream.h"
#include "cli/cli_run.h"
#include "cli/download.h"
#include "net/http/http_client.h"
#include "platform/codepage/codepage.h"
#include "support/music_service_process.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/resource.h>
#include <vector>

using namespace melvanto;
using melvanto::testing::MusicServiceProcess;
namespace fs = std::filesystem;

namespace {

// Makes a fresh folder under the system temp directory, and removes it with everything left inside
// when the object goes. Names() lists what a test left behind.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (fs::temp_directory_path() / "melvanto-cli-XXXXXX").string();
        // mkdtemp rewrites the XXXXXX in the buffer it is given, which is why the pattern is a
        // mutable string passed by data().
        m_path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() { fs::remove_all(m_path); }
    std::string File(const std::string& name) const { return (m_path / name).string(); }
    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_path))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified, so the names are sorted before tests compare them with
        // exact vectors.
        std::sort(names.begin(), names.end());
        return names;
    }

private:
    fs::path m_path;
};

std::string contents(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the file as raw bytes; a file that cannot be opened gives an empty string.
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Runs the command line and keeps only its error text, for tests that need the exit code and err.
int runCli(const std::vector<std::string>& arguments, std::string& err) {
    std::string out;
    return RunCli(arguments, out, err);
}

// The song link of a song at 128 kbit/s, and its file fetched whole.
std::string songLink(const MusicServiceProcess& service, const std::string& id) {
    std::string out;
    std::string err;
    RunCli({"link", id, "--rate", "128", "--type", "mp3", "--service", service.Host()}, out, err);
    std::vector<std::string> cells;
    size_t start = 0;
    // Collects only cells that end in a tab, so any text after the last tab is dropped.
    for (size_t tab; (tab = out.find('\t', start)) != std::string::npos; start = tab + 1)
        cells.push_back(out.substr(start, tab - start));
    // The eighth tab-separated cell of the row; at() throws if the row has fewer.
    return cells.at(7);
}

} // namespace

// Separators and reserved characters become "_", a leading "-" is dropped, a ".." artist drops the
// "artist - " part, empty artist and title give "song", and the format is cut to its last path
// part or "bin" when empty.
TEST(SafeFileName, OneNameWhateverTheTitle) {
    SetAnsiCodePage("UTF-8");
    struct Case {
        const char16_t* artist;
        const char16_t* title;
        const char16_t* format;
        const char* name;
    } cases[] = {
        {u"张一鸣", u"时光微光", u"mp3", "张一鸣 - 时光微光.mp3"},
        {u"AC/DC", u"Back\\In:Black?", u"flac", "AC_DC - Back_In_Black_.flac"},
        {u"..", u"x", u"mp3", "x.mp3"},
        {u"-rf", u"\n", u"mp3", "rf - _.mp3"},
        {u"", u"", u"../mp3", "song.mp3"},
        {u"a", u"b", u"", "a - b.bin"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SafeFileName(c.artist, c.title, c.format), c.name);
    // Each 长 is 3 bytes in UTF-8, so 364 bytes means 120 characters of the name plus ".mp3"; the "
    // - t" falls past the cut.
    EXPECT_EQ(SafeFileName(std::u16string(300, u'长'), u"t", u"mp3").size(), 120u * 3 + 4);
    // Resets the code page set at the start; EXPECT failures do not return early, so this still
    // runs.
    SetAnsiCodePage("");
}

TEST(CliGet, BrokenTransferResumesToTheSameBytes) {
    SetAnsiCodePage("UTF-8");
    // Two services: one serves whole files and gives the expected bytes, the other serves them
    // cut.
    MusicServiceProcess whole(MUSIC_SERVICE_PATH, {});
    MusicServiceProcess cutting(MUSIC_SERVICE_PATH, {"--cut-files"});
    std::string id;
    {
        std::string out;
        std::string err;
        RunCli({"chart", "1", "--service", whole.Host()}, out, err);
        // The song id is the first tab-separated cell of the chart's first row.
        id = out.substr(0, out.find('\t'));
    }
    TNetHTTP http;
    // Raises the body limit to 256 MiB (1 << 28) so the whole song fits in one memory stream.
    http.SetMaxBodySize(int64_t{256} << 20);
    TMemoryStream source;
    http.FetchToStream(songLink(whole, id), source);
    const std::string expected(reinterpret_cast<const char*>(source.Data()),
                               static_cast<size_t>(source.Size()));

    TempFolder folder;
    const std::string target = folder.File("song.mp3");
    const std::vector<std::string> get = {"get", id,   "--rate", "128",       "--type",
                                          "mp3", "-o", target,   "--service", cutting.Host()};
    std::string err;
    // The cut transfer fails, and only the .part file is left, holding some but not all of the
    // bytes.
    EXPECT_EQ(runCli(get, err), kExitFailure);
    EXPECT_NE(err, "");
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"song.mp3.part"});
    const size_t kept = contents(target + ".part").size();
    EXPECT_GT(kept, 0u);
    EXPECT_LT(kept, expected.size());

    err.clear();
    // The same command again resumes from the .part file and renames it to the final name once it
    // is complete.
    EXPECT_EQ(runCli(get, err), kExitDone) << err;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"song.mp3"});
    EXPECT_TRUE(contents(target) == expected);
    // A 206 in the service log shows the second run asked for a range rather than fetching from
    // the start.
    EXPECT_NE(cutting.Log().find("-> 206"), std::string::npos);
    SetAnsiCodePage("");
}

TEST(CliGet, MislabelledFileIsRefusedUnlessAnyQuality) {
    SetAnsiCodePage("UTF-8");
    MusicServiceProcess service(MUSIC_SERVICE_PATH, {"--mislabelled", "100"});
    std::string out;
    std::string err;
    RunCli({"chart", "1", "--service", service.Host()}, out, err);
    const std::string id = out.substr(0, out.find('\t'));
    TempFolder folder;
    const std::string target = folder.File("song.mp3");
    std::vector<std::string> get = {"get", id,   "--rate", "320",       "--type",
                                    "mp3", "-o", target,   "--service", service.Host()};
    err.clear();
    // A 320 kbit/s request answered with a 128 kbit/s file is refused with kExitDiffers. Not even
    // a .part file is left.
    EXPECT_EQ(runCli(get, err), kExitDiffers);
    EXPECT_NE(err.find("128 kbit/s"), std::string::npos) << err;
    EXPECT_TRUE(folder.Names().empty());
    // With --any-quality the same mislabelled file is accepted and saved under the name.
    get.push_back("--any-quality");
    err.clear();
    EXPECT_EQ(runCli(get, err), kExitDone) << err;
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"song.mp3"});
    SetAnsiCodePage("");
}

// A server that answers the resume's range with the whole file: the .part starts over.
TEST(CliGet, ServerWithoutRangesStartsOver) {
    using melvanto::test::ScriptedServer;
    TempFolder folder;
    const std::string target = folder.File("a.mp3");
    // "stale bytes" is 11 bytes long, so the resume asks for bytes=11-.
    std::ofstream(target + ".part") << "stale bytes";
    const std::string body(100000, 'x');
    ScriptedServer files;
    files.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" +
              body)
        .ReceiveUntilClose();
    files.Start();
    TNetHTTP http;
    DownloadSongFile(http, "http://127.0.0.1:" + std::to_string(files.Port()) + "/a.mp3", target,
                     false);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.mp3"});
    EXPECT_TRUE(contents(target) == body);
    // Received(0) is the first request's text; it proves a range was asked for even though the
    // reply ignored it.
    EXPECT_NE(files.Received(0).find("Range: bytes=11-\r\n"), std::string::npos);
}

// A short body, a folder that is not there, a disk that is full: a clear failure, nothing
// under the final name.
TEST(CliGet, FailuresLeaveNoFileUnderTheName) {
    using melvanto::test::ScriptedServer;
    {
        TempFolder folder;
        ScriptedServer files;
        files.Accept()
            .ReceiveUntil("\r\n\r\n")
            .Send("HTTP/1.1 200 OK\r\nContent-Length: 1000\r\n\r\nonly this")
            .Close();
        files.Start();
        TNetHTTP http;
        EXPECT_THROW(DownloadSongFile(http,
                                      "http://127.0.0.1:" + std::to_string(files.Port()) + "/a",
                                      folder.File("a.mp3"), false),
                     Exception);
        // The short download is an Exception, yet its .part file stays, leaving it for a later
        // resume.
        EXPECT_EQ(folder.Names(), std::vector<std::string>{"a.mp3.part"});
    }
    // A file size limit makes writes fail as a full disk does (EFBIG for ENOSPC).
    struct Case {
        std::string folder;
        rlim_t sizeLimit;
        std::string message;
    } cases[] = {
        {"/nonexistent-folder", RLIM_INFINITY, "Cannot open /nonexistent-folder/a.mp3.part: "},
        {"", 4096, "Cannot write "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        TempFolder folder;
        const std::string target = c.folder.empty() ? folder.File("a.mp3") : c.folder + "/a.mp3";
        const std::string body(100000, 'y');
        ScriptedServer files;
        files.Accept()
            .ReceiveUntil("\r\n\r\n")
            .Send("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n" + body)
            .ReceiveUntilClose();
        files.Start();
        rlimit saved{};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        // Exceeding RLIMIT_FSIZE sends SIGXFSZ, which would end the process. Ignoring it makes the
        // write fail with EFBIG instead.
        const auto savedSignal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = saved;
        // The soft limit cannot exceed the hard one, so it is capped at rlim_max.
        limited.rlim_cur = std::min(c.sizeLimit, saved.rlim_max);
        ::setrlimit(RLIMIT_FSIZE, &limited);
        std::string message;
        try {
            TNetHTTP http;
            DownloadSongFile(http, "http://127.0.0.1:" + std::to_string(files.Port()) + "/a",
                             target, false);
        } catch (const Exception& failure) {
            message = failure.Message();
        }
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, savedSignal);
        // rfind(prefix, 0) == 0 checks that the message starts with the case's text.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        EXPECT_FALSE(fs::exists(target));
    }
}
