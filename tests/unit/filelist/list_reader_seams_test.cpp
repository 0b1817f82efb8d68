// The loader takes whole lines straight out of the list's bytes and falls back
// to reading a character at a time for lines with a CR inside. These cases sit
// on the seams between the two.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "filelist/list_line_reader.h"
#include "filelist/list_loader.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

TEST(ListReaderSeams, LinesAndProgressAtTheEdges) {
    const std::string x994(994, 'x');
    const struct {
        const char* what;
        std::string text;
        std::vector<Entry> entries;
        std::vector<int> calls;
    } cases[] = {
        {"a long line ends the text", "A.ZIP " + x994, {file("A.ZIP", x994)}, {1}},
        {"a long line and CRs end the text", "A.ZIP " + x994 + "\r\r", {file("A.ZIP", x994)}, {1}},
        {"a long line, CRs and the LF", "A.ZIP " + x994 + "\r\r\n", {file("A.ZIP", x994)}, {1, 2}},
        {"a long line with a CR inside", "A.ZIP " + x994 + "\ry\n", {file("A.ZIP", x994 + "y")}, {1, 2}},
        {"a CR after the last line", "A a\r\nB b\r", {file("A", "a"), file("B", "b")}, {1, 2}},
        {"only CRs after the last line", "A a\n\r\r", {file("A", "a")}, {1, 2}},
        {"a CR inside, then plain lines", "A\rB x\r\nC y\r\n", {file("AB", "x"), file("C", "y")}, {1, 2, 3}},
        {"two CRs before the LF", "A x\r\r\nB y\n", {file("A", "x"), file("B", "y")}, {1, 2, 3}},
        {"an LF alone", "\n", {blank()}, {1, 2}},
        {"Ctrl-Z right after a long line", "A.ZIP " + x994 + "\x1A\r\n", {file("A.ZIP", x994)}, {1}},
    };
    for (const auto& c : cases) {
        std::vector<int> calls;
        const LoadResult result =
            parseFileList(c.text, kNoDesc, sharedTable(), [&](int n) { calls.push_back(n); });
        EXPECT_EQ(entriesOf(sharedTable(), result.count), c.entries) << c.what;
        EXPECT_EQ(calls, c.calls) << c.what;
    }
}

// The loader keeps its buffers from one area to the next: a small list after
// a large one, and an area whose directory is gone, must not see anything of
// the area before.
TEST(ListReaderSeams, LoadsInTurnDoNotLeakIntoEachOther) {
    AreaOnDisk big;
    std::string list;
    for (int i = 0; i < 300; ++i) {
        const std::string name = "F" + std::to_string(i) + ".ZIP";
        testbbs::writeFile(big.areaHost(name), std::string(static_cast<std::size_t>(i + 1), 'x'));
        list += name + " File number " + std::to_string(i) + "\r\n >more text\r\n";
    }
    testbbs::writeFile(big.areaHost("FILES.BBS"), list);

    AreaOnDisk small;
    testbbs::writeFile(small.areaHost("F1.ZIP"), "1234567");
    testbbs::writeFile(small.areaHost("FILES.BBS"), "F1.ZIP one\r\nF2.ZIP two");

    FileTable& table = sharedTable();
    for (int round = 0; round < 2; ++round) {
        LoadResult result = loadFileList(big.drives, big.area, kNoDesc, table);
        ASSERT_EQ(result.count, 300);
        EXPECT_EQ(table[0].size, 1);
        EXPECT_EQ(table[299].size, 300);

        result = loadFileList(small.drives, small.area, kNoDesc, table);
        ASSERT_EQ(result.count, 2);
        EXPECT_EQ(table[0].size, 7);
        EXPECT_EQ(table[1].name, "F2.ZIP");
        EXPECT_EQ(table[1].size, 0) << "F2.ZIP lies only in the other area's directory";

        AreaRecord gone = small.area;
        gone.downloadPath = "C:\\FILES\\NOWHERE\\";
        gone.fileListPath = "C:\\FILES\\UTIL\\FILES.BBS";
        result = loadFileList(small.drives, gone, kNoDesc, table);
        ASSERT_EQ(result.count, 2);
        EXPECT_EQ(table[0].size, 0);
        EXPECT_EQ(table[0].date, 0);
    }
}

// The size known from the open ends the reading where the bytes run out
// just there: a pipe whose writer stays open shows that no further read,
// which would wait, is made. A size the data goes past is read on to the end.
TEST(ListReaderSeams, TheSizeKnownAtTheOpenEndsTheListWithoutALastRead) {
    const struct {
        const char* what;
        std::string bytes;
        std::int64_t knownSize;
        bool closeWriter;
        std::vector<std::string> lines;
    } cases[] = {
        {"ends at its size", "A.ZIP one\r\nB.ZIP two\r\n", 22, false, {"A.ZIP one", "B.ZIP two"}},
        {"ends at its size inside a line", "A.ZIP one\r\nB.ZIP", 16, false, {"A.ZIP one", "B.ZIP"}},
        {"grew after the open", "A.ZIP one\r\nB.ZIP two\r\n", 11, true, {"A.ZIP one", "B.ZIP two"}},
        {"no size known", "A.ZIP one\r\n", -1, true, {"A.ZIP one"}},
    };
    for (const auto& c : cases) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        ASSERT_EQ(::write(fds[1], c.bytes.data(), c.bytes.size()), static_cast<ssize_t>(c.bytes.size()));
        if (c.closeWriter) ::close(fds[1]);
        std::string buffer;
        ListLineReader reader(fds[0], buffer, c.knownSize);
        std::vector<std::string> lines;
        std::string_view line;
        bool reachedEnd = false;
        while (reader.next(line, reachedEnd)) {
            lines.emplace_back(line);
            if (reachedEnd) break;
        }
        EXPECT_EQ(lines, c.lines) << c.what;
        EXPECT_FALSE(reader.failed()) << c.what;
        EXPECT_EQ(reader.bytesRead(), c.bytes.size()) << c.what;
        if (!c.closeWriter) ::close(fds[1]);
        ::close(fds[0]);
    }
}

}  // namespace
}  // namespace bw
