// melvanto-cli against the stand-in service: each command, its failures, and the check of
// what a song link delivers.

#include "cli/audio_bytes.h"
#include "cli/cli_run.h"
#include "platform/codepage/codepage.h"
#include "support/music_service_process.h"
#include "support/scripted_server.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace melvanto;
using melvanto::testing::MusicServiceProcess;

namespace {

// Records one RunCli call: the status it returns and the text it wrote into the two strings.
struct CliRun {
    int status;
    std::string out;
    std::string err;
};

// Splits the text with getline, so a final newline adds no empty line and the line count equals
// the row count.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

// Splits at every tab and keeps empty cells. A line with no tabs gives one field, and "a\t" gives
// "a" and "".
std::vector<std::string> fields(const std::string& line) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
        parts.push_back(line.substr(start, tab - start));
    parts.push_back(line.substr(start));
    return parts;
}

class CliServiceTest : public ::testing::Test {
protected:
    // Both service processes start once for the whole suite: a plain one, and one started with
    // "--mislabelled 100", whose files differ from what they are labelled in the check cases
    // below. UTF-8 lets the Chinese chart names and messages pass through unchanged.
    static void SetUpTestSuite() {
        SetAnsiCodePage("UTF-8");
        s_service =
            std::make_unique<MusicServiceProcess>(MUSIC_SERVICE_PATH, std::vector<std::string>{});
        s_mislabelled = std::make_unique<MusicServiceProcess>(
            MUSIC_SERVICE_PATH, std::vector<std::string>{"--mislabelled", "100"});
    }
    // The processes are stopped first, then the code page is reset.
    static void TearDownTestSuite() {
        s_service.reset();
        s_mislabelled.reset();
        SetAnsiCodePage("");
    }

    // Appends "--service HOST" so each command goes to the chosen process. The arguments are a
    // copy, so the caller's list is not changed.
    static CliRun run(std::vector<std::string> arguments, const MusicServiceProcess& service) {
        arguments.push_back("--service");
        arguments.push_back(service.Host());
        CliRun result{};
        result.status = RunCli(arguments, result.out, result.err);
        return result;
    }
    static CliRun run(std::vector<std::string> arguments) {
        return run(std::move(arguments), *s_service);
    }

    // The first song of the new-songs chart that has a FLAC file.
    static std::string songWithFlac() {
        // A song counts when the link row for type flac has a non-empty cell 7, the song_link. If
        // no row of the chart has one, the result is "", and the check test stops on that.
        for (const std::string& line : splitLines(run({"chart", "1"}).out)) {
            const std::string id = fields(line)[0];
            const CliRun link = run({"link", id, "--type", "flac"});
            if (!fields(link.out)[7].empty()) return id;
        }
        return "";
    }

    static std::unique_ptr<MusicServiceProcess> s_service;
    static std::unique_ptr<MusicServiceProcess> s_mislabelled;
};

// These static members stay null until SetUpTestSuite runs.
std::unique_ptr<MusicServiceProcess> CliServiceTest::s_service;
std::unique_ptr<MusicServiceProcess> CliServiceTest::s_mislabelled;

} // namespace

TEST_F(CliServiceTest, ChartByNameOrNumberGivesTheSameRows) {
    const CliRun byNumber = run({"chart", "1", "--header"});
    ASSERT_EQ(byNumber.status, kExitDone) << byNumber.err;
    const std::vector<std::string> lines = splitLines(byNumber.out);
    // The 101 lines are the header line plus 100 chart rows.
    ASSERT_EQ(lines.size(), 101u);
    EXPECT_EQ(lines[0], "id\tname\tartist\tupdated");
    for (const std::string& line : lines)
        EXPECT_EQ(fields(line).size(), 4u) << line;
    // The same chart can be named in Chinese instead of by number. --header may also come before
    // the command, and chart 25 by number equals the second chart by name.
    const CliRun byName = run({"chart", "新歌榜", "--header"});
    EXPECT_EQ(byName.out, byNumber.out);
    const CliRun other = run({"--header", "chart", "网络红歌榜"});
    EXPECT_NE(other.out, byNumber.out);
    EXPECT_EQ(run({"chart", "25", "--header"}).out, other.out);
}

TEST_F(CliServiceTest, SearchRowsAsTextAndAsJson) {
    // The first word of a chart title is used as the search term, so the search has at least that
    // song to find.
    const std::string firstTitle = fields(splitLines(run({"chart", "21"}).out)[0])[1];
    const std::string word = firstTitle.substr(0, firstTitle.find(' '));
    const CliRun text = run({"search", word});
    ASSERT_EQ(text.status, kExitDone) << text.err;
    const CliRun json = run({"search", word, "--json"});
    ASSERT_EQ(json.status, kExitDone);
    const auto rows = splitLines(text.out);
    const auto objects = splitLines(json.out);
    ASSERT_FALSE(rows.empty());
    // Each text row has a JSON object on the same line, matched by its id.
    ASSERT_EQ(rows.size(), objects.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        const auto cells = fields(rows[i]);
        ASSERT_EQ(cells.size(), 3u);
        EXPECT_NE(objects[i].find("\"id\":\"" + cells[0] + "\""), std::string::npos) << objects[i];
        EXPECT_EQ(objects[i].front(), '{');
        EXPECT_EQ(objects[i].back(), '}');
    }
    EXPECT_NE(text.out.find(firstTitle), std::string::npos);
}

TEST_F(CliServiceTest, LinkFields) {
    const std::string id = fields(splitLines(run({"chart", "2"}).out)[0])[0];
    const CliRun link = run({"link", id, "--rate", "192", "--type", "mp3", "--header"});
    ASSERT_EQ(link.status, kExitDone) << link.err;
    const auto lines = splitLines(link.out);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0],
              "id\tname\tartist\tsize\tseconds\tformat\trate\tsong_link\tlyric_link\tcover");
    const auto cells = fields(lines[1]);
    ASSERT_EQ(cells.size(), 10u);
    EXPECT_EQ(cells[0], id);
    EXPECT_EQ(cells[5], "mp3");
    // For example, a 200-second song at 192 kbit/s must list 200 × 192000 / 8 = 4,800,000 bytes.
    EXPECT_EQ(cells[6], "192");
    // 192 kbit/s for the song's seconds.
    EXPECT_EQ(std::stoll(cells[3]), std::stoll(cells[4]) * 192000 / 8);
    // rfind with position 0 tests only whether the link starts with the service's music path for
    // this id.
    EXPECT_EQ(cells[7].rfind("http://" + s_service->Host() + "/data2/music/" + id + "/", 0), 0u);
}

// When the service reports a failure, only its message and a newline go to the error stream,
// nothing goes to the output, and the status is kExitFailure. An unreachable service on port 1 is
// named by its address in the error.
TEST_F(CliServiceTest, FailuresSayWhatTheWindowsSay) {
    struct Case {
        std::vector<std::string> arguments;
        std::string err;
    } cases[] = {
        {{"search", "zzqqxxjj"}, "未找到歌曲【zzqqxxjj】\n"},
        {{"link", "1"}, "下载失败!\n"},
    };
    for (const Case& c : cases) {
        const CliRun result = run(c.arguments);
        EXPECT_EQ(result.status, kExitFailure);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
    }
    std::string out;
    std::string err;
    EXPECT_EQ(RunCli({"chart", "1", "--service", "127.0.0.1:1"}, out, err), kExitFailure);
    EXPECT_EQ(out, "");
    EXPECT_NE(err.find("127.0.0.1"), std::string::npos) << err;
}

// --check adds two fields after the ten link fields: what the file's first bytes show and the
// verdict. A file that differs from its label exits with kExitDiffers.
TEST_F(CliServiceTest, CheckFindsGoodAndMislabelledFiles) {
    const std::string id = songWithFlac();
    ASSERT_NE(id, "");
    struct Case {
        std::vector<std::string> quality;
        const MusicServiceProcess& service;
        std::string found;
        std::string verdict;
        int status;
    } cases[] = {
        {{"--rate", "128", "--type", "mp3"},
         *s_service,
         "MP3 (MPEG-1 Layer III) 128 kbit/s 44100 Hz",
         "matches",
         kExitDone},
        {{"--rate", "320", "--type", "mp3"},
         *s_service,
         "MP3 (MPEG-1 Layer III) 320 kbit/s 44100 Hz",
         "matches",
         kExitDone},
        {{"--type", "flac"}, *s_service, "FLAC 44100 Hz 16 bit 2 ch", "matches", kExitDone},
        {{"--rate", "192", "--type", "mp3"},
         *s_mislabelled,
         "MP3 (MPEG-1 Layer III) 192 kbit/s 44100 Hz",
         "matches",
         kExitDone},
        {{"--rate", "320", "--type", "mp3"},
         *s_mislabelled,
         "MP3 (MPEG-1 Layer III) 128 kbit/s 44100 Hz",
         "differs",
         kExitDiffers},
        {{"--type", "flac"},
         *s_mislabelled,
         "MP3 (MPEG-1 Layer III) 128 kbit/s 44100 Hz",
         "differs",
         kExitDiffers},
    };
    for (const Case& c : cases) {
        // The quality options follow "link ID --check", and run() then appends --service.
        std::vector<std::string> arguments = {"link", id, "--check"};
        arguments.insert(arguments.end(), c.quality.begin(), c.quality.end());
        // quality.back() is the type, "mp3" or "flac".
        SCOPED_TRACE(c.quality.back() + " " + c.verdict);
        const CliRun result = run(arguments, c.service);
        EXPECT_EQ(result.status, c.status) << result.err;
        const auto cells = fields(splitLines(result.out).at(0));
        ASSERT_EQ(cells.size(), 12u);
        EXPECT_EQ(cells[10], c.found);
        EXPECT_EQ(cells[11], c.verdict);
    }
    // Only the first 64 KiB of each file went over the wire.
    const std::string log = s_mislabelled->Log();
    // The log must show a 206 reply of exactly 65536 bytes.
    EXPECT_NE(log.find("-> 206 (65536 bytes)"), std::string::npos) << log;
}

// A server that ignores the range: the check reads 64 KiB of the 1 MiB it announces, then
// closes the connection.
TEST(CliCheck, ServerThatIgnoresRangeIsCutOff) {
    using melvanto::test::ScriptedServer;
    // This server answers 200 and announces 1 MiB but sends only 300 frames (115200 bytes). It
    // then waits for the client to close, so the run finishes only if the check stops reading on
    // its own.
    ScriptedServer files;
    const std::string body = melvanto::test::Mpeg1Frames(9, 384, 300);
    files.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\nContent-Length: 1048576\r\n\r\n" + body)
        .ReceiveUntilClose();
    files.Start();
    const std::string link = "http://127.0.0.1:" + std::to_string(files.Port()) + "/a.mp3";
    ScriptedServer service;
    // The reply lists one song whose songLink points at the file server. errorCode is a number
    // here and a string in the next test, and both are read.
    const std::string reply =
        R"({"errorCode":22000,"data":{"songList":[{"songName":"a","size":"1","time":"1",)"
        R"("artistName":"b","format":"mp3","rate":"320","songLink":")" +
        link + R"(","lrcLink":"","songPicBig":""}]}})";
    service.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(reply.size()) +
              "\r\nConnection: close\r\n\r\n" + reply)
        .Close();
    service.Start();
    std::string out;
    std::string err;
    const int status =
        RunCli({"link", "7", "--check", "--service", "127.0.0.1:" + std::to_string(service.Port())},
               out, err);
    // The claim is 320, but the frames are 128 kbit/s at 48 kHz, so the verdict is differs.
    EXPECT_EQ(status, kExitDiffers) << err;
    EXPECT_NE(out.find("MP3 (MPEG-1 Layer III) 128 kbit/s 48000 Hz\tdiffers"), std::string::npos)
        << out;
    EXPECT_EQ(files.Finish(), "");
    EXPECT_EQ(service.Finish(), "");
    // The first request asked for bytes 0-65535 even though this server did not honour the range.
    EXPECT_NE(files.Received(0).find("Range: bytes=0-65535\r\n"), std::string::npos);
}

// A tag longer than the first piece: one more range request for the audio after it.
TEST(CliCheck, LargeTagMakesASecondRangeRequest) {
    using melvanto::test::ScriptedServer;
    // The audio starts at byte 100010 (10-byte head plus 100000 tag bytes), followed by 80 frames
    // of 960 bytes, 76800 bytes in all.
    const std::string file =
        melvanto::test::Id3Tag(100000) + melvanto::test::Mpeg1Frames(14, 960, 80);
    // Builds a 206 reply carrying count bytes of the file, starting at first.
    auto part = [&](size_t first, size_t count) {
        return "HTTP/1.1 206 Partial Content\r\nContent-Length: " + std::to_string(count) +
               "\r\n\r\n" + file.substr(first, count);
    };
    ScriptedServer files;
    // Both requests come on one connection. The first gets bytes 0-65535, which are all tag. The
    // second gets everything from the audio offset onward.
    files.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send(part(0, 65536))
        .ReceiveUntil("\r\n\r\n")
        .Send(part(100010, file.size() - 100010))
        .ReceiveUntilClose();
    files.Start();
    const std::string link = "http://127.0.0.1:" + std::to_string(files.Port()) + "/a.mp3";
    ScriptedServer service;
    // size and time are empty strings here, and the check still runs.
    const std::string reply =
        R"({"errorCode":"22000","data":{"songList":[{"songName":"a","size":"","time":"",)"
        R"("artistName":"b","format":"mp3","rate":"320","songLink":")" +
        link + R"(","lrcLink":"","songPicBig":""}]}})";
    service.Accept()
        .ReceiveUntil("\r\n\r\n")
        .Send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + reply)
        .Close();
    service.Start();
    std::string out;
    std::string err;
    const int status = RunCli({"link", "7", "--check", "--json", "--service",
                               "127.0.0.1:" + std::to_string(service.Port())},
                              out, err);
    EXPECT_EQ(status, kExitDone) << err;
    EXPECT_NE(out.find(R"("verdict":"matches")"), std::string::npos) << out;
    EXPECT_EQ(files.Finish(), "");
    // Received(0) holds everything sent on the first connection, both requests included. The
    // second request asks for 65536 bytes from offset 100010, which is bytes 100010 to 165545.
    EXPECT_NE(files.Received(0).find("Range: bytes=100010-165545\r\n"), std::string::npos)
        << files.Received(0);
}
