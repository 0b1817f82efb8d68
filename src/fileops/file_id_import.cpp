#include "fileops/file_id_import.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <system_error>

#include "fileops/archive_description.h"
#include "fileops/archive_type.h"
#include "fileops/external_program.h"
#include "platform/dos_path.h"
#include "platform/file_handle.h"
#include "platform/files.h"
#include "platform/text_end.h"
#include "platform/private_directory.h"

namespace bw::fileops {

namespace {

constexpr std::size_t kMaxLength = static_cast<std::size_t>(kMaxDescriptionLength);

// The archiver's command line names the archive from another directory.
std::string absolutePath(const std::string& hostPath) {
    if (!hostPath.empty() && hostPath.front() == '/') return hostPath;
    std::error_code error;
    const auto here = std::filesystem::current_path(error);
    return error ? hostPath : (here / hostPath).string();
}

// Builds the description line by line as the bytes arrive, so that a huge
// FILE_ID.DIZ is read only as far as the description can hold.
class DizCollector {
public:
    // False once the description is complete: nothing further can change it.
    bool feed(std::string_view bytes) {
        for (char c : bytes) {
            if (done_) return false;
            if (c == platform::kEndOfText) {
                finish();
                return false;
            }
            if (c == '\r') continue;
            if (c == '\n') {
                endLine();
            } else if (line_.size() <= kMaxLength) {  // one past the limit shows it was too long
                line_ += c;
            }
        }
        return !done_;
    }

    // The text after the last line end is a line of its own when it holds anything.
    void finish() {
        if (!done_ && !line_.empty()) endLine();
        done_ = true;
    }

    const std::string& description() const { return description_; }

private:
    void endLine() {
        const std::size_t needed = (lines_ > 0 ? description_.size() + 1 : 0) + line_.size();
        if (needed <= kMaxLength) {
            if (lines_ > 0) description_ += static_cast<char>(kLineSeparator);
            description_ += line_;
            ++lines_;
            line_.clear();
            return;
        }
        // Cut at the last line end that fits; only a first line that alone is
        // too long has no such place and is cut at the limit.
        if (lines_ == 0) description_ = line_.substr(0, kMaxLength);
        done_ = true;
    }

    std::string description_;
    std::string line_;
    int lines_ = 0;
    bool done_ = false;
};

}  // namespace

std::string descriptionFromDiz(std::string_view bytes) {
    DizCollector collector;
    collector.feed(bytes);
    collector.finish();
    return collector.description();
}

bool readDizFile(const std::string& hostPath, std::string& description) {
    std::error_code error;
    // An archive may carry FILE_ID.DIZ as a link to any file of the system;
    // its target must not end up in a public file list.
    if (!std::filesystem::is_regular_file(std::filesystem::symlink_status(hostPath, error))) return false;
    const platform::FileHandle file = platform::FileHandle::open(hostPath, "rb");
    if (!file) return false;
    DizCollector collector;
    char buffer[4096];
    for (;;) {
        const std::size_t got = std::fread(buffer, 1, sizeof buffer, file.get());
        if (got > 0 && !collector.feed(std::string_view(buffer, got))) break;
        if (got < sizeof buffer) {
            if (std::ferror(file.get())) return false;
            break;
        }
    }
    collector.finish();
    description = collector.description();
    return true;
}

bool removeFileIdDiz(const std::string& hostDirectory) {
    // A link whose target is gone or is no file is not found by the search
    // below, but an archiver would write through it.
    std::error_code error;
    const std::string exact = platform::joinHostPath(hostDirectory, kFileIdDiz);
    if (std::filesystem::is_symlink(std::filesystem::symlink_status(exact, error)) &&
        !platform::removeFile(exact)) {
        return false;
    }
    // Each pass removes one spelling; the bound only guards against a file
    // system that reports success without removing.
    for (int pass = 0; pass < 64; ++pass) {
        auto found = platform::findInDirectory(hostDirectory, kFileIdDiz);
        if (!found) return true;
        if (!platform::removeFile(*found)) return false;
    }
    return false;
}

std::string importFileIdDiz(const Context& context, const FileTable& table, int position,
                            std::string_view downloadPath) {
    return importFileIdDizTold(context, table, position, downloadPath).description;
}

FileIdImport importFileIdDizTold(const Context& context, const FileTable& table, int position,
                                 std::string_view downloadPath) {
    FileIdImport told;
    if (!holdsPosition(table, position)) return told;  // no such entry: nothing the caller could store it in
    const FileRecord& record = table[position];
    std::string& result = told.description;
    result = record.description;

    const auto archive = locateAreaFile(context.settings, downloadPath, record.name);
    const std::string leading = archive ? readLeadingBytes(*archive) : std::string();
    if (leading.empty()) told.outcome = archive ? FileIdOutcome::NotArchive : FileIdOutcome::FileMissing;
    const bool inProgram = !leading.empty() && readableInProgram(leading);
    std::string problem;  // why the archive's description could not be had, told at the end
    auto readInProgram = [&] {
        if (!inProgram) return false;
        auto description = readArchiveDescription(*archive);
        if (!description || !*description) {
            if (problem.empty() && !description) problem = "unreadable: " + description.reason();
            return false;
        }
        result = std::move(**description);
        told.outcome = FileIdOutcome::Found;
        problem.clear();
        return true;
    };
    auto tellProblem = [&] {
        if (!problem.empty())
            context.theOperator.noteFailure(record.name + ": FILE_ID.DIZ " + problem + ".");
    };
    if (context.settings.internalArchives && readInProgram()) return told;

    // A FILE_ID.DIZ left in a work directory by anything before is never
    // taken for this archive's.
    if (!context.workDirectory.empty() && !removeFileIdDiz(context.workDirectory)) return told;
    const int archiverRow = leading.empty() ? -1 : matchArchiverRow(context.settings, leading, kRowUnzip);
    // The ZIP row is the packer; a ZIP archive is extracted by unZIP only.
    bool imported = false;
    bool stoppedAtBound = false;
    if (archiverRow >= 0 && archiverRow != kRowZip) {
        // The archiver extracts into a directory of the program's own, never
        // into the run's, and no file it writes grows past the bound.
        std::optional<platform::PrivateDirectory> own;
        std::string place = context.workDirectory;
        if (place.empty()) {
            auto made = platform::PrivateDirectory::make();
            if (!made) {
                context.theOperator.tellFailure({"FILE_ID.DIZ cannot be extracted from " + record.name + ": " +
                                                 made.reason() + "."});
                return told;
            }
            own.emplace(std::move(*made));
            place = own->path();
        }
        if (removeFileIdDiz(place)) {
            context.theOperator.showReadingFileId(record.name);
            const ArchiverEntry& archiver = context.settings.archivers[static_cast<std::size_t>(archiverRow)];
            // The archiver runs in that directory: a program named by a path
            // relative to the run's directory ("./unzip") is named from there.
            const std::string program = archiver.program.find('/') != std::string::npos
                                            ? absolutePath(archiver.program)
                                            : archiver.program;
            const int status = context.commands.runConfined(
                fileIdDizCommand(program, archiverRow, absolutePath(*archive)), {place, kMostExtractedBytes});
            if (auto diz = platform::findInDirectory(place, kFileIdDiz)) {
                const auto info = platform::statFile(*diz);
                if (status != 0 && info && static_cast<std::uint64_t>(info->size) >= kMostExtractedBytes) {
                    stoppedAtBound = true;
                    problem = "over " + std::to_string(kMostExtractedBytes / (1024 * 1024)) +
                              " MB; the archiver was stopped";
                } else {
                    std::string text;
                    if (readDizFile(*diz, text)) {
                        result = std::move(text);
                        imported = true;
                        told.outcome = FileIdOutcome::Found;
                    }
                }
            }
            removeFileIdDiz(place);
        }
    }
    // Without a program for the type, or when the program left nothing (an
    // LZH made on DOS, whose names lhasa gives in lower case), the program
    // reads the archive itself; the internal first choice has been tried.
    if (!imported && !stoppedAtBound && !context.settings.internalArchives) readInProgram();
    if (!imported) tellProblem();
    if (told.outcome == FileIdOutcome::NoFileIdDiz && !leading.empty() && !inProgram &&
        (archiverRow < 0 || archiverRow == kRowZip)) {
        const ArchiverKeyword* kind = archiveKindOf(leading, kRowUnzip);
        told.outcome = kind == nullptr ? FileIdOutcome::NotArchive : FileIdOutcome::ArchiverNotSet;
        if (kind != nullptr) told.kind = std::string(kind->type);
    }
    return told;
}

}  // namespace bw::fileops
