#include "batch/import_describe.h"

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "fileops/context.h"
#include "fileops/operator.h"
#include "fileops/unlisted_files.h"
#include "platform/command_runner.h"

namespace bw::batch {

namespace {

// Nobody watches a run from cron: nothing is asked and nothing is drawn;
// what went wrong is kept, to be told with the file.
class UnattendedOperator : public fileops::Operator {
public:
    std::vector<std::string> said;

    fileops::Destination chooseDestination(int) override { return fileops::Destination::none(); }
    void tellSameArea(fileops::Transfer) override {}
    void tellDestinationOnCdRom(std::string_view, int) override {}
    bool askReplace(std::string_view) override { return false; }
    void showTransferStarted(fileops::Transfer, std::string_view, std::int64_t) override {}
    void showBytesProcessed(long long) override {}
    void showReadingFileId(std::string_view) override {}
    void showReadingPictureSize(std::string_view) override {}
    void tellFailure(const std::vector<std::string>& paragraphs) override {
        std::string text;
        for (const std::string& paragraph : paragraphs) text += (text.empty() ? "" : " ") + paragraph;
        said.push_back(std::move(text));
    }
};

// Runs every program in `directory` instead of the current one.
class RunnerInDirectory : public platform::CommandRunner {
public:
    RunnerInDirectory(platform::CommandRunner& inner, std::string directory)
        : inner_(inner), prefix_("cd " + platform::shellQuote(directory) + " && ") {}
    int run(const std::string& commandLine) override { return inner_.run(prefix_ + commandLine); }
    int runUnattended(const std::string& commandLine) override { return inner_.runUnattended(prefix_ + commandLine); }

private:
    platform::CommandRunner& inner_;
    std::string prefix_;
};

std::string temporaryRoot() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp != nullptr && *tmp != '\0' ? tmp : "/tmp";
}

}  // namespace

struct UploadDescriber::Parts {
    Parts(Environment& environment, std::string dir)
        : env(environment),
          directory(std::move(dir)),
          runner(environment.commands, directory),
          context(fileops::makeContext(environment.settings, runner, quiet, directory)) {}
    Environment& env;
    std::string directory;
    UnattendedOperator quiet;
    RunnerInDirectory runner;
    fileops::Context context;
};

platform::Result<std::unique_ptr<UploadDescriber>> UploadDescriber::start(Environment& env) {
    std::string pattern = temporaryRoot() + "/brindlewicket-import-XXXXXX";
    if (::mkdtemp(pattern.data()) == nullptr) {
        return platform::failure("Cannot make a private directory for the archivers in " + temporaryRoot() + ": " +
                                 std::strerror(errno));
    }
    return std::unique_ptr<UploadDescriber>(new UploadDescriber(std::make_unique<Parts>(env, pattern)));
}

UploadDescriber::UploadDescriber(std::unique_ptr<Parts> parts) : parts_(std::move(parts)) {}

UploadDescriber::~UploadDescriber() {
    std::error_code ignored;
    std::filesystem::remove_all(parts_->directory, ignored);
}

void UploadDescriber::describe(AreaImport& area) {
    FileTable& table = parts_->env.table;
    for (NewFile& upload : area.files) {
        // Slot 0 is only room to work in; the list itself is read again when it is written.
        fileops::makeNewEntry(table[0], upload.file);
        // The absolute host directory stands for the area's DOS path: the
        // archivers run elsewhere, and it names the same files.
        parts_->quiet.said.clear();
        fileops::describeNewEntry(parts_->context, table, 0, area.directoryHost);
        upload.entry = table[0];
        upload.notes = std::move(parts_->quiet.said);
    }
}

}  // namespace bw::batch
