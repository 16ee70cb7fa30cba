// The song files of the real stand-in service: as long as their song-link replies say,
// starting as their formats do, the same bytes on every request and in every byte range.

#include "support/music_service_process.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <string>

namespace {

struct SongFile {
    std::string path; // "/data2/music/ID/ID_RATE.EXT"
    int rate = 0;     // kbit/s
    int64_t size = 0; // bytes, as the link reply says
    int seconds = 0;
};

class MusicServiceFilesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        s_service = new melvanto::testing::MusicServiceProcess(MUSIC_SERVICE_PATH, {});
    }
    static void TearDownTestSuite() {
        EXPECT_EQ(s_service->Stop(), 0) << s_service->Log();
        delete s_service;
        s_service = nullptr;
    }

    static httplib::Client client() { return httplib::Client("127.0.0.1", s_service->Port()); }

    // The file the song-link reply of the song names at the rate and type, read from the
    // reply text (a well-formed JSON object of the service).
    static SongFile linked(const std::string& id, const std::string& rate,
                           const std::string& type) {
        const auto reply = client().Get("/data/music/fmlink?songIds=" + id + "&rate=" + rate +
                                        "&format=json&type=" + type);
        EXPECT_TRUE(reply);
        if (!reply) return {};
        const std::string& text = reply->body;
        // The text of a string or number member: up to the next quote or comma.
        const auto member = [&](const std::string& name) {
            size_t at = text.find("\"" + name + "\":");
            EXPECT_NE(at, std::string::npos) << name << " in " << text;
            if (at == std::string::npos) return std::string();
            at += name.size() + 3;
            if (at < text.size() && text[at] == '"') ++at;
            return text.substr(at, text.find_first_of("\",", at) - at);
        };
        SongFile file;
        const std::string link = member("songLink");
        const size_t path = link.find("/data2/");
        file.path = link.substr(path, link.find('?') - path);
        file.rate = std::stoi(member("rate"));
        file.size = std::stoll(member("size"));
        file.seconds = std::stoi(member("time"));
        return file;
    }

    static std::string whole(const SongFile& file) {
        const auto reply = client().Get(file.path);
        EXPECT_TRUE(reply);
        if (!reply) return {};
        EXPECT_EQ(reply->status, 200);
        return reply->body;
    }

    static melvanto::testing::MusicServiceProcess* s_service;
};

melvanto::testing::MusicServiceProcess* MusicServiceFilesTest::s_service = nullptr;

unsigned byteAt(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes[at]);
}

// The first two songs of the catalogue; the first has a FLAC file.
const char* const kSongIds[] = {"200000", "200110"};

TEST_F(MusicServiceFilesTest, EachFileIsAsLongAsItsLinkSays) {
    for (const char* id : kSongIds) {
        for (auto [rate, type] :
             {std::pair{"128", "mp3"}, {"192", "mp3"}, {"320", "mp3"}, {"320", "flac"}}) {
            SCOPED_TRACE(std::string(id) + " " + rate + " " + type);
            const SongFile file = linked(id, rate, type);
            if (file.path.empty()) continue; // a song without FLAC
            EXPECT_EQ(file.size, int64_t{file.rate} * 125 * file.seconds);
            const auto head = client().Head(file.path);
            ASSERT_TRUE(head);
            EXPECT_EQ(head->status, 200);
            EXPECT_EQ(head->get_header_value("Content-Length"), std::to_string(file.size));
            EXPECT_EQ(head->get_header_value("Accept-Ranges"), "bytes");
            EXPECT_EQ(head->body, "");
            EXPECT_EQ(static_cast<int64_t>(whole(file).size()), file.size);
        }
    }
}

TEST_F(MusicServiceFilesTest, Mp3FilesAreAnId3TagThenFramesOfTheirBitRate) {
    const unsigned bitrateIndex[] = {0x9, 0xB, 0xE};
    const int rates[] = {128, 192, 320};
    for (int r = 0; r < 3; ++r) {
        SCOPED_TRACE(rates[r]);
        const SongFile file = linked(kSongIds[0], std::to_string(rates[r]), "mp3");
        const std::string bytes = whole(file);
        ASSERT_EQ(bytes.substr(0, 5), std::string("ID3\x04\x00", 5));
        const size_t tagSize = (byteAt(bytes, 6) << 21) | (byteAt(bytes, 7) << 14) |
                               (byteAt(bytes, 8) << 7) | byteAt(bytes, 9);
        EXPECT_NE(bytes.find("TIT2"), std::string::npos);
        // Every frame: a header of the rate at 44.1 kHz, and as long as the header says.
        const size_t plain = static_cast<size_t>(144 * rates[r] * 1000 / 44100);
        size_t at = 10 + tagSize;
        int64_t frames = 0;
        while (at + 4 <= bytes.size()) {
            ASSERT_EQ(byteAt(bytes, at), 0xFFu) << at;
            ASSERT_EQ(byteAt(bytes, at + 1), 0xFBu) << at;
            ASSERT_EQ(byteAt(bytes, at + 2) >> 4, bitrateIndex[r]) << at;
            ASSERT_EQ((byteAt(bytes, at + 2) >> 2) & 3, 0u) << "44.1 kHz at " << at;
            at += plain + ((byteAt(bytes, at + 2) >> 1) & 1);
            ++frames;
        }
        // 1,152 samples a frame: the frames play as long as the song lasts.
        EXPECT_NEAR(static_cast<double>(frames) * 1152 / 44100, file.seconds, 1.0);
    }
}

TEST_F(MusicServiceFilesTest, FlacFilesStartWithTheSongsStreamInfo) {
    const SongFile file = linked(kSongIds[0], "320", "flac");
    ASSERT_FALSE(file.path.empty());
    const auto reply = client().Get(file.path, {{"Range", "bytes=0-41"}});
    ASSERT_TRUE(reply);
    const std::string& bytes = reply->body;
    ASSERT_EQ(bytes.size(), 42u);
    EXPECT_EQ(bytes.substr(0, 4), "fLaC");
    EXPECT_EQ(byteAt(bytes, 4), 0x80u); // the last metadata block, STREAMINFO
    EXPECT_EQ((byteAt(bytes, 5) << 16) | (byteAt(bytes, 6) << 8) | byteAt(bytes, 7), 34u);
    uint64_t packed = 0;
    for (size_t i = 18; i < 26; ++i)
        packed = packed << 8 | byteAt(bytes, i);
    EXPECT_EQ(packed >> 44, 44100u);           // sample rate
    EXPECT_EQ(((packed >> 41) & 7) + 1, 2u);   // channels
    EXPECT_EQ(((packed >> 36) & 31) + 1, 16u); // bits per sample
    EXPECT_EQ(packed & 0xFFFFFFFFFull, uint64_t(file.seconds) * 44100);
}

TEST_F(MusicServiceFilesTest, RangesAndRepeatsGiveTheSameBytes) {
    const SongFile file = linked(kSongIds[1], "192", "mp3");
    const std::string bytes = whole(file);
    ASSERT_EQ(static_cast<int64_t>(bytes.size()), file.size);
    EXPECT_EQ(whole(file), bytes);
    const uint64_t size = bytes.size();
    struct Case {
        std::string range;
        uint64_t first, last;
    } cases[] = {
        {"bytes=0-15", 0, 15},
        {"bytes=1000-1999", 1000, 1999},
        {"bytes=-500", size - 500, size - 1},
        {"bytes=" + std::to_string(size - 10) + "-", size - 10, size - 1},
        {"bytes=5-" + std::to_string(size + 1000), 5, size - 1},
        {"bytes=4000000-4262143", 4000000, 4262143}, // past one write piece
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.range);
        const auto reply = client().Get(file.path, {{"Range", c.range}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 206);
        EXPECT_EQ(reply->get_header_value("Content-Range"), "bytes " + std::to_string(c.first) +
                                                                "-" + std::to_string(c.last) + "/" +
                                                                std::to_string(size));
        EXPECT_TRUE(reply->body == bytes.substr(c.first, c.last - c.first + 1));
    }
}

TEST_F(MusicServiceFilesTest, RangesThatCannotBeServedAsAsked) {
    const SongFile file = linked(kSongIds[1], "128", "mp3");
    const std::string size = std::to_string(file.size);
    // Past the end: refused, with the size.
    for (const std::string& range :
         {"bytes=" + size + "-", "bytes=" + size + "-" + size + "0", std::string("bytes=-0")}) {
        SCOPED_TRACE(range);
        const auto reply = client().Get(file.path, {{"Range", range}});
        ASSERT_TRUE(reply);
        EXPECT_EQ(reply->status, 416);
        EXPECT_EQ(reply->get_header_value("Content-Range"), "bytes */" + size);
    }
    // Several ranges, a range whose end is before its start, another unit, a conditional
    // range: the whole file.
    for (const auto& [name, value] : {std::pair<std::string, std::string>{"Range", "bytes=0-1,5-9"},
                                      {"Range", "bytes=9-5"},
                                      {"Range", "pages=1-2"}}) {
        SCOPED_TRACE(value);
        const auto head = client().Head(file.path, {{name, value}});
        ASSERT_TRUE(head);
        EXPECT_EQ(head->status, 200);
        EXPECT_EQ(head->get_header_value("Content-Length"), size);
    }
    const auto conditional =
        client().Head(file.path, {{"Range", "bytes=0-9"}, {"If-Range", "\"a\""}});
    ASSERT_TRUE(conditional);
    EXPECT_EQ(conditional->status, 200);
}

} // namespace
