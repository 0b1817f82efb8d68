#include "fileops/external_program.h"

#include <gtest/gtest.h>

#include "platform/command_runner.h"

namespace bw::fileops {
namespace {

struct ExtractCase {
    int row;
    const char* program;
    const char* path;
    const char* expected;
};

TEST(FileIdDizCommand, KeepsTheFormOfEveryRowWithHostPathsQuoted) {
    const ExtractCase cases[] = {
        // The example of the import: UNZIP -e C:\FILES\DEMO.ZIP FILE_ID.DIZ > NUL
        {kRowUnzip, "UNZIP", "/srv/bbs/c/FILES/DEMO.ZIP",
         "UNZIP -e '/srv/bbs/c/FILES/DEMO.ZIP' FILE_ID.DIZ > /dev/null"},
        // The packer row has no extract word: the path follows the program directly.
        {kRowZip, "PKZIP", "/f/DEMO.ZIP", "PKZIP'/f/DEMO.ZIP' FILE_ID.DIZ > /dev/null"},
        {kRowArj, "arj", "/f/DEMO.ARJ", "arj e '/f/DEMO.ARJ' FILE_ID.DIZ > /dev/null"},
        {kRowRar, "unrar", "/f/DEMO.RAR", "unrar e '/f/DEMO.RAR' FILE_ID.DIZ > /dev/null"},
        {kRowLzh, "lha", "/f/DEMO.LZH", "lha x '/f/DEMO.LZH' FILE_ID.DIZ > /dev/null"},
        {5, "x", "/f/A", "x'/f/A' FILE_ID.DIZ > /dev/null"},
        // The program is the operator's text and stays as written, options and all.
        {kRowUnzip, "unzip -C", "/f/A.ZIP", "unzip -C -e '/f/A.ZIP' FILE_ID.DIZ > /dev/null"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileIdDizCommand(c.program, c.row, c.path), c.expected) << "row " << c.row;
    }
}

TEST(QuotedPath, MakesEveryFileNameOneInertWord) {
    const struct {
        const char* path;
        const char* expected;
    } cases[] = {
        {"/f/$(touch pwned).zip", "'/f/$(touch pwned).zip'"},
        {"/f/a;b.zip", "'/f/a;b.zip'"},
        {"/f/it's.zip", "'/f/it'\\''s.zip'"},
        {"/f/`id` & x|y > z.zip", "'/f/`id` & x|y > z.zip'"},
        // A relative path that starts like an option is kept from being one.
        {"-rf.zip", "'./-rf.zip'"},
        {"files/-x.zip", "'files/-x.zip'"},
    };
    for (const auto& c : cases) EXPECT_EQ(quotedPath(c.path), c.expected) << c.path;
}

TEST(ViewerCommand, IsTheCommandABlankAndThePath) {
    EXPECT_EQ(viewerCommand("fbi -a", "/f/PIC.JPG"), "fbi -a '/f/PIC.JPG'");
    EXPECT_EQ(viewerCommand("mc", "/f/a;b.zip"), "mc '/f/a;b.zip'");
}

TEST(ExtractWord, IsTheWordOfEachRow) {
    EXPECT_EQ(extractWord(kRowUnzip), " -e ");
    EXPECT_EQ(extractWord(kRowZip), "");
    EXPECT_EQ(extractWord(kRowArj), " e ");
    EXPECT_EQ(extractWord(kRowRar), " e ");
    EXPECT_EQ(extractWord(kRowLzh), " x ");
    EXPECT_EQ(extractWord(5), "");
}

}  // namespace
}  // namespace bw::fileops
