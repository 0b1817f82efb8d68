#include "batch/import_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "batch/command_words.h"
#include "batch/import_describe.h"
#include "batch/import_duplicates.h"
#include "batch/import_options.h"
#include "batch/import_report.h"
#include "batch/import_save.h"
#include "batch/import_scan.h"
#include "batch/terminal_progress.h"
#include "bbs/area_record.h"
#include "platform/atomic_file.h"
#include "platform/clock.h"
#include "platform/interruption.h"
#include "platform/std_output.h"

namespace bw::batch {

namespace {

bool chosen(const AreaRecord& record, const ImportOptions& options) {
    if (!options.groups.contains(record.group)) return false;
    // A disc is listed once, when the command line asks for it: the other
    // areas' nightly run leaves it alone.
    return record.cdRom() == options.cdAreas;
}

// Standard output carries the report; its failure is the run's.
bool writeOut(const std::string& bytes) {
    if (bytes.empty()) return true;
    platform::flushOutput();
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), stdout) == bytes.size();
    return std::fflush(stdout) == 0 && written;
}

void tellOnStandardError(const std::string& line) {
    std::fflush(stdout);
    std::fputs((line + "\n").c_str(), stderr);
    std::fflush(stderr);
}

void leaveDuplicates(AreaImport& area) {
    std::vector<NewFile> kept;
    for (NewFile& upload : area.files) {
        if (!upload.twin) {
            kept.push_back(std::move(upload));
            continue;
        }
        const Twin& twin = *upload.twin;
        area.left.push_back({platform::upperAscii(upload.file.name), LeftReason::Duplicate,
                             "not listed: the same bytes as " + twin.name + " in area " +
                                 std::to_string(twin.area.number) + " [" + twin.area.name + "]"});
    }
    area.files = std::move(kept);
}

bool failed(const AreaImport& area) {
    if (!area.savedWarning.empty()) return true;
    for (const LeftAlone& left : area.left) {
        if (isFailure(left.reason)) return true;
    }
    return false;
}

void stopIfSignalled() {
    if (platform::notedSignal() != 0) throw platform::Interruption::bySignal(platform::takeNotedSignal());
}

// Reads every chosen area, then adds to each what it gains; writes each
// area's report as it is done, then the total.
int importAreas(Environment& env, const ImportOptions& options, std::vector<AreaImport>& areas, bool& reported) {
    const ScanRules rules{platform::currentTime(), options.settleSeconds};
    bool anyNew = false;
    {
        TerminalProgress progress("Importing: reading area");
        for (std::size_t n = 0; n < areas.size(); ++n) {
            stopIfSignalled();
            progress.show(static_cast<int>(n + 1), static_cast<int>(areas.size()));
            findNewFiles(env.settings, env.table, rules, areas[n]);
            // What a run killed in the middle of a save left behind, beside
            // the uploads (as the listing read for them showed it) and beside
            // a list kept elsewhere.
            if (!options.dryRun)
                platform::removeStrandedTemporariesAmong(areas[n].directoryHost, areas[n].temporaries);
            if (!areas[n].listDirectoryHost.empty() && !options.dryRun)
                platform::removeStrandedTemporaries(areas[n].listDirectoryHost);
            anyNew |= !areas[n].files.empty();
        }
    }
    if (anyNew) findTwins(env, areas);
    UploadDescriber describer(env);

    bool failure = false;
    {
        TerminalProgress progress("Importing: adding to area");
        for (std::size_t n = 0; n < areas.size(); ++n) {
            stopIfSignalled();
            AreaImport& area = areas[n];
            if (!area.files.empty()) {
                progress.show(static_cast<int>(n + 1), static_cast<int>(areas.size()));
                if (options.noDupes) leaveDuplicates(area);
                describer.describe(area);
                if (options.dryRun) {
                    area.added = static_cast<int>(area.files.size());
                } else {
                    saveNewEntries(env.settings, env.table, area);
                }
            }
            failure |= failed(area);
            const std::string out = options.json ? areaJson(area, options.dryRun) : areaText(area, options.dryRun);
            if (!out.empty()) {
                progress.clear();
                reported &= writeOut(out);
            }
        }
    }
    const ImportTotals totals = totalsOf(areas);
    reported &= writeOut(options.json ? totalJson(totals, options.dryRun) : totalText(totals, options.dryRun));
    if (!reported) tellOnStandardError("brindlewicket: the report could not be written to standard output");
    return failure || !reported ? kImportFailed : kImportDone;
}

}  // namespace

bool importWantsJson(std::string_view rest) { return readImportWords(rest).options.json; }

int runImportCommand(Environment& env, std::string_view rest) {
    // A command line not understood writes nothing but its one line.
    const ImportWords words = readImportWords(rest);
    if (!words.understood) {
        tellRefusal(words.understood.reason());
        return kImportUsageError;
    }
    platform::writeMessage("Entering command-line processing mode.\n\n");
    platform::flushOutput();
    const ImportOptions& options = words.options;
    if (options.cdAreas && options.noCd) {
        platform::writeMessage("\aGeneral failure! You can't use the options 'CD' and 'NoCD' together.\n");
        platform::flushOutput();
        return kImportUsageError;
    }

    AreaFile records(BbsLocation{env.settings.drives, env.settings.bbsDirectory}, AreaReading::InBlocks);
    if (!records.isOpen()) {
        platform::writeMessage("\aUnable to find the file-area description of LoraBBS!\n");
        platform::writeMessage("Please run Lora Setup, and re-configure your BBS.\n");
        platform::flushOutput();
        return kImportFailed;
    }
    // A SYSFILE.DAT that cannot be read is no BBS without areas.
    auto unreadableAreas = [&](const std::string& where) {
        platform::writeMessage("SYSFILE.DAT cannot be read" + where + ": " + records.lastRead().reason() +
                               "; nothing was imported.\n");
        platform::flushOutput();
        return kImportFailed;
    };
    if (!records.lastRead()) return unreadableAreas("");
    std::vector<AreaImport> areas;
    for (int position = 1; position <= records.count(); ++position) {
        AreaRecord record = records.read(position);
        if (!records.lastRead()) return unreadableAreas(" at record " + std::to_string(position));
        if (!chosen(record, options)) continue;
        AreaImport area;
        area.ref = ImportAreaRef{position, record.number, record.name};
        area.record = std::move(record);
        areas.push_back(std::move(area));
    }

    // A hang-up, termination or Ctrl-C (noted since the command line was
    // read) is acted on between two areas, or at once while an archiver
    // runs; never in the middle of a save.
    bool reported = true;
    try {
        return importAreas(env, options, areas, reported);
    } catch (const platform::Interruption& stop) {
        const ImportTotals totals = totalsOf(areas);
        reported &= writeOut(options.json ? totalJson(totals, options.dryRun) : totalText(totals, options.dryRun));
        platform::flushOutput();
        tellOnStandardError(std::string(platform::standardOutputIsTerminal() ? "\n" : "") + "Import was stopped (" +
                            stop.what() + "); the lists hold what it had added by then.");
        return stop.exitCode();
    }
}

}  // namespace bw::batch
