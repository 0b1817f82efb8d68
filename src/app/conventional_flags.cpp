/*
 * Answers the two command-line flags that need nothing but text: the usage page and the version
 * line. The first argument alone decides; a match writes its text, flushes it and yields an exit
 * status, while anything else yields an empty optional with nothing written. The usage page is
 * stored in two halves because a directory known only at run time stands in the middle of its last
 * paragraph.
 */
#include "app/conventional_flags.h"

#include <string_view>

#include "app/help_file_location.h"
#include "core/version.h"
#include "platform/std_output.h"

namespace bw {
namespace {

// Stops in mid-sentence, after "then in " with its trailing space, so that the directory can
// follow directly. Text added at this end would come between the words and the path.
constexpr char kUsage[] =
    "Usage: brindlewicket                    the interactive manager (needs a terminal)\n"
    "       brindlewicket FileList [options] writes the all-files and new-files lists\n"
    "       brindlewicket BestDownload [options]\n"
    "                                        scans the areas, writes no list\n"
    "       brindlewicket Check [options] [Archives] [Json] [Threads:N]\n"
    "                                        a read-only health report over the areas\n"
    "       brindlewicket Import [options] [DryRun] [Json] [Settle:N] [NoDupes]\n"
    "                                        lists the uploads that the lists lack\n"
    "       brindlewicket Find PATTERN [NoCD|CD] [Group:...] [Json]\n"
    "                                        where is that file: names and descriptions\n"
    "       brindlewicket Help               the command-line help page\n"
    "       brindlewicket --help | --version\n"
    "\n"
    "Options (any case, in any order; NoCD, CD and Group: serve every command):\n"
    "  NoCD                 leave out CD-ROM areas\n"
    "  CD                   list only CD-ROM areas (Import takes them only with CD)\n"
    "  Group:1,3-5          only these area groups\n"
    "  Compress:ZIP         pack the lists with the archiver of that type in the settings\n"
    "                       (ZIP, ARJ, RAR or LZH)\n"
    "  UTF8                 FileList writes the lists in UTF-8 instead of CP437\n"
    "  Threads:4            at most 4 threads load areas (FileList, BestDownload, Check)\n"
    "  Archives             Check opens every archive too\n"
    "  Json                 Check, Import and Find write one JSON object a line on\n"
    "                       standard output\n"
    "  DryRun               Import tells what it would add and writes nothing\n"
    "  Settle:60            Import leaves files written less than 60 seconds ago\n"
    "  NoDupes              Import leaves unlisted a copy of a file listed already\n"
    "\n"
    "A word the command does not take, or a value that cannot be read, is named on\n"
    "standard error and nothing is written; Group: that no area is in says so.\n"
    "\n"
    "Exit codes: 0 done; 1 a list could not be written, or the settings or the area\n"
    "file could not be read (Find: a list could not be read); 2 a command line the\n"
    "program does not understand; 3 Check found something, Find found nothing.\n"
    "\n"
    "The settings are read from BRINDLEW.CFG in the current directory. The help\n"
    "file BRINDLEW.HLP is looked for beside it, then in ";

// Starts with the full stop that closes the sentence kUsage leaves open.
constexpr char kUsageEnd[] =
    ".\n"
    "A commented sample of the settings is installed beside the help file as\n"
    "BRINDLEW.CFG; see also brindlewicket(1).\n";

}  // namespace

std::optional<int> answerConventionalFlag(int argc, char** argv) {
    // Without an argument argv[1] is a null pointer, from which a string_view must not be built.
    if (argc < 2) return std::nullopt;
    const std::string_view flag = argv[1];
    // The match is exact, case included, and later arguments are not looked at: "FileList --help"
    // falls through to nullopt.
    if (flag == "--help") {
        // These three writes form one sentence across their joins, so their order is fixed.
        platform::writeMessage(kUsage);
        platform::writeMessage(installedShareDirectory());
        platform::writeMessage(kUsageEnd);
    } else if (flag == "--version") {
        // The std::string on the left makes each + a concatenation.
        platform::writeMessage(std::string("Brindlewicket version ") + kVersionText + "\n");
    } else {
        return std::nullopt;
    }
    platform::flushOutput();
    // An optional holding 0 still counts as set, so a caller can tell "answered, status 0" from
    // nullopt.
    return 0;
}

}  // namespace bw
