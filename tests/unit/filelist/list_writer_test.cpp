#include "filelist/list_writer.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>
#include <set>

#include "filelist/list_loader.h"
#include "platform/atomic_file.h"
#include "support/forked_child.h"
#include "unit/filelist/filelist_fixtures.h"

namespace bw {
namespace {

using namespace filelist_test;

// Saved with nothing to warn of (no backup or sync that failed).
bool savedWhole(const SaveResult& result) { return result && result->note.empty(); }
// What a save tells: why it failed, or what went wrong after the list was written.
std::string toldOf(const SaveResult& result) { return result ? result->note : result.reason(); }

std::string format(const std::vector<Entry>& entries, const std::string& noDesc = kNoDesc) {
    FileTable& table = sharedTable();
    const int last = fill(table, entries);
    return formatFileList(table, last, noDesc);
}

TEST(FormatFileList, Lines) {
    const std::string pad7(7, ' ');
    // Trailing empty lines are dropped from a file's description, while empty lines in the middle
    // stay as a continuation with nothing after the >. Further lines of a comment get the
    // comment's leading space here; the case with >two shows an exception, as that line would read
    // as a continuation anyway and so is written as one, with its own > kept behind the mark.
    const struct {
        const char* what;
        std::vector<Entry> entries;
        std::string text;
    } cases[] = {
        {"nothing", {}, ""},
        {"file with two lines and a comment",
         {file("FOO.ZIP", lines({"First", "Second"})), comment("Header")},
         "FOO.ZIP" + pad7 + "First\r\n >Second\r\n Header\r\n"},
        {"empty description writes only the padded name", {file("FOO.ZIP", "")}, "FOO.ZIP" + pad7 + "\r\n"},
        {"separator at the end writes no empty line", {file("FOO.ZIP", lines({"a", ""}))},
         "FOO.ZIP" + pad7 + "a\r\n"},
        {"no empty last lines at all", {file("FOO.ZIP", lines({"a", "", ""}))}, "FOO.ZIP" + pad7 + "a\r\n"},
        {"only empty lines", {file("FOO.ZIP", lines({"", "", ""}))}, "FOO.ZIP" + pad7 + "\r\n"},
        {"two separators write an empty continuation", {file("FOO.ZIP", lines({"a", "", "b"}))},
         "FOO.ZIP" + pad7 + "a\r\n >\r\n >b\r\n"},
        {"continuation keeps its spaces", {file("FOO.ZIP", lines({"a", "  b "}))}, "FOO.ZIP" + pad7 + "a\r\n >  b \r\n"},
        {"comment with separators becomes several comment lines", {comment(lines({"one", "two", " three"}))},
         " one\r\n two\r\n  three\r\n"},
        {"comment whose text begins with >", {comment(">odd")}, " >odd\r\n"},
        {"further comment line beginning with > stays a continuation", {comment(lines({"one", ">two"}))},
         " one\r\n >>two\r\n"},
        {"empty comment", {comment("")}, " \r\n"},
        {"comment with an empty middle line", {comment(lines({"a", "", "b"}))}, " a\r\n \r\n b\r\n"},
        {"blank entry goes back as an empty line", {file("A.ZIP", "a"), blank(), file("B.ZIP", "b")},
         "A.ZIP" + std::string(9, ' ') + "a\r\n\r\nB.ZIP" + std::string(9, ' ') + "b\r\n"},
        {"blank entry with continuation lines", {blank(lines({kNoDesc, "x"}))}, "\r\n >x\r\n"},
        {"edited blank entry is a line of text", {blank("hello")}, std::string(14, ' ') + "hello\r\n"},
        {"placeholder", {file("DUMMY.TXT", kNoDesc)}, "DUMMY.TXT     " + kNoDesc + "\r\n"},
        {"long name gets one space", {file("ABCDEFGHIJKLMNOP.ZIP", "d")}, "ABCDEFGHIJKLMNOP.ZIP d\r\n"},
        {"tags, sizes and dates are not written", {Entry{"T.ZIP", "t", kFlagTagged, 99, 1234}},
         "T.ZIP" + std::string(9, ' ') + "t\r\n"},
        {"tagged comment", {Entry{"", "c", kFlagComment | kFlagTagged}}, " c\r\n"},
    };
    for (const auto& c : cases) EXPECT_EQ(format(c.entries), c.text) << c.what;
}

TEST(FormatFileList, BlankEntryIsMatchedAgainstTheCurrentDefaultText) {
    // The description equals the default text in force, so the entry counts as untouched and
    // becomes an empty line; in the next call the defaults differ and the old text is written out
    // under an empty name column.
    EXPECT_EQ(format({blank("(none)")}, "(none)"), "\r\n");
    EXPECT_EQ(format({blank(kNoDesc)}, "(none)"), std::string(14, ' ') + kNoDesc + "\r\n");
}

// The edge cases of the format that change a list on its next load, as
// documented behaviour.
TEST(FormatFileList, WhatTheNextLoadMakesOfIt) {
    // The edited blank entry shows the reading rule: the line is 14 spaces and hello, the loader
    // takes the first space as the comment sign and leaves 13 in the text.
    const struct {
        const char* what;
        std::vector<Entry> saved;
        std::vector<Entry> loaded;
    } cases[] = {
        {"trailing separator is gone", {file("A.ZIP", lines({"a", ""}))}, {file("A.ZIP", "a")}},
        {"comment lines regroup", {comment(lines({"one", "two"}))}, {comment("one"), comment("two")}},
        {"comment starting with > joins the entry before it", {file("A.ZIP", "a"), comment(">b")},
         {file("A.ZIP", lines({"a", "b"}))}},
        {"edited blank entry becomes a comment", {blank("hello")}, {comment(std::string(13, ' ') + "hello")}},
        {"blank entry stays blank", {blank()}, {blank()}},
    };
    for (const auto& c : cases) {
        const std::string text = format(c.saved);
        const LoadResult result = parseFileList(text, kNoDesc, sharedTable());
        EXPECT_EQ(entriesOf(sharedTable(), result.count), c.loaded) << c.what;
    }
}

class SaveFileList : public ::testing::Test, protected AreaOnDisk {
protected:
    SaveResult save(const std::vector<Entry>& entries) {
        const int last = fill(table, entries);
        return saveFileList(drives, area, table, last, kNoDesc);
    }
    std::string list() const { return testbbs::readFile(areaHost("FILES.BBS")); }
    std::string backup() const { return testbbs::readFile(areaHost("FILES.BAK")); }
    // Dot files are listed too, so comparing with an exact set proves that no temporary file
    // stayed behind.
    std::set<std::string> namesIn(const std::string& relativeDirectory) const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(host(relativeDirectory)))
            names.insert(e.path().filename().string());
        return names;
    }
    FileTable& table = sharedTable();
};

TEST_F(SaveFileList, FirstSaveOfAnAreaWithoutList) {
    const SaveResult result = save({file("A.ZIP", "a")});
    ASSERT_TRUE(savedWhole(result)) << toldOf(result);
    EXPECT_EQ(list(), "A.ZIP" + std::string(9, ' ') + "a\r\n");
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS"}));
}

TEST_F(SaveFileList, ThePreviousListBecomesTheOnlyBackup) {
    testbbs::writeFile(areaHost("FILES.BBS"), "OLD.ZIP old\r\n");
    testbbs::writeFile(areaHost("files.bak"), "older backup\r\n");
    ASSERT_TRUE(savedWhole(save({file("NEW.ZIP", "new")})));
    EXPECT_EQ(list(), "NEW.ZIP" + std::string(7, ' ') + "new\r\n");
    EXPECT_EQ(testbbs::readFile(areaHost("files.bak")), "OLD.ZIP old\r\n");
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", "files.bak"}));

    // Saving twice leaves the first save's result as the backup.
    const std::string first = list();
    ASSERT_TRUE(savedWhole(save({file("NEWER.ZIP", "newer")})));
    EXPECT_EQ(testbbs::readFile(areaHost("files.bak")), first);
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", "files.bak"}));
}

TEST_F(SaveFileList, ListIsRewrittenUnderItsOwnSpelling) {
    testbbs::writeFile(areaHost("files.bbs"), "OLD.ZIP old\r\n");
    ::chmod(areaHost("files.bbs").c_str(), 0640);
    ASSERT_TRUE(savedWhole(save({file("NEW.ZIP", "new")})));
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"files.bbs", "FILES.BAK"}));
    EXPECT_EQ(testbbs::readFile(areaHost("files.bbs")), "NEW.ZIP" + std::string(7, ' ') + "new\r\n");
    EXPECT_EQ(std::filesystem::status(areaHost("files.bbs")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write |
                  std::filesystem::perms::group_read);
}

TEST_F(SaveFileList, AreaWithItsOwnListPath) {
    testbbs::makeDirectories(host("LISTS"));
    testbbs::writeFile(host("LISTS/AREA12.LST"), "OLD.ZIP old\r\n");
    area.fileListPath = "C:\\LISTS\\AREA12.LST";
    ASSERT_TRUE(savedWhole(save({file("NEW.ZIP", "new")})));
    EXPECT_EQ(testbbs::readFile(host("LISTS/AREA12.LST")), "NEW.ZIP" + std::string(7, ' ') + "new\r\n");
    EXPECT_EQ(testbbs::readFile(host("LISTS/FA12.BAK")), "OLD.ZIP old\r\n");
    EXPECT_EQ(namesIn("FILES/UTIL"), std::set<std::string>{});
}

// The backup may be all that is left of the list (a list lost by a crash of
// another program, or removed by mistake): a save never takes it away.
TEST_F(SaveFileList, WithoutAPreviousListTheBackupIsKept) {
    testbbs::writeFile(areaHost("FILES.BAK"), "kept\r\n");
    ASSERT_TRUE(savedWhole(save({file("A.ZIP", "a")})));
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", "FILES.BAK"}));
    EXPECT_EQ(backup(), "kept\r\n");
}

TEST_F(SaveFileList, UnmappedDriveOrMissingDirectoryIsReported) {
    area.downloadPath = "Q:\\FILES\\";
    SaveResult result = save({file("A.ZIP", "a")});
    EXPECT_FALSE(savedWhole(result));
    EXPECT_NE(toldOf(result).find("Drive Q: is not mapped"), std::string::npos) << toldOf(result);

    area.downloadPath = "C:\\NOWHERE\\";
    result = save({file("A.ZIP", "a")});
    EXPECT_FALSE(savedWhole(result));
    EXPECT_NE(toldOf(result).find("No such file or directory"), std::string::npos) << toldOf(result);
    EXPECT_FALSE(std::filesystem::exists(host("NOWHERE")));
}

TEST_F(SaveFileList, FailedRotationLeavesListAndBackupAsTheyWere) {
    testbbs::writeFile(areaHost("FILES.BBS"), "OLD.ZIP old\r\n");
    testbbs::makeDirectories(areaHost("FILES.BAK/inside"));  // a backup name that cannot be replaced
    const SaveResult result = save({file("NEW.ZIP", "new")});
    EXPECT_FALSE(savedWhole(result));
    EXPECT_NE(toldOf(result).find("FILES.BAK"), std::string::npos) << toldOf(result);
    EXPECT_EQ(list(), "OLD.ZIP old\r\n");
    EXPECT_TRUE(std::filesystem::exists(areaHost("FILES.BAK/inside")));
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", "FILES.BAK"}));
}

TEST_F(SaveFileList, ListNameTakenByADirectoryChangesNothing) {
    testbbs::makeDirectories(areaHost("FILES.BBS"));
    testbbs::writeFile(areaHost("FILES.BAK"), "backup\r\n");
    const SaveResult result = save({file("NEW.ZIP", "new")});
    EXPECT_FALSE(savedWhole(result));
    EXPECT_NE(toldOf(result).find("FILES.BBS"), std::string::npos) << toldOf(result);
    EXPECT_EQ(backup(), "backup\r\n");
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", "FILES.BAK"}));
}

// The write really fails: a child process with a tiny file-size limit saves a
// list larger than that limit.
TEST_F(SaveFileList, FailedWriteLeavesListAndBackupByteForByte) {
    const std::string oldList = "OLD.ZIP \x82l\xE9ments\r\n >more\r\n";
    const std::string oldBackup = "OLDER.ZIP older\r\n";
    testbbs::writeFile(areaHost("FILES.BBS"), oldList);
    testbbs::writeFile(areaHost("FILES.BAK"), oldBackup);
    std::vector<Entry> entries;
    for (int i = 0; i < 200; ++i) entries.push_back(file("F" + std::to_string(i) + ".ZIP", std::string(60, 'd')));
    const int last = fill(table, entries);

    const std::string report = bw::test::inChild(
        [&] {
            const SaveResult result = saveFileList(drives, area, table, last, kNoDesc);
            return (savedWhole(result) ? "ok" : "failed: ") + toldOf(result);
        },
        {.fileSizeLimit = 4096});
    ASSERT_EQ(report.find("child did not exit normally"), std::string::npos) << report;

    EXPECT_EQ(report.rfind("failed: ", 0), 0u) << report;
    EXPECT_NE(report.find("File too large"), std::string::npos) << report;
    EXPECT_EQ(list(), oldList);
    EXPECT_EQ(backup(), oldBackup);
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", "FILES.BAK"}));

    // The same save without the limit goes through.
    ASSERT_TRUE(savedWhole(saveFileList(drives, area, table, last, kNoDesc)));
    EXPECT_EQ(backup(), oldList);
}

// The list may be a link into a directory the BBS shares with other
// programs: the link stays, the file it points to gets the new list, and the
// backup lies beside that file.
TEST_F(SaveFileList, ALinkedListIsWrittenThroughTheLink) {
    testbbs::makeDirectories(host("SHARED"));
    testbbs::writeFile(host("SHARED/UTIL.LST"), "OLD.ZIP old\r\n");
    ASSERT_EQ(::symlink("../../SHARED/UTIL.LST", areaHost("FILES.BBS").c_str()), 0);
    ASSERT_TRUE(savedWhole(save({file("NEW.ZIP", "new")})));
    EXPECT_TRUE(std::filesystem::is_symlink(areaHost("FILES.BBS")));
    EXPECT_EQ(testbbs::readFile(host("SHARED/UTIL.LST")), "NEW.ZIP" + std::string(7, ' ') + "new\r\n");
    EXPECT_EQ(testbbs::readFile(host("SHARED/FILES.BAK")), "OLD.ZIP old\r\n");
    EXPECT_EQ(namesIn("SHARED"), (std::set<std::string>{"UTIL.LST", "FILES.BAK"}));
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS"}));

    // A link to a list that does not exist yet creates it there.
    std::filesystem::remove(host("SHARED/UTIL.LST"));
    ASSERT_TRUE(savedWhole(save({file("A.ZIP", "a")})));
    EXPECT_TRUE(std::filesystem::is_symlink(areaHost("FILES.BBS")));
    EXPECT_EQ(testbbs::readFile(host("SHARED/UTIL.LST")), "A.ZIP" + std::string(9, ' ') + "a\r\n");
}

// A list whose state cannot be told (here a link that leads round in a
// circle) is never taken for an absent one.
TEST_F(SaveFileList, AListThatCannotBeExaminedChangesNothing) {
    ASSERT_EQ(::symlink("FILES.BBS", areaHost("FILES.BBS").c_str()), 0);
    testbbs::writeFile(areaHost("FILES.BAK"), "backup\r\n");
    const SaveResult result = save({file("NEW.ZIP", "new")});
    EXPECT_FALSE(savedWhole(result));
    EXPECT_FALSE(result);
    EXPECT_NE(toldOf(result).find("Too many levels of symbolic links"), std::string::npos) << toldOf(result);
    EXPECT_TRUE(std::filesystem::is_symlink(areaHost("FILES.BBS")));
    EXPECT_EQ(backup(), "backup\r\n");
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", "FILES.BAK"}));
}

// With the version that was read given, a list that another program has
// changed since is left alone and the caller hears of it.
TEST_F(SaveFileList, AListChangedSinceItWasReadIsNotWritten) {
    testbbs::writeFile(areaHost("FILES.BBS"), "OLD.ZIP old\r\n");
    const LoadResult loaded = loadFileList(drives, area, kNoDesc, table);
    ASSERT_TRUE(loaded.onDisk.existed);
    testbbs::writeFile(areaHost("FILES.BBS"), "OTHER.ZIP rewritten meanwhile\r\n");
    const int last = fill(table, {file("NEW.ZIP", "new")});
    const SaveResult refused = saveFileList(drives, area, table, last, kNoDesc, &loaded.onDisk);
    EXPECT_FALSE(savedWhole(refused));
    EXPECT_TRUE(!refused && refused.why().changedMeanwhile);
    EXPECT_EQ(list(), "OTHER.ZIP rewritten meanwhile\r\n");
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS"}));

    // What the save wrote is the version the next save expects.
    const SaveResult first = saveFileList(drives, area, table, last, kNoDesc);
    ASSERT_TRUE(savedWhole(first)) << toldOf(first);
    const SaveResult second = saveFileList(drives, area, table, last, kNoDesc, &first->onDisk);
    EXPECT_TRUE(savedWhole(second)) << toldOf(second);
}

// Temporary files of a save that was killed carry the writer's process id
// and machine; the next save in that directory removes those whose writer is
// gone, and leaves those of a live process or of another machine.
TEST_F(SaveFileList, LeftoversOfAKilledSaveAreRemoved) {
    const pid_t gone = bw::test::endedProcessId();
    ASSERT_GT(gone, 0);
    auto leaf = [](const std::string& path) { return std::filesystem::path(path).filename().string(); };
    const std::string stranded = leaf(platform::temporaryNameFor(areaHost(""), "FILES.BBS", gone));
    const std::string live = leaf(platform::temporaryNameFor(areaHost(""), "FILES.BAK", 1));  // pid 1 always runs
    const std::string elsewhere = ".FILES.BBS.bw-tmp-" + std::to_string(gone) + "-othermachine-a1b2c3";
    for (const auto& name : {stranded, live, elsewhere}) testbbs::writeFile(areaHost(name), "half");
    ASSERT_TRUE(savedWhole(save({file("A.ZIP", "a")})));
    EXPECT_EQ(namesIn("FILES/UTIL"), (std::set<std::string>{"FILES.BBS", live, elsewhere}));
}

// A full table whose comment holds a second line: written as two comment
// lines it would load as 2049 entries, and the list would count as cut.
TEST(FormatFileList, AFullTableLoadsBackWhole) {
    FileTable& table = sharedTable();
    std::vector<Entry> entries;
    entries.push_back(comment(lines({"---- Utilities ----", "second line"})));
    for (int i = 1; i < table.capacity(); ++i) entries.push_back(file("F" + std::to_string(i) + ".ZIP", "d"));
    const int last = fill(table, entries);
    const std::string text = formatFileList(table, last, kNoDesc);
    // The first line takes 22 bytes with its CR LF and the second 15, hence 37. The > keeps the
    // second line in the first entry.
    EXPECT_EQ(text.substr(0, 37), " ---- Utilities ----\r\n >second line\r\n");
    const LoadResult loaded = parseFileList(text, kNoDesc, table);
    EXPECT_FALSE(loaded.cut);
    EXPECT_EQ(loaded.count, table.capacity());
    EXPECT_EQ(entriesOf(table, loaded.count), entries);
    EXPECT_EQ(formatFileList(table, loaded.count - 1, kNoDesc), text);
}

// ---------------------------------------------------------------------------
// Round trips over generated lists.
//
// Each list is generated from a model of its lines, so the test knows which
// names and description lines the list holds independently of the loader.

struct ModelEntry {
    enum class Kind { File, Comment, Blank } kind = Kind::File;
    std::string name;                // File
    std::vector<std::string> lines;  // the description's lines as the loader must see them
};

class ListGenerator {
public:
    explicit ListGenerator(unsigned seed) : rng_(seed) {}

    // Text of a list and the entries it holds.
    std::string generate(std::vector<ModelEntry>& model) {
        model.clear();
        const bool crlf = chance(50);
        const std::string eol = crlf ? "\r\n" : "\n";
        std::vector<std::string> lineTexts;
        // Continuation lines before the first entry belong to nothing.
        for (int n = pick(0, chance(20) ? 2 : 0); n > 0; --n) lineTexts.push_back(" >" + text(0, 30));
        const int entries = pick(0, chance(10) ? 200 : 40);
        for (int e = 0; e < entries; ++e) {
            ModelEntry entry;
            const int kind = pick(0, 99);
            if (kind < 60) {
                entry.kind = ModelEntry::Kind::File;
                entry.name = name();
                if (chance(10)) {
                    lineTexts.push_back(entry.name);  // no space: the default text
                    entry.lines.push_back(kNoDesc);
                } else {
                    const std::string first = chance(10) ? "" : firstLine();
                    lineTexts.push_back(entry.name + std::string(static_cast<std::size_t>(pick(1, 16)), ' ') + first);
                    entry.lines.push_back(first);
                }
            } else if (kind < 85) {
                entry.kind = ModelEntry::Kind::Comment;
                std::string t = text(0, 60);
                if (!t.empty() && t[0] == '>') t[0] = '=';  // " >" would be a continuation
                lineTexts.push_back(" " + t);
                entry.lines.push_back(t);
            } else {
                entry.kind = ModelEntry::Kind::Blank;
                lineTexts.push_back("");
                entry.lines.push_back(kNoDesc);
            }
            for (int n = pick(0, chance(30) ? 4 : 0); n > 0; --n) {
                const std::string t = chance(10) ? "" : text(0, 70);
                lineTexts.push_back(" >" + t);
                entry.lines.push_back(t);
            }
            model.push_back(std::move(entry));
        }
        std::string out;
        for (std::size_t i = 0; i < lineTexts.size(); ++i) {
            out += lineTexts[i];
            // An empty last line exists only with its line end.
            if (i + 1 < lineTexts.size() || lineTexts[i].empty() || chance(80)) out += eol;
        }
        return out;
    }

private:
    bool chance(int percent) { return pick(0, 99) < percent; }
    int pick(int low, int high) { return std::uniform_int_distribution<int>(low, high)(rng_); }

    char nameByte() {
        // A space is left out because it ends the name. The > is allowed, as it marks a
        // continuation just after a leading space.
        static const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789._-!#$%&'()~>";
        if (chance(5)) return highByte();
        return plain[static_cast<std::size_t>(pick(0, static_cast<int>(plain.size()) - 1))];
    }
    // CP437 bytes 0x80-0xFF except the separator, which no list holds.
    char highByte() {
        int b;
        // The draw is repeated until it misses the separator, as one inside a text would split the
        // line in two once it is in the table.
        do b = pick(0x80, 0xFF);
        while (b == kLineSeparator);
        return static_cast<char>(b);
    }
    std::string name() {
        const int roll = pick(0, 99);
        // Seven in ten names have up to 12 characters, and lengths 13 and 14 get a tenth each
        // because the padding comes down to a single space there.
        const int length = roll < 70 ? pick(1, 12) : roll < 80 ? 13 : roll < 90 ? 14 : pick(15, 40);
        std::string n;
        for (int i = 0; i < length; ++i) n += nameByte();
        if (n[0] == '>' && chance(50)) n[0] = 'X';
        return n;
    }
    std::string firstLine() {
        // Now and then a first line long enough that the padded name takes it past 1000 characters.
        std::string t = chance(3) ? text(900, 1200) : text(1, 70);  // with its continuations still within 1535
        if (t[0] == ' ') t[0] = '.';  // leading spaces are the column's, not the text's
        return t;
    }
    // The drawn length is a lower bound: an AVATAR sequence adds three bytes at once, so the text
    // can end up to two bytes longer than drawn.
    std::string text(int low, int high) {
        std::string t;
        const int length = pick(low, high);
        while (static_cast<int>(t.size()) < length) {
            const int roll = pick(0, 99);
            if (roll < 70) {
                t += static_cast<char>(pick(0x20, 0x7E));
            } else if (roll < 88) {
                t += highByte();
            } else if (roll < 93) {
                t += '\t';
            } else {
                // AVATAR: ^V, a command byte, an attribute byte; none of them a line end or Ctrl-Z.
                static const char attributes[] = {0x01, 0x07, 0x0F, 0x1E, 0x4F, 0x70, 0x09, 0x1B};
                t += '\x16';
                t += static_cast<char>(chance(70) ? 0x01 : pick(0x02, 0x08));
                t += attributes[pick(0, 7)];
            }
        }
        return t;
    }

    std::mt19937 rng_;
};

// What a list must keep: each entry's name and description lines in order.
// Comment lines may regroup, so comments are compared line by line; an empty
// last line of a description is not written back (by design), so trailing
// empty lines are not compared.
std::vector<std::string> keptLines(const std::vector<ModelEntry>& model) {
    std::vector<std::string> out;
    for (const ModelEntry& e : model) {
        std::vector<std::string> lines = e.lines;
        while (lines.size() > 1 && lines.back().empty()) lines.pop_back();
        if (e.kind == ModelEntry::Kind::Comment) {
            for (const std::string& l : lines) out.push_back("comment: " + l);
        } else {
            out.push_back("name: " + e.name);
            for (const std::string& l : lines) out.push_back("line: " + l);
        }
    }
    return out;
}

std::vector<ModelEntry> modelOf(const FileTable& table, int count) {
    std::vector<ModelEntry> model;
    for (int i = 0; i < count; ++i) {
        ModelEntry e;
        const FileRecord& r = table[i];
        e.kind = r.comment()        ? ModelEntry::Kind::Comment
                 : r.name.empty() ? ModelEntry::Kind::Blank
                                  : ModelEntry::Kind::File;
        e.name = r.name;
        std::string_view rest = r.description;
        for (;;) {
            const std::size_t cut = rest.find(static_cast<char>(kLineSeparator));
            e.lines.emplace_back(rest.substr(0, cut));
            if (cut == std::string_view::npos) break;
            rest.remove_prefix(cut + 1);
        }
        model.push_back(std::move(e));
    }
    return model;
}

// The first place where two line lists differ, for a readable failure.
std::string firstDifference(const std::vector<std::string>& got, const std::vector<std::string>& want) {
    std::size_t i = 0;
    while (i < got.size() && i < want.size() && got[i] == want[i]) ++i;
    // Both lists used up together means they are equal; otherwise the shorter one shows as (end).
    // For a against a, b the message is: at 1: got "(end)" want "b".
    if (i == got.size() && i == want.size()) return "none";
    return "at " + std::to_string(i) + ": got \"" + (i < got.size() ? got[i] : "(end)") + "\" want \"" +
           (i < want.size() ? want[i] : "(end)") + "\"";
}

std::string loadAndFormat(const std::string& text, std::vector<std::string>* kept = nullptr) {
    FileTable& table = sharedTable();
    const LoadResult result = parseFileList(text, kNoDesc, table);
    EXPECT_FALSE(result.cut);
    if (kept) *kept = keptLines(modelOf(table, result.count));
    return formatFileList(table, result.count - 1, kNoDesc);
}

TEST(ListRoundTrip, GeneratedListsKeepEveryNameAndLineAndSettleAfterOneSave) {
    for (unsigned seed = 1; seed <= 600; ++seed) {
        ListGenerator generator(seed);
        std::vector<ModelEntry> model;
        const std::string original = generator.generate(model);
        const std::vector<std::string> expected = keptLines(model);

        std::vector<std::string> firstLoad, secondLoad, thirdLoad;
        // The first saved text is not compared with the original, as line ends, padding and
        // trailing empty lines may rightly change. From then on the text must stand still, so the
        // second save equals the first.
        const std::string saved1 = loadAndFormat(original, &firstLoad);
        const std::string saved2 = loadAndFormat(saved1, &secondLoad);
        const std::string saved3 = loadAndFormat(saved2, &thirdLoad);
        ASSERT_EQ(firstLoad, expected) << "seed " << seed << " " << firstDifference(firstLoad, expected);
        ASSERT_EQ(secondLoad, expected) << "seed " << seed << " " << firstDifference(secondLoad, expected);
        ASSERT_EQ(thirdLoad, expected) << "seed " << seed << " " << firstDifference(thirdLoad, expected);
        ASSERT_EQ(saved2, saved1) << "seed " << seed;
        ASSERT_EQ(saved3, saved2) << "seed " << seed;
    }
}

class ListRoundTripOnDisk : public ::testing::Test, protected AreaOnDisk {};

TEST_F(ListRoundTripOnDisk, LoadAndSaveCyclesThroughRealFiles) {
    FileTable& table = sharedTable();
    for (unsigned seed = 1000; seed < 1010; ++seed) {
        ListGenerator generator(seed);
        std::vector<ModelEntry> model;
        const std::string original = generator.generate(model);
        testbbs::writeFile(areaHost("FILES.BBS"), original);
        testbbs::writeFile(areaHost("X.ZIP"), "x");

        std::string previous = original;
        for (int cycle = 0; cycle < 3; ++cycle) {
            const LoadResult loaded = loadFileList(drives, area, kNoDesc, table);
            ASSERT_TRUE(loaded.opened);
            EXPECT_EQ(keptLines(modelOf(table, loaded.count)), keptLines(model)) << "seed " << seed;
            const SaveResult saved = saveFileList(drives, area, table, loaded.count - 1, kNoDesc);
            ASSERT_TRUE(savedWhole(saved)) << toldOf(saved);
            EXPECT_EQ(testbbs::readFile(areaHost("FILES.BAK")), previous) << "seed " << seed << " cycle " << cycle;
            if (cycle > 0) {
                EXPECT_EQ(testbbs::readFile(areaHost("FILES.BBS")), previous) << "seed " << seed;
            }
            previous = testbbs::readFile(areaHost("FILES.BBS"));
        }
    }
}

}  // namespace
}  // namespace bw

namespace bw {
namespace {

using namespace filelist_test;

class SaveKeepsOwners : public ::testing::Test, protected AreaOnDisk {
protected:
    void SetUp() override {
        if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user takes root";
    }
    struct Owner {
        uid_t uid;
        gid_t gid;
        mode_t mode;
        bool operator==(const Owner&) const = default;
    };
    Owner ownerOf(const std::string& path) const {
        struct stat st {};
        EXPECT_EQ(::stat(path.c_str(), &st), 0) << path;
        return {st.st_uid, st.st_gid, static_cast<mode_t>(st.st_mode & 07777)};
    }
    void give(const std::string& path, Owner owner) const {
        ASSERT_EQ(::chown(path.c_str(), owner.uid, owner.gid), 0);
        ASSERT_EQ(::chmod(path.c_str(), owner.mode), 0);
    }
    SaveResult save(const std::vector<Entry>& entries) {
        const int last = fill(table, entries);
        return saveFileList(drives, area, table, last, kNoDesc);
    }
    FileTable& table = sharedTable();
};

// A list of the BBS's own user, saved by a sysop as root, stays the BBS's:
// owner, group and mode as they were, the set-group-id bit included.
TEST_F(SaveKeepsOwners, ASaveAsRootKeepsTheOwnerGroupAndModeOfTheList) {
    const Owner cases[] = {{1000, 1000, 0640}, {1234, 4321, 0604}, {0, 1000, 02660}};
    for (const Owner& owner : cases) {
        SCOPED_TRACE(owner.uid);
        testbbs::writeFile(areaHost("FILES.BBS"), "OLD.ZIP old\r\n");
        give(areaHost("FILES.BBS"), owner);
        const SaveResult result = save({file("NEW.ZIP", "new")});
        ASSERT_TRUE(savedWhole(result)) << toldOf(result);
        EXPECT_EQ(ownerOf(areaHost("FILES.BBS")), owner);
        EXPECT_EQ(ownerOf(areaHost("FILES.BAK")), owner) << "the backup is the old list itself";
        EXPECT_EQ(testbbs::readFile(areaHost("FILES.BBS")), "NEW.ZIP       new\r\n");
    }
}

// An ordinary user who may write the directory but not give files away:
// saving another user's list would leave it the saver's, so the save fails,
// says why, and both the list and its backup stay as they were.
TEST_F(SaveKeepsOwners, AnOrdinaryUserCannotSaveAnotherUsersListAndIsTold) {
    testbbs::writeFile(areaHost("FILES.BBS"), "OLD.ZIP old\r\n");
    testbbs::writeFile(areaHost("FILES.BAK"), "older\r\n");
    give(areaHost("FILES.BBS"), {1000, 1000, 0666});
    for (const std::string& directory : {host(""), host("FILES")}) ASSERT_EQ(::chmod(directory.c_str(), 0755), 0);
    ASSERT_EQ(::chmod(areaHost("").c_str(), 0777), 0);
    const int last = fill(table, {file("NEW.ZIP", "new")});
    // Another user than the list's, who may write the directory.
    const std::string told = bw::test::inChild(
        [&] {
            const SaveResult result = saveFileList(drives, area, table, last, kNoDesc);
            return (savedWhole(result) ? "saved " : "failed ") + toldOf(result);
        },
        {.unprivileged = true});
    EXPECT_EQ(told, "failed Cannot create a new C:\\FILES\\UTIL\\FILES.BBS (" + areaHost("FILES.BBS") +
                        "): it cannot be given the owner 1000:1000 of the file it replaces (Operation not permitted)");
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.BBS")), "OLD.ZIP old\r\n");
    EXPECT_EQ(testbbs::readFile(areaHost("FILES.BAK")), "older\r\n");
    EXPECT_EQ(ownerOf(areaHost("FILES.BBS")), (Owner{1000, 1000, 0666}));
    std::set<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(areaHost(""))) names.insert(e.path().filename().string());
    EXPECT_EQ(names, (std::set<std::string>{"FILES.BAK", "FILES.BBS"}));
}

}  // namespace
}  // namespace bw
