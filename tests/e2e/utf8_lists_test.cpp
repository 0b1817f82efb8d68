// FileList UTF8: the same lists as ever, in UTF-8, checked against the CP437
// lists of the same run through a decoder of the program's glyph table.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>

#include "platform/cp437.h"
#include "support/run_binary.h"
#include "testbbs/test_archives.h"
#include "testbbs/test_bbs.h"

namespace {

namespace fs = std::filesystem;
using bw::testbbs::AreaSpec;
using bw::testbbs::TestBbs;

// UTF-8 back to CP437 by the glyph table: each glyph stands for one byte
// (the blank for 0x20, since byte 0 is drawn blank too); CR and LF are
// themselves. Anything else is a fault and comes back as "<?>".
std::string decodeList(std::string_view utf8) {
    static const std::map<char32_t, char> bytes = [] {
        std::map<char32_t, char> m;
        for (int b = 0; b <= 255; ++b) m[bw::cp437::glyph(static_cast<unsigned char>(b))] = static_cast<char>(b);
        m[U'\r'] = '\r';
        m[U'\n'] = '\n';
        return m;
    }();
    std::string out;
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        const int length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
        char32_t ch = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length && i + k < utf8.size(); ++k) ch = (ch << 6) | (utf8[i + k] & 0x3F);
        const auto found = bytes.find(ch);
        out += found != bytes.end() ? std::string(1, found->second) : std::string("<?>");
        i += static_cast<std::size_t>(length);
    }
    return out;
}

class Utf8Lists : public ::testing::Test {
protected:
    Utf8Lists() {
        area.name = "Caf\x82 \xB0\xB1\xB2 Stra\xE1" "e";  // é, shades, ß
        area.number = 5;
        area.downloadPath = "C:\\FILES\\INTL\\";
        bbs.writeAreas({area});
        const std::time_t today = std::time(nullptr);
        bbs.writeAreaFile(area, "NINO.ZIP", "ni\xA4o", today);
        bbs.writeAreaFile(area, "BELL.TXT", "bell", today - 86400 * 30);
        // Box drawing, accents, and the control bytes a description may carry:
        // bell, escape, a smiley and the delete glyph.
        bbs.writeList(area, {"NINO.ZIP    \xC9\xCD\xBB Ni\xA4o \x81\x94\xE1 \xBA", " >\x07 bell \x1B[2J \x01 \x7F",
                             "BELL.TXT    Old", " -- \xC4\xC4 comment \xC4\xC4 --", "GONE.ZIP    Off-line"});
        testbbs_settings({});
    }

    void testbbs_settings(const std::vector<std::string>& extra) {
        std::vector<std::string> lines = {"AllFilesList C:\\LISTS\\ALL.TXT", "NewFilesList C:\\LISTS\\NEW.TXT",
                                          "NewFilesDays 3"};
        lines.insert(lines.end(), extra.begin(), extra.end());
        bw::testbbs::makeDirectories(bbs.host("C:\\LISTS\\"));
        bbs.writeSettings(lines);
    }

    struct Lists {
        std::string console, all, fresh;
        int exitCode;
    };

    Lists run(const std::vector<std::string>& arguments) {
        bw::test::RunOptions options;
        options.workingDirectory = bbs.runDirectory();
        const bw::test::RunResult result = bw::test::runBinary(arguments, options);
        Lists lists{result.output, "", "", result.exitCode};
        if (fs::exists(bbs.host("C:\\LISTS\\ALL.TXT"))) lists.all = bw::testbbs::readFile(bbs.host("C:\\LISTS\\ALL.TXT"));
        if (fs::exists(bbs.host("C:\\LISTS\\NEW.TXT"))) lists.fresh = bw::testbbs::readFile(bbs.host("C:\\LISTS\\NEW.TXT"));
        return lists;
    }

    TestBbs bbs;
    AreaSpec area;
};

TEST_F(Utf8Lists, AreTheCp437ListsGlyphForGlyph) {
    const Lists cp437 = run({"FileList"});
    const Lists utf8 = run({"FileList", "UTF8"});
    ASSERT_EQ(cp437.exitCode, 0);
    ASSERT_EQ(utf8.exitCode, 0);
    ASSERT_NE(cp437.all.find("\x07 bell \x1B[2J"), std::string::npos) << "the fixture reaches the list";
    EXPECT_EQ(decodeList(utf8.all), cp437.all);
    EXPECT_EQ(decodeList(utf8.fresh), cp437.fresh);
    EXPECT_NE(utf8.all, cp437.all);
    // No byte-order mark: the first rule starts the file, as in CP437.
    EXPECT_EQ(utf8.all.rfind(" \xE2\x94\x80\xE2\x94\x80", 0), 0u);
    // Controls arrive as their pictures: the bell as U+2022, escape as U+2190.
    EXPECT_NE(utf8.all.find("\xE2\x80\xA2 bell \xE2\x86\x90[2J \xE2\x98\xBA \xE2\x8C\x82"), std::string::npos);
    for (char c : utf8.all) {
        const auto byte = static_cast<unsigned char>(c);
        EXPECT_TRUE(byte >= 0x20 || c == '\r' || c == '\n') << "control byte " << static_cast<int>(byte);
    }
    EXPECT_EQ(utf8.console, cp437.console) << "the console is the same either way";
}

TEST_F(Utf8Lists, WithoutTheOptionTheListsStayCp437AndWithCompressTheUtf8OnesArePacked) {
    const Lists before = run({"FileList"});
    const Lists again = run({"FileList", "utf8"});
    const Lists after = run({"FileList"});
    EXPECT_EQ(after.all, before.all);
    EXPECT_EQ(after.fresh, before.fresh);
    EXPECT_EQ(decodeList(again.all), before.all) << "the word in any case";

    ASSERT_TRUE(bw::testbbs::toolAvailable("zip") && bw::testbbs::toolAvailable("unzip"));
    testbbs_settings({"ZIP zip"});
    const Lists packed = run({"FileList", "Compress:ZIP", "UTF8"});
    EXPECT_EQ(packed.exitCode, 0);
    EXPECT_FALSE(fs::exists(bbs.host("C:\\LISTS\\ALL.TXT"))) << "moved into the archive";
    const std::string archive = bbs.host("C:\\LISTS\\ALL.zip");
    ASSERT_TRUE(fs::exists(archive));
    const std::string unpacked = bbs.root() + "/unpacked";
    bw::testbbs::makeDirectories(unpacked);
    ASSERT_TRUE(bw::testbbs::runQuietly({"unzip", "-q", archive}, unpacked));
    EXPECT_EQ(decodeList(bw::testbbs::readFile(unpacked + "/ALL.TXT")), before.all);
}

}  // namespace
