/*
 * Runs the Find command: it checks the words, converts the pattern to code page 437, then goes
 * through the area records while file lists are loaded ahead on other threads. For each wanted
 * record the matching loaded list is taken, searched entry by entry and released. Hits go straight
 * to standard output, while trouble with a record or list is told as a message and remembered, so
 * that the remaining areas are still searched and the exit code shows the gap.
 */
#include "batch/find_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "batch/command_options.h"
#include "batch/find_hit_lines.h"
#include "batch/find_words.h"
#include "batch/loads_ahead.h"
#include "batch/records_ahead.h"
#include "bbs/area_record.h"
#include "filelist/entry_search.h"
#include "platform/cp437.h"
#include "platform/dos_path.h"
#include "platform/locale_text.h"
#include "platform/path_resolver.h"
#include "platform/std_output.h"

namespace bw::batch {
namespace {

constexpr std::string_view kUsage = "brindlewicket Find PATTERN [NoCD|CD] [Group:...] [Json]";

void say(const std::string& message) {
    platform::writeMessage(message);
    platform::flushOutput();
}

// The two flags are what the words leave switched on: "CD" turns off the other areas and "NoCD"
// turns off the CD areas, so with neither word both kinds pass. The group must match as well.
bool areaIsSearched(const AreaRecord& area, const FindWords& words) {
    if (!words.groups.contains(area.group)) return false;
    return area.cdRom() ? words.listCdAreas : words.listOtherAreas;
}

// The hits reach standard output as they are found, in UTF-8; a write that
// fails is remembered and told once at the end.
class HitOutput {
public:
    explicit HitOutput(bool json) : json_(json) {}

    void hit(int recordPosition, const AreaRecord& area, const FileRecord& entry) {
        // Counted even when the write fails; the caller looks at failed() before it uses the
        // count.
        ++count_;
        if (json_) {
            put(findHitJson(recordPosition, area, entry));
        } else {
            std::string line = findHitText(area, entry);
            line.pop_back();  // the line end stays a line end, the rest become glyphs
            put(cp437::glyphsToUtf8(line) + "\n");
        }
    }

    void finish() {
        // The count line is left out in JSON form, so that each line of output stays an object a
        // script can parse.
        if (!json_) put(findCountText(count_));
        // Output is buffered, so a full disk or closed pipe may show only at this flush; failed()
        // is final only after finish().
        if (std::fflush(stdout) != 0) failed_ = true;
    }

    long long count() const { return count_; }
    bool failed() const { return failed_; }

private:
    void put(const std::string& bytes) {
        // After one failed write nothing more is attempted, so later hits cannot follow a gap in
        // the output.
        if (!failed_ && std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size()) failed_ = true;
    }

    bool json_;
    long long count_ = 0;
    bool failed_ = false;
};

}  // namespace

bool findWritesJson(std::string_view commandString) {
    const CommandWordSplit split = splitCommandWord(commandString);
    // Uses the same reader as the command itself, so both agree on whether "Json" was given, even
    // on a command line that is later refused.
    return platform::equalsIgnoreCase(split.word, "Find") && readFindWords(split.rest).json;
}

int runFindCommand(Environment& env, std::string_view rest) {
    platform::writeMessage("Entering command-line processing mode.\n\n");
    platform::flushOutput();

    const FindWords words = readFindWords(rest);
    // A line holding only options, such as "Find Json", ends here: the option words are never
    // taken as the pattern.
    if (words.pattern.empty()) {
        say("\aGeneral failure! Find needs a pattern: " + std::string(kUsage) + "\n");
        return kFindUsageError;
    }
    if (words.unknown()) {
        say("\aGeneral failure! Find does not take the word '" + words.unknownWord + "': " + std::string(kUsage) +
            "\n");
        return kFindUsageError;
    }
    // Each word clears one flag, so both together would leave no area to search.
    if (!words.listCdAreas && !words.listOtherAreas) {
        say("\aGeneral failure! You can't use the options 'CD' and 'NoCD' together.\n");
        return kFindUsageError;
    }
    const platform::LocaleText pattern = platform::localeTextToCp437(words.pattern);
    if (!pattern.converted()) {
        // Room enough: "U+", at most eight hexadecimal digits of a 32-bit value and the closing
        // zero make 11 bytes.
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(pattern.unmapped));
        say("\aGeneral failure! The pattern holds the character " + std::string(code) +
            ", which code page 437 has not: no list can hold it.\n");
        return kFindUsageError;
    }
    const EntrySearch search(pattern.cp437);

    AreaFile areas(BbsLocation{env.settings.drives, env.settings.bbsDirectory}, AreaReading::InBlocks);
    if (!areas.isOpen()) {
        say("\aUnable to find the file-area description of LoraBBS!\nPlease run Lora Setup, and re-configure your "
            "BBS.\n");
        return kFindFailed;
    }
    bool unread = false;
    if (!areas.lastRead()) {
        say("(SYSFILE.DAT cannot be read: " + areas.lastRead().reason() + "; no area is searched)\n");
        // The run goes on to its normal end, closing count included, but this flag makes the exit
        // code kFindFailed.
        unread = true;
    }

    HitOutput output(words.json);
    platform::PathResolver paths(env.settings.drives);
    LoadsAhead loads(paths, env.settings.noDescription, loadingThreadsFor(0), &env.table);

    // Loads and records share this one test of what is wanted; it refers to `words`, which must
    // outlive `records`.
    RecordsAhead records(areas, loads, [&](const AreaRecord& area) { return areaIsSearched(area, words); });
    while (std::optional<RecordsAhead::Record> next = records.next()) {
        const RecordsAhead::Record record = std::move(*next);
        if (!record.read) {
            say("(record " + std::to_string(record.position) + " of SYSFILE.DAT cannot be read: " +
                record.read.reason() + "; that area is not searched)\n");
            unread = true;
            continue;
        }
        // oldest() and release() are reached only for records that were read and are wanted.
        // Taking a load for any other record would pair the following lists with the wrong areas.
        if (!record.wanted) continue;
        const LoadsAhead::Loaded loaded = loads.oldest();
        if (!loaded.result.listRead) {
            platform::writeMessage("(FILES.BBS of area " + std::to_string(record.area.number) + " ");
            platform::writeGlyphs(record.area.name);
            say(" cannot be read: " + loaded.result.listRead.reason() + "; its files are not searched)\n");
            unread = true;
        }
        for (int position = 0; position < loaded.result.count; ++position) {
            const FileRecord& entry = loaded.table[position];
            if (search.matches(entry)) output.hit(record.position, record.area, entry);
        }
        // Comes after the last use of the loaded entries, and once for each oldest(), so that the
        // next call gives the next area's list.
        loads.release();
        loads.startIfWorthIt(records.left());
    }

    output.finish();
    // The order sets which code wins: a failed write first, then anything unread, and only then
    // the hits. Five hits with one unreadable list therefore give kFindFailed, not kFindFound.
    if (output.failed()) {
        say("The hits could not all be written to standard output.\n");
        return kFindFailed;
    }
    if (unread) return kFindFailed;
    return output.count() > 0 ? kFindFound : kFindNothing;
}

}  // namespace bw::batch
