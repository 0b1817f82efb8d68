/*
 * Builds, as plain strings, the shell lines that unpack a description or open a viewer; running
 * them is left to the caller.
 */
#include "fileops/external_program.h"

#include "platform/command_runner.h"

namespace bw::fileops {

// Each word brings its own blanks, because fileIdDizCommand adds none around it.
std::string_view extractWord(int archiverRow) {
    switch (archiverRow) {
        case kRowUnzip: return " -e ";
        case kRowArj:
        case kRowRar: return " e ";
        case kRowLzh: return " x ";
        default: return "";
    }
}

std::string quotedPath(std::string_view hostPath) {
    // Quotes alone would not help here: the shell strips them, and the program would still see a
    // leading '-'.
    if (!hostPath.empty() && hostPath.front() == '-') return platform::shellQuote("./" + std::string(hostPath));
    return platform::shellQuote(hostPath);
}

std::string fileIdDizCommand(std::string_view program, int archiverRow, std::string_view hostArchivePath) {
    std::string command(program);
    command += extractWord(archiverRow);
    command += quotedPath(hostArchivePath);
    command += ' ';
    command += kFileIdDiz;
    command += " > ";
    // Only standard output is discarded, so error messages still show.
    command += platform::nullDevice();
    return command;
}

std::string viewerCommand(std::string_view command, std::string_view hostFilePath) {
    std::string line(command);
    line += ' ';
    line += quotedPath(hostFilePath);
    return line;
}

}  // namespace bw::fileops
