/*
 * Checks the strict judgement of a command line, made by refuseCommandLine: nothing returned means
 * the line is understood, otherwise the text says what is wrong. The command word is judged first,
 * then the words behind it from left to right, and the first bad one is named. Given Settings, it
 * also asks whether the archiver wanted by Compress: can pack. It refuses several forms that
 * readOptions would quietly read as something, such as Group:1,,3 or Threads:x.
 */
#include "batch/command_words.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace bw::batch {
namespace {

// The tail of a refusal lists the words that this command takes, so a new option for a command
// changes its text here and in the tests that spell it out.
const std::string kFileListTakes = "FileList takes CD, NoCD, Group:, Compress:, UTF8 and Threads:";
const std::string kCheckTakes = "Check takes CD, NoCD, Group:, Archives, Json and Threads:";
const std::string kImportTakes = "Import takes CD, NoCD, Group:, DryRun, Json, Settle: and NoDupes";

// Shared by the tables of refused lines and of archiver settings. An empty refusal can stand for
// an understood line because the tests turn a missing result into an empty string.
struct Case {
    std::string line;
    std::string refusal;  // empty: understood
};

// Every word is understood, and the words of each command keep their meaning.
TEST(CommandWords, UnderstoodLines) {
    // The literals form a list of character pointers, and each is converted to a string for its
    // turn. Understood does not mean effective: Group:70000 passes although no such group exists,
    // and CD NoCD passes although the two leave no areas.
    for (const std::string line : {
             "FileList", "filelist cd", "FILELIST NOCD", "FileList Group:1,3-5 Compress:zip UTF8 Threads:2",
             "FileList Group:-5", "FileList Group:1,", "FileList Group:\t4", "FileList Group:+4",
             "FileList Group:99", "FileList Group:70000", "FileList Group:2 Group:7", "FileList CD NoCD",
             "FileList  CD", "FileList ", "FileList Threads:0", "FileList threads:99999999999999999999",
             "FileList Compress:ZIP Compress:arj", "BestDownload Compress:ZIP NoCD Threads:1", "Check",
             "check archives json NoCD Group:3", "Check Threads:1", "check threads:4 Json", "Import", "import cd dryrun json settle:0 nodupes group:2",
             "Import NoCD Settle:3600", "Help", "help", "HELP",
             // No command word at all is the mode's own failure.
             "", " FileList",
         }) {
        // Comparing with nullopt is stricter than comparing with an empty text, since a refusal
        // that had no words would fail here too.
        EXPECT_EQ(refuseCommandLine(line), std::nullopt) << line;
    }
}

TEST(CommandWords, RefusedLines) {
    // There are three kinds of refusal behind a known command: a word no command knows, a word
    // that belongs to another command, and a right word with a value that cannot be read. UTF8
    // after Check is the second kind, UTF9 would be the first. Messages give the command in its
    // own spelling, so filelist is reported as FileList, while the offending word is repeated as
    // typed. Group:6-3 has a text of its own, because its numbers are readable and only their
    // order is wrong.
    const std::vector<Case> cases = {
        {"Frobnicate", "unknown command word Frobnicate; see brindlewicket --help"},
        {"--bogus", "unknown command word --bogus; see brindlewicket --help"},
        {"-h", "unknown command word -h; see brindlewicket --help"},
        {"FileLsit Compress:ZIP", "unknown command word FileLsit; see brindlewicket --help"},
        {"Help FileList", "unknown word FileList after Help; Help takes no other word"},
        {"FileList Compres:ZIP", "unknown word Compres:ZIP after FileList; " + kFileListTakes},
        {"FileList Bogus", "unknown word Bogus after FileList; " + kFileListTakes},
        {"filelist --help", "unknown word --help after FileList; " + kFileListTakes},
        {"FileList Group", "unknown word Group after FileList; " + kFileListTakes},
        {"FileList Archives", "FileList does not take the word Archives; " + kFileListTakes},
        {"Check Jsno", "unknown word Jsno after Check; " + kCheckTakes},
        {"Check UTF8", "Check does not take the word UTF8; " + kCheckTakes},
        {"Check Compress:ZIP", "Check does not take the word Compress:ZIP; " + kCheckTakes},
        {"Check Threads:x", "Threads:x cannot be read: expected a number of threads, as in Threads:4"},
        {"BestDownload UTF8",
         "BestDownload does not take the word UTF8; BestDownload takes CD, NoCD, Group:, Compress: and Threads:"},
        {"Import Archives", "Import does not take the word Archives; " + kImportTakes},
        {"Import Compress:ZIP", "Import does not take the word Compress:ZIP; " + kImportTakes},
        {"Import DryRn", "unknown word DryRn after Import; " + kImportTakes},
        {"Import Settle:x", "Settle:x cannot be read: expected a number of seconds, as in Settle:60"},
        {"Import Settle:", "Settle: cannot be read: expected a number of seconds, as in Settle:60"},
        {"Import Settle:1.5", "Settle:1.5 cannot be read: expected a number of seconds, as in Settle:60"},
        {"FileList Settle:60", "FileList does not take the word Settle:60; " + kFileListTakes},
        {"FileList Group:abc", "Group:abc cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
        {"FileList Group:", "Group: cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
        {"FileList Group:1,,3", "Group:1,,3 cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
        {"FileList Group:5-", "Group:5- cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
        {"FileList Group:3x-6y", "Group:3x-6y cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
        {"FileList Group:2-4-9", "Group:2-4-9 cannot be read: expected group numbers and ranges, as in Group:1,3-5"},
        {"FileList Group:6-3",
         "Group:6-3 cannot be read: the range 6-3 runs backwards; expected the lower number first, as in Group:3-5"},
        {"FileList Threads:x", "Threads:x cannot be read: expected a number of threads, as in Threads:4"},
        {"FileList Threads:", "Threads: cannot be read: expected a number of threads, as in Threads:4"},
        {"FileList Threads:-3", "Threads:-3 cannot be read: expected a number of threads, as in Threads:4"},
        {"FileList Compress:7Z", "Compress:7Z cannot be read: expected an archive type, ZIP, ARJ, RAR or LZH"},
        {"FileList Compress:", "Compress: cannot be read: expected an archive type, ZIP, ARJ, RAR or LZH"},
        // The first word that is wrong is the one named.
        {"FileList NoCD Bogus Group:x", "unknown word Bogus after FileList; " + kFileListTakes},
    };
    // If a line is accepted by mistake, the empty string fails against the expected text and the
    // line is printed with it.
    for (const Case& c : cases) EXPECT_EQ(refuseCommandLine(c.line).value_or(""), c.refusal) << c.line;
}

// A command line of any length is judged whole.
TEST(CommandWords, LongWordsAreNamedWhole) {
    const std::string word(400, 'x');
    // The message must contain all 400 characters; a fixed buffer or a shortened word would fail
    // here.
    EXPECT_EQ(refuseCommandLine("FileList " + word).value_or(""), "unknown word " + word + " after FileList; " + kFileListTakes);
    // The zeros in front are part of a valid number, so this is group 2000 and not an overflow.
    EXPECT_EQ(refuseCommandLine("FileList Group:" + std::string(300, '0') + "2000"), std::nullopt);
}

TEST(CommandWords, CompressNeedsAnArchiverInTheSettings) {
    // Only ARJ is complete here. ZIP has just its unpacking row, LZH has a type without a program
    // and RAR has no row, which gives the three ways a known type can still fail. The first two of
    // these are told apart from a missing program by the wording.
    Settings settings;
    settings.archivers[kRowUnzip] = {"unzip", "ZIP", "PK\x03\x04"};
    settings.archivers[kRowArj] = {"arj", "ARJ", "\x60\xEA"};
    settings.archivers[kRowLzh] = {"", "LZH", "-lh"};  // "LZH" with nothing behind it
    const std::vector<Case> cases = {
        {"FileList Compress:arj", ""},
        {"FileList Compress:RAR", "Compress:RAR names no archiver: BRINDLEW.CFG has no RAR line to pack the lists with"},
        // unZIP unpacks; the lists are packed by the ZIP row.
        {"FileList Compress:zip", "Compress:zip names no archiver: BRINDLEW.CFG has no ZIP line to pack the lists with"},
        {"FileList Compress:LZH", "Compress:LZH names no archiver: the LZH line of BRINDLEW.CFG names no program"},
        {"BestDownload Compress:RAR",
         "Compress:RAR names no archiver: BRINDLEW.CFG has no RAR line to pack the lists with"},
        // Without settings only the type is judged.
        {"Frobnicate Compress:RAR", "unknown command word Frobnicate; see brindlewicket --help"},
    };
    // An unknown command word is refused before the archiver is looked at, so the Frobnicate case
    // names the command and not RAR.
    for (const Case& c : cases) EXPECT_EQ(refuseCommandLine(c.line, settings).value_or(""), c.refusal) << c.line;
    // The same word passes without settings, because RAR is a valid type and there is no
    // configuration to compare it with.
    EXPECT_EQ(refuseCommandLine("FileList Compress:RAR"), std::nullopt);
}

}  // namespace
}  // namespace bw::batch
