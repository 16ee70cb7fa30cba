/*
 * Checks the detail window's cover box img1. Each test builds JPEG covers in memory and queues
 * them on the test server under the songPicBig address of a song-link reply. It then opens a
 * window or clicks a quality button, grabs the box and samples its pixels. Colours are compared
 * with a tolerance because JPEG is lossy, and empty pixels are compared with the resolved
 * button-face colour. After a draw the events are processed, so that a failure reported while
 * drawing shows up among the recorded boxes before they are checked.
 */
#include "detail_window_test.h"

#include "platform/gui/colour.h"
#include "platform/jpeg/jpeg_image.h"
#include "support/jpeg_writer.h"

#include <jerror.h>

#include <cstdlib>

using namespace melvanto;
using namespace melvanto::detail_test;

namespace {

using Pixel = gui::PictureBitmap::Pixel;

// Four far-apart colours, so that a sample near a quadrant edge still falls clearly within one of
// them despite JPEG loss.
constexpr Pixel kRed{220, 30, 30};
constexpr Pixel kGreen{30, 200, 40};
constexpr Pixel kBlue{20, 40, 210};
constexpr Pixel kWhite{250, 250, 250};
// Lies under /data2/pic/, the prefix that CoverTargets filters on, so requests for it count as
// cover fetches.
constexpr char kCoverPath[] = "/data2/pic/cover1_150x150.jpg";

// Copies the GUI pixel channel by channel into the JPEG writer's colour type.
test::Rgb rgb(Pixel pixel) {
    return {pixel.red, pixel.green, pixel.blue};
}

// A size x size picture with red top-left, green top-right, blue bottom-left and white
// bottom-right quadrants, as the 150x150 samples expect; progressive asks for a progressive JPEG,
// which must still be drawn in full.
std::string QuadrantJpeg(int size, bool progressive = false) {
    return test::WriteJpeg(
        {size, size, test::Quadrants(size, size, rgb(kRed), rgb(kGreen), rgb(kBlue), rgb(kWhite)),
         false, progressive});
}

// One colour everywhere, so any sample in the box tells which picture was drawn.
std::string FlatJpeg(int size, Pixel colour) {
    return test::WriteJpeg({size, size, [colour](int, int) { return rgb(colour); }});
}

// A grey picture: level 40 on the left half, 200 on the right.
std::string GreyJpeg(int size) {
    // The true field makes the writer store a grey picture, which GreyDecodesToGreyLevels sees as
    // a greyscale image with Grey8 pixels.
    return test::WriteJpeg({size, size,
                            [size](int x, int) {
                                const std::uint8_t level = x < size / 2 ? 40 : 200;
                                return test::Rgb{level, level, level};
                            },
                            true});
}

// The failure box text for a libjpeg error code, e.g. JpegFailure(5) gives "JPEG error #5.".
std::string JpegFailure(int code) {
    return "JPEG error #" + std::to_string(code) + ".";
}

// Per channel, e.g. 214 25 36 against kRed 220 30 30 passes (differences 6, 5, 6), while 211 in
// red alone fails (difference 9).
bool Near(Pixel actual, Pixel expected) {
    constexpr int kTolerance = 8;
    return std::abs(actual.red - expected.red) <= kTolerance &&
           std::abs(actual.green - expected.green) <= kTolerance &&
           std::abs(actual.blue - expected.blue) <= kTolerance;
}

// Resolved from the system colour rather than fixed, so the comparisons follow whatever the
// platform reports for button faces.
Pixel Background() {
    const gui::Rgb face = gui::Resolve(gui::SystemColour::ButtonFace);
    return {face.red, face.green, face.blue};
}

struct Sample {
    int x, y;
    Pixel expected;
};

// EXPECT rather than ASSERT, so every sample is checked and each mismatch names its position and
// both colours.
void ExpectPixels(const gui::PictureBitmap& shot, std::initializer_list<Sample> samples) {
    for (const Sample& s : samples) {
        const Pixel actual = shot.At(s.x, s.y);
        EXPECT_TRUE(Near(actual, s.expected))
            << "at " << s.x << "," << s.y << ": " << int(actual.red) << " " << int(actual.green)
            << " " << int(actual.blue) << ", expected " << int(s.expected.red) << " "
            << int(s.expected.green) << " " << int(s.expected.blue);
    }
}

// Every pixel of the box is the window's background.
void ExpectEmptyBox(const TdlForm& form) {
    // The ASSERTs inside the loop end the helper at the first wrong pixel, so a wholly wrong box
    // gives one failure instead of 22500.
    const gui::PictureBitmap shot = gt::Grab(form.img1);
    ASSERT_EQ(shot.Width(), 150);
    ASSERT_EQ(shot.Height(), 150);
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 150; ++x)
            ASSERT_EQ(shot.At(x, y), Background()) << "at " << x << "," << y;
}

class CoverPicture : public DetailWindowTest {
protected:
    // DefaultSong's own songPicBig is empty, which gives no cover fetch; here it becomes the
    // server's full URL for the path, as a JSON string.
    Song WithCover(const std::string& path) const {
        return With(DefaultSong(), "songPicBig", JsonString(server.Url(path)));
    }
    // The type defaults to a JPEG one; the failure cases pass PNG and HTML types with their
    // bodies.
    void QueueCover(const std::string& path, std::string body, int status = 200,
                    std::string type = "image/jpeg") {
        server.Queue(path, {status, std::move(body), std::move(type)});
    }
    // A window whose first reply gave a red cover (already drawn once).
    TdlForm& OpenWindowWithRedCover() {
        // Sets the baseline that later fetches must keep or replace: a red box and no boxes
        // reported.
        QueueReply(SongLinkReply({WithCover(kCoverPath)}));
        QueueCover(kCoverPath, FlatJpeg(150, kRed));
        TdlForm& form = OpenWindow();
        ExpectPixels(gt::Grab(form.img1), {{0, 0, kRed}, {149, 149, kRed}});
        // Processes events after the draw, so a failure reported while drawing would reach the
        // recorded boxes before they are checked.
        gt::ProcessEvents();
        EXPECT_TRUE(boxes.Boxes().empty());
        return form;
    }
    // The cover requests, in order.
    std::vector<std::string> CoverTargets() const {
        // Keeps the server's request order and drops the song-link requests, so tests can compare
        // exact sequences of cover fetches.
        std::vector<std::string> covers;
        for (const std::string& target : server.Targets())
            if (target.starts_with("/data2/pic/")) covers.push_back(target);
        return covers;
    }
};

TEST_F(CoverPicture, IsDrawnUnscaledFromTheTopLeftAndCutAtTheBox) {
    struct Case {
        const char* name;
        std::string jpeg;
        std::initializer_list<Sample> samples;
    };
    const Pixel bg = Background();
    const Pixel darkGrey{40, 40, 40};
    const Pixel lightGrey{200, 200, 200};
    const Case cases[] = {
        {"150x150 fills the box",
         QuadrantJpeg(150),
         {{0, 0, kRed}, {149, 0, kGreen}, {0, 149, kBlue}, {149, 149, kWhite}}},
        // Colour is stored at half resolution, so the edge at 150 blurs the last two columns
        // and rows of the quarter: they are left out.
        {"300x300 shows its top-left quarter",
         QuadrantJpeg(300),
         {{0, 0, kRed}, {147, 0, kRed}, {0, 147, kRed}, {147, 147, kRed}, {75, 75, kRed}}},
        {"90x90 sits in the corner",
         QuadrantJpeg(90),
         {{0, 0, kRed},
          {89, 0, kGreen},
          {0, 89, kBlue},
          {89, 89, kWhite},
          {90, 0, bg},
          {0, 90, bg},
          {149, 149, bg}}},
        {"grey shows grey", GreyJpeg(150), {{0, 0, darkGrey}, {149, 149, lightGrey}}},
        {"progressive shows complete",
         QuadrantJpeg(150, true),
         {{0, 0, kRed}, {149, 0, kGreen}, {0, 149, kBlue}, {149, 149, kWhite}}},
    };
    // Each case opens a new window on its own queued reply and cover, so no case sees the previous
    // one's picture.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QueueReply(SongLinkReply({WithCover(kCoverPath)}));
        QueueCover(kCoverPath, c.jpeg);
        TdlForm& form = OpenWindow();
        const gui::PictureBitmap shot = gt::Grab(form.img1);
        ASSERT_EQ(shot.Width(), 150);
        ASSERT_EQ(shot.Height(), 150);
        ExpectPixels(shot, c.samples);
        // Nothing of the picture outside the box: right of it and below it the window's
        // background shows.
        const gui::PictureBitmap window = gt::Grab(form);
        // The box spans x 384 to 533 and y 8 to 157 in the window, so x 536 at y 60 lies right of
        // it and y 160 at x 450 lies below it.
        ExpectPixels(window, {{384 + 152, 60, bg}, {450, 8 + 152, bg}});
        gt::ProcessEvents();
        EXPECT_TRUE(boxes.Boxes().empty());
    }
}

TEST_F(CoverPicture, GreyDecodesToGreyLevels) {
    QueueReply(SongLinkReply({WithCover(kCoverPath)}));
    QueueCover(kCoverPath, GreyJpeg(150));
    TdlForm& form = OpenWindow();
    const gui::PictureBitmap shot = gt::Grab(form.img1);
    // Samples on both halves and at x 74 and 75, the two sides of the edge at size / 2 = 75; red,
    // green and blue must be equal even where the levels blend.
    for (const auto& [x, y] : {std::pair{10, 10}, {140, 10}, {74, 120}, {75, 149}}) {
        const Pixel pixel = shot.At(x, y);
        EXPECT_EQ(pixel.red, pixel.green) << x << "," << y;
        EXPECT_EQ(pixel.green, pixel.blue) << x << "," << y;
    }
    // The decoded picture must stay one-channel (Grey8) rather than be expanded to colour.
    const auto* picture = dynamic_cast<const TJPEGImage*>(form.img1.CurrentPicture());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->Grayscale());
    EXPECT_EQ(picture->Pixels().PixelFormat(), gui::PictureBitmap::Format::Grey8);
}

TEST_F(CoverPicture, BeforeAnyCoverAndWithoutAnAddressTheBoxIsEmpty) {
    // DefaultSong has an empty cover address: no request is made and the box keeps no picture.
    QueueReply(SongLinkReply({DefaultSong()}));
    TdlForm& form = OpenWindow();
    EXPECT_EQ(form.img1.CurrentPicture(), nullptr);
    ExpectEmptyBox(form);
    EXPECT_TRUE(CoverTargets().empty());
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CoverPicture, ACutShortJpegDecodesWithoutFailure) {
    const std::string whole = QuadrantJpeg(150);
    // Offset of the first JPEG start-of-scan marker. The cut keeps the headers and a third of the
    // scan data, e.g. a 6000-byte file with the marker at 600 is cut to 600 + 5400 / 3 = 2400
    // bytes.
    const std::size_t sos = whole.find("\xFF\xDA");
    ASSERT_NE(sos, std::string::npos);
    const std::string cut = whole.substr(0, sos + (whole.size() - sos) / 3);

    QueueReply(SongLinkReply({WithCover(kCoverPath)}));
    QueueCover(kCoverPath, cut);
    TdlForm& form = OpenWindow();
    // Only the top row is sampled: the data decoded before the cut must show, and the rest of the
    // box is not checked.
    ExpectPixels(gt::Grab(form.img1), {{0, 0, kRed}, {149, 0, kGreen}});
    gt::ProcessEvents();
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CoverPicture, AFailedFetchOrHeaderKeepsThePreviousCover) {
    // The length is given explicitly because the text holds NUL bytes, which would end a C string
    // early.
    const std::string png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);
    struct Case {
        const char* name;
        int status;
        std::string body;
        std::string type;
        std::string failure;
    };
    // The first two fail at the JPEG header for lack of a start-of-image marker; the 404 fails at
    // the fetch and is reported with its status line.
    const Case cases[] = {
        {"PNG picture", 200, png, "image/png", JpegFailure(JERR_NO_SOI)},
        {"HTML error page", 200, "<html><body><h1>Service Unavailable</h1></body></html>",
         "text/html", JpegFailure(JERR_NO_SOI)},
        {"not found", 404, "<html><body>404</body></html>", "text/html", "HTTP/1.1 404 Not Found."},
    };
    TdlForm& form = OpenWindowWithRedCover();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as a pointer afterwards: the very same picture object must stay, not merely the
        // same pixels.
        const gui::Picture* previous = form.img1.CurrentPicture();
        QueueReply(SongLinkReply({WithCover(kCoverPath)}));
        QueueCover(kCoverPath, c.body, c.status, c.type);
        // Scoped to the case, so each case sees only its own box.
        gt::ModalBoxRecorder recorded;
        gt::Click(form.btn3);
        ExpectOneBox(recorded.Boxes(), gt::BoxKind::Failure, c.failure);
        EXPECT_EQ(form.img1.CurrentPicture(), previous);
        ExpectPixels(gt::Grab(form.img1), {{0, 0, kRed}, {149, 149, kRed}});
    }
}

TEST_F(CoverPicture, AnEmptyBodyIsTakenAndFailsOnceWhenDrawn) {
    TdlForm& form = OpenWindowWithRedCover();
    QueueReply(SongLinkReply({WithCover(kCoverPath)}));
    QueueCover(kCoverPath, "");
    // The empty body is accepted at the click without any box; the failure comes only when the
    // picture is drawn.
    gt::Click(form.btn4);
    EXPECT_TRUE(boxes.Boxes().empty());

    // Grabbing draws the box, which decodes the empty picture.
    gt::Grab(form.img1);
    gt::ProcessEvents();
    ExpectOneBox(boxes.Boxes(), gt::BoxKind::Failure, JpegFailure(JERR_INPUT_EMPTY));
    // Drawn again: nothing, and no second report.
    ExpectEmptyBox(form);
    gt::ProcessEvents();
    EXPECT_EQ(boxes.Boxes().size(), 1u);
}

TEST_F(CoverPicture, AnEmptyAddressAfterACoverKeepsIt) {
    TdlForm& form = OpenWindowWithRedCover();
    const gui::Picture* previous = form.img1.CurrentPicture();
    // DefaultSong's empty cover address: the red picture stays and no second request is made, so
    // CoverTargets still holds only the first fetch.
    QueueReply(SongLinkReply({DefaultSong()}));
    gt::Click(form.btn5);
    EXPECT_EQ(form.img1.CurrentPicture(), previous);
    ExpectPixels(gt::Grab(form.img1), {{0, 0, kRed}, {149, 149, kRed}});
    EXPECT_EQ(CoverTargets(), std::vector<std::string>{kCoverPath});
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CoverPicture, TwoElementsFetchBothCoversInOrderAndShowTheSecond) {
    QueueReply(
        SongLinkReply({WithCover("/data2/pic/first.jpg"), WithCover("/data2/pic/second.jpg")}));
    QueueCover("/data2/pic/first.jpg", FlatJpeg(150, kRed));
    QueueCover("/data2/pic/second.jpg", FlatJpeg(150, kBlue));
    TdlForm& form = OpenWindow();
    EXPECT_EQ(CoverTargets(),
              (std::vector<std::string>{"/data2/pic/first.jpg", "/data2/pic/second.jpg"}));
    ExpectPixels(gt::Grab(form.img1), {{0, 0, kBlue}, {149, 149, kBlue}});
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CoverPicture, AQualityButtonFetchesTheSameAddressAgain) {
    TdlForm& form = OpenWindowWithRedCover();
    QueueReply(SongLinkReply({WithCover(kCoverPath)}));
    // The same address is fetched again rather than reused, and the new green body replaces the
    // red picture.
    QueueCover(kCoverPath, FlatJpeg(150, kGreen));
    gt::Click(form.btn6);
    EXPECT_EQ(CoverTargets(), (std::vector<std::string>{kCoverPath, kCoverPath}));
    ExpectPixels(gt::Grab(form.img1), {{0, 0, kGreen}, {149, 149, kGreen}});
    EXPECT_TRUE(boxes.Boxes().empty());
}

TEST_F(CoverPicture, TheWindowKeepsItsHttpClientAndCookiesBetweenFetches) {
    // Queued directly because QueueCover cannot add the Set-Cookie header that the first cover
    // reply needs.
    server.Queue(kCoverPath, {200, FlatJpeg(150, kRed), "image/jpeg", {{"Set-Cookie", "visit=1"}}});
    QueueReply(SongLinkReply({WithCover(kCoverPath)}));
    TdlForm& form = OpenWindow();
    const TNetCookieManager* cookies = form.http1->CookieManager();
    ASSERT_NE(cookies, nullptr);

    QueueReply(SongLinkReply({WithCover(kCoverPath)}));
    QueueCover(kCoverPath, FlatJpeg(150, kGreen));
    gt::Click(form.btn3);
    EXPECT_EQ(form.http1->CookieManager(), cookies);
    // The request that http1 keeps from the second fetch carries the cookie set by the first
    // reply.
    EXPECT_EQ(form.http1->Request().RawHeaders().Value("Cookie"), "visit=1");
    EXPECT_TRUE(boxes.Boxes().empty());
}

} // namespace
