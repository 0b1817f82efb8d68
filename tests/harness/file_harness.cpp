// Runs one save of an area's list, or one copy of a file into another area,
// on a BBS tree that a test has made, and nothing else: a program small enough
// to be killed, or to have a system call fail, at every system call that the
// operation makes (under strace). The operation's system calls lie between
// two marks that only the trace shows: writes of "begin" and "end" to a
// descriptor that is never open.
//
//   bw-file-harness save ROOT   C: is ROOT; area C:\AREA\ gets one entry more
//   bw-file-harness copy ROOT   C: is ROOT with C:\LORA\SYSFILE.DAT; the first
//                               entry of area 1's list is copied into area 2
//
// Exit code 0 when the operation reported success, 3 when it reported a
// failure (the reason on standard output), 2 for a wrong command line.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "bbs/area_record.h"
#include "core/settings.h"
#include "filelist/file_table.h"
#include "filelist/list_loader.h"
#include "filelist/list_writer.h"
#include "fileops/context.h"
#include "fileops/copy_move.h"
#include "platform/command_runner.h"
#include "unit/fileops/recording_operator.h"

namespace {

void mark(const char* line) { (void)!::write(-1, line, std::char_traits<char>::length(line)); }

int save(const bw::Settings& settings, bw::FileTable& table) {
    bw::AreaRecord area;
    area.number = 1;
    area.downloadPath = "C:\\AREA\\";
    const bw::LoadResult loaded = bw::loadFileList(settings.drives, area, settings.noDescription, table);
    const int last = loaded.count;
    table[last].name = "NEW.ZIP";
    table[last].description = "The entry this save adds";
    table[last].flags = 0;
    mark("begin\n");
    const bw::SaveResult result =
        bw::saveFileList(settings.drives, area, table, last, settings.noDescription, &loaded.onDisk);
    mark("end\n");
    const bool whole = result && result->note.empty();
    std::printf("%s%s\n", whole ? "saved" : "failed: ", (result ? result->note : result.reason()).c_str());
    return whole ? 0 : 3;
}

int copy(const bw::Settings& settings, bw::FileTable& table) {
    bw::AreaRecord area;
    area.downloadPath = "C:\\SRC\\";
    const bw::LoadResult loaded = bw::loadFileList(settings.drives, area, settings.noDescription, table);
    if (loaded.count == 0) return 2;
    bw::platform::ShellCommandRunner runner;
    bw::fileops::test::RecordingOperator asked;
    const bw::fileops::Context context = bw::fileops::makeContext(settings, runner, asked);
    bw::fileops::TransferRequest request;
    request.operation = bw::fileops::Transfer::Copy;
    request.currentArea = 1;
    request.destination = 2;
    request.downloadPath = area.downloadPath;
    mark("begin\n");
    const bw::fileops::Destination done = bw::fileops::copyOrMoveFile(context, table, 0, request);
    mark("end\n");
    const bool copied = done.isArea() && asked.failures.empty();
    std::printf("%s\n", copied ? "copied" : asked.said.empty() ? "failed" : ("failed: " + asked.said.back()).c_str());
    return copied ? 0 : 3;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    const std::string command = argv[1];
    bw::Settings settings;
    settings.drives.set('C', argv[2]);
    settings.bbsDirectory = "C:\\LORA\\";
    bw::FileTable table;
    if (!table.allocate()) return 2;
    if (command == "save") return save(settings, table);
    if (command == "copy") return copy(settings, table);
    return 2;
}
