#include "detail_window_test.h"

#include "support/jpeg_writer.h"

#include <cstdio>
#include <filesystem>

using namespace melvanto;
using namespace melvanto::detail_test;

namespace {

constexpr char kCoverPath[] = "/data2/pic/cover1_150x150.jpg";

// The address sanitizer holds freed memory back for a while, so resident memory says
// nothing there; descriptors still do.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// The process's resident memory, from its own status file.
long residentKiB() {
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (!status) return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status))
        if (std::sscanf(line, "VmRSS: %ld kB", &kib) == 1) break;
    std::fclose(status);
    return kib;
}

long openDescriptors() {
    long count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
        ++count;
    return count;
}

struct Level {
    long residentKiB;
    long descriptors;
};

Level levelNow() {
    return {residentKiB(), openDescriptors()};
}

class LongSession : public DetailWindowTest {
protected:
    void SetUp() override {
        DetailWindowTest::SetUp();
        const std::string cover = server.Url(kCoverPath);
        server.Reply(kSongLinkPath,
                     {200, SongLinkReply({With(DefaultSong(), "songPicBig", JsonString(cover))})});
        server.Reply(kCoverPath,
                     {200,
                      test::WriteJpeg({150, 150,
                                       [](int x, int y) {
                                           return test::Rgb{static_cast<std::uint8_t>(x),
                                                            static_cast<std::uint8_t>(y), 90};
                                       }}),
                      "image/jpeg"});
    }

    // One song as the user sees it: the window opens with its cover drawn; every other
    // one is then closed by the user, the rest are hidden by the next hand-over. The
    // figures after the first ten include the warm-up of the platform's own bounded
    // caches (about 10 MB here), after which each song costs only the window object that
    // stays.
    void showSong(int index) {
        TdlForm& form = OpenWindow();
        gt::ProcessEvents();
        ASSERT_NE(form.img1.CurrentPicture(), nullptr);
        if (index % 2 == 1) form.Close();
    }
};

TEST_F(LongSession, HiddenDetailWindowsLetGoOfMemoryAndDescriptors) {
    constexpr int kWarmUp = 10;
    constexpr int kSongs = 1000;
    for (int i = 0; i < kWarmUp; ++i)
        ASSERT_NO_FATAL_FAILURE(showSong(i));
    const Level start = levelNow();
    for (int i = kWarmUp; i < kSongs; ++i)
        ASSERT_NO_FATAL_FAILURE(showSong(i));
    gt::ProcessEvents();
    const Level end = levelNow();
    RecordProperty("resident_KiB_after_10", std::to_string(start.residentKiB));
    RecordProperty("resident_KiB_after_1000", std::to_string(end.residentKiB));
    RecordProperty("descriptors_after_10", std::to_string(start.descriptors));
    RecordProperty("descriptors_after_1000", std::to_string(end.descriptors));
    EXPECT_TRUE(boxes.Boxes().empty());
    EXPECT_EQ(application.WindowCount(), static_cast<std::size_t>(kSongs));
    if (!kSanitized) {
        EXPECT_LE(end.residentKiB - start.residentKiB, 20 * 1024)
            << "resident " << start.residentKiB << " KiB after " << kWarmUp << " songs, "
            << end.residentKiB << " KiB after " << kSongs;
    }
    EXPECT_LE(end.descriptors - start.descriptors, 16)
        << start.descriptors << " descriptors after " << kWarmUp << " songs, " << end.descriptors
        << " after " << kSongs;
}

} // namespace
