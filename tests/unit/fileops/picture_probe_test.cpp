/*
 * Checks that a picture's width and height are read from its JPEG segments and put in front of its
 * description. Two helpers look at the raw bytes independently of the tested code: one scans for a
 * byte pair, the other walks the segments, and tests use them to confirm or alter what the encoder
 * wrote. The fixture writes files into a download area, and probe() runs readPictureSize on table
 * entry 0 and returns the resulting description. Refusals show as an unchanged description, or as
 * an empty optional where readBaselineSize or withPictureSize is called directly.
 */
#include "fileops/picture_probe.h"

#include <gtest/gtest.h>

#include "fileops_fixture.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"
#include "support/recording_command_runner.h"

namespace bw::fileops {
namespace {

// Where a byte scan would meet 0xFF 0xC0 first, and the size that stands there.
std::optional<PictureSize> firstC0PairSize(const std::string& bytes) {
    const auto at = bytes.find("\xFF\xC0", 11);
    // The last byte read below is at + 8, so nine bytes from the pair on must exist.
    if (at == std::string::npos || at + 9 > bytes.size()) return std::nullopt;
    // Counts from the 0xC0 byte. The height stands at 4 and 5 and the width at 6 and 7, high byte
    // first: 0x02 0x80 is 2 * 256 + 128 = 640. The cast to unsigned char keeps bytes above 0x7F
    // from turning negative.
    auto byte = [&](std::size_t i) { return static_cast<unsigned>(static_cast<unsigned char>(bytes[at + 1 + i])); };
    return PictureSize{static_cast<std::uint16_t>((byte(6) << 8) | byte(7)),
                       static_cast<std::uint16_t>((byte(4) << 8) | byte(5))};
}

// The offset of the segment with `marker` met by walking from the start.
std::size_t segmentOffset(const std::string& bytes, unsigned char marker) {
    // The first two bytes are the start marker, which has no length field.
    std::size_t at = 2;
    while (at + 4 <= bytes.size()) {
        const auto m = static_cast<unsigned char>(bytes[at + 1]);
        if (m == marker) return at;
        // The stored length counts its own two bytes but not the two of the marker. A segment at 2
        // with length 16 is thus followed by one at 2 + 2 + 16 = 20.
        at += 2 + ((static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]));
    }
    return std::string::npos;
}

class PictureProbeTest : public test::FileOpsTest {
protected:
    PictureProbeTest() {
        area.downloadPath = "C:\\FILES\\PICS\\";
        bbs.writeAreas({area});
    }

    std::string file(const std::string& name) const { return bbs.host(area.downloadPath) + name; }

    std::string picture(const std::string& name, int width, int height, testbbs::JpegKind kind) {
        const std::string path = file(name);
        // EXPECT and not ASSERT, because ASSERT returns without a value and cannot be used in a
        // function that returns a string.
        EXPECT_TRUE(testbbs::writeJpeg(path, width, height, kind)) << "no JPEG encoder";
        return path;
    }

    // Overwrites entry 0 on each call, so a test can probe several files, or one file again with
    // the description it got before.
    std::string probe(const std::string& name, const std::string& description) {
        entry(0, name, 1000, description);
        bw::test::RecordingCommandRunner runner;
        const Context ctx = context(runner);
        return readPictureSize(ctx, table, 0, area.downloadPath);
    }

    testbbs::AreaSpec area;
};

TEST_F(PictureProbeTest, PutsTheEncodersSizeInFrontOfTheDescription) {
    using testbbs::JpegKind;
    picture("SUNSET.JPG", 640, 480, JpegKind::Baseline);
    picture("WIDE.JPG", 1000, 90, JpegKind::Baseline);
    picture("EXIF.JPG", 800, 600, JpegKind::JfifWithExifThumbnail);
    // 0x1A and 0x0D as size bytes are the numbers they are.
    picture("ODD.JPG", 26, 13, JpegKind::Baseline);
    const struct {
        const char* name;
        const char* expected;
    } cases[] = {
        {"SUNSET.JPG", "640x480 Sunset"},
        {"WIDE.JPG", "1000x90 Sunset"},
        {"EXIF.JPG", "800x600 Sunset"},
        {"ODD.JPG", "26x13 Sunset"},
        {"sunset.jpg", "640x480 Sunset"},  // the list's spelling finds the file in its own case
    };
    for (const auto& c : cases) EXPECT_EQ(probe(c.name, "Sunset"), c.expected) << c.name;
}

TEST_F(PictureProbeTest, TheExifThumbnailIsNotTakenForThePicture) {
    const std::string path = picture("EXIF.JPG", 800, 600, testbbs::JpegKind::JfifWithExifThumbnail);
    const std::string bytes = testbbs::readFile(path);
    // The fixture is what it claims: the first 0xFF 0xC0 pair is the thumbnail's frame.
    const auto scanned = firstC0PairSize(bytes);
    // Stops here if there is no such pair, as the next lines dereference the optional.
    ASSERT_TRUE(scanned);
    EXPECT_EQ(scanned->width, 160);
    EXPECT_EQ(scanned->height, 120);
    const auto size = readBaselineSize(path);
    ASSERT_TRUE(size);
    EXPECT_EQ(size->width, 800);
    EXPECT_EQ(size->height, 600);
}

// The files fail at different points: PROG.JPG is JFIF but has no baseline frame, CAMERA.JPG is
// not JFIF, and the others are no picture, too short, empty or absent.
TEST_F(PictureProbeTest, LeavesTheDescriptionForWhatIsNoBaselineJfifPicture) {
    using testbbs::JpegKind;
    picture("PROG.JPG", 320, 240, JpegKind::Progressive);
    picture("CAMERA.JPG", 320, 240, JpegKind::ExifOnly);
    testbbs::writeFile(file("README.TXT"), "Not a picture at all, but long enough.");
    testbbs::writeFile(file("SHORT.JPG"), "\xFF\xD8\xFF\xE0");
    testbbs::writeFile(file("EMPTY.JPG"), "");
    for (const char* name : {"PROG.JPG", "CAMERA.JPG", "README.TXT", "SHORT.JPG", "EMPTY.JPG", "GONE.JPG"}) {
        EXPECT_EQ(probe(name, "Sunset"), "Sunset") << name;
    }
    // Tells the two refusals apart, which the unchanged description alone cannot do.
    EXPECT_FALSE(isJfifPicture(file("CAMERA.JPG")));
    EXPECT_TRUE(isJfifPicture(file("PROG.JPG")));
}

TEST_F(PictureProbeTest, ReadingTwiceLeavesTheSizeThatIsAlreadyInFront) {
    picture("SUNSET.JPG", 640, 480, testbbs::JpegKind::Baseline);
    const std::string once = probe("SUNSET.JPG", "Sunset");
    EXPECT_EQ(once, "640x480 Sunset");
    EXPECT_EQ(probe("SUNSET.JPG", once), "640x480 Sunset");
}

TEST_F(PictureProbeTest, FindsTheFrameBehindFillBytesAndPastLookalikes) {
    const std::string path = picture("BASE.JPG", 320, 200, testbbs::JpegKind::Baseline);
    std::string bytes = testbbs::readFile(path);
    const std::size_t frame = segmentOffset(bytes, 0xC0);
    ASSERT_NE(frame, std::string::npos);

    std::string filled = bytes;
    // The later offset is filled first: inserting at the tables moves everything behind them, and
    // frame would no longer point at the frame.
    filled.insert(frame, "\xFF\xFF\xFF");
    const std::size_t tables = segmentOffset(bytes, 0xDB);
    ASSERT_LT(tables, frame);
    filled.insert(tables, "\xFF");
    testbbs::writeFile(file("FILLED.JPG"), filled);
    EXPECT_EQ(probe("FILLED.JPG", "x"), "320x200 x");

    // A comment that holds the bytes of a frame header is a comment.
    const std::size_t afterApp0 =
        4 + ((static_cast<unsigned char>(bytes[4]) << 8) | static_cast<unsigned char>(bytes[5]));
    // The length is given because the bytes contain zeros. 0x000D is 13, the two length bytes and
    // 11 of content, and with the marker that makes 15. A byte scan would take the content for a
    // frame of 16x16.
    const std::string comment("\xFF\xFE\x00\x0D\xFF\xC0\x00\x11\x08\x00\x10\x00\x10\x03\x01", 15);
    std::string commented = bytes;
    commented.insert(afterApp0, comment);
    testbbs::writeFile(file("COMMENT.JPG"), commented);
    EXPECT_EQ(probe("COMMENT.JPG", "x"), "320x200 x");
}

TEST_F(PictureProbeTest, EveryTruncationGivesTheRightSizeOrNone) {
    const std::string path = picture("SMALL.JPG", 48, 32, testbbs::JpegKind::JfifWithExifThumbnail);
    const std::string bytes = testbbs::readFile(path);
    const std::string cut = file("CUT.JPG");
    // Tries every length below 800 one by one and then moves in steps of 97 to keep the number of
    // files down.
    for (std::size_t length = 0; length <= bytes.size(); length += (length < 800 ? 1 : 97)) {
        testbbs::writeFile(cut, bytes.substr(0, length));
        const auto size = readBaselineSize(cut);
        // No size is a valid answer for a cut file, but a wrong one is not, such as the
        // thumbnail's 160x120.
        if (size) {
            EXPECT_EQ(size->width, 48) << length;
            EXPECT_EQ(size->height, 32) << length;
        }
    }
    // The steps of 97 can miss the full length, and a reader that never found a size would pass
    // the loop, so the whole file is checked separately.
    testbbs::writeFile(cut, bytes);
    EXPECT_TRUE(readBaselineSize(cut));
}

TEST_F(PictureProbeTest, ASizeThatWouldNotFitIsRefused) {
    picture("SUNSET.JPG", 640, 480, testbbs::JpegKind::Baseline);
    const std::string fits(kMaxDescriptionLength - 8, 'd');  // "640x480 " is 8
    // 8 + (kMaxDescriptionLength - 8) is exactly the limit and is accepted; one more character and
    // the description comes back without the size rather than cut.
    EXPECT_EQ(probe("SUNSET.JPG", fits), "640x480 " + fits);
    const std::string tooLong = fits + "d";
    EXPECT_EQ(probe("SUNSET.JPG", tooLong), tooLong);
    EXPECT_FALSE(withPictureSize({640, 480}, tooLong));
}

TEST(WithPictureSize, TheSameSizeIsNeverPutInFrontTwice) {
    const struct {
        std::string description;
        std::string result;
    } cases[] = {
        {"Sunset", "640x480 Sunset"},
        {"640x480 Sunset", "640x480 Sunset"},
        {"640x480", "640x480"},
        {"640x4800 Wide", "640x480 640x4800 Wide"},
        {"800x600 Sunset", "640x480 800x600 Sunset"},
        {"", "640x480 "},
    };
    // The size counts as present only when a blank or the end follows it: "640x4800 Wide" begins
    // with "640x480" but names another size, so it gets the prefix. An empty description keeps the
    // blank after the size.
    for (const auto& c : cases) EXPECT_EQ(withPictureSize({640, 480}, c.description), c.result) << c.description;
}

TEST_F(PictureProbeTest, TellsTheOperatorForEveryFile) {
    testbbs::writeFile(file("README.TXT"), "text");
    probe("README.TXT", "x");
    probe("GONE.JPG", "x");
    // The message comes for a file that is no picture and for one that is missing, so it does not
    // depend on a size being found.
    EXPECT_EQ(asked.said, (std::vector<std::string>{"reading picture size README.TXT",
                                                    "reading picture size GONE.JPG"}));
}

}  // namespace
}  // namespace bw::fileops
