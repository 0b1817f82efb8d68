#include "batch/import_describe.h"

#include <string>
#include <vector>

#include "fileops/context.h"
#include "fileops/operator.h"
#include "fileops/unlisted_files.h"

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
    bool askReplace(std::string_view, const fileops::FileFacts&, const fileops::FileFacts&) override { return false; }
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

}  // namespace

struct UploadDescriber::Parts {
    explicit Parts(Environment& environment)
        : env(environment), context(fileops::makeContext(environment.settings, environment.commands, quiet)) {}
    Environment& env;
    UnattendedOperator quiet;
    // No work directory: the import makes a private one for each archiver.
    fileops::Context context;
};

UploadDescriber::UploadDescriber(Environment& env) : parts_(std::make_unique<Parts>(env)) {}

UploadDescriber::~UploadDescriber() = default;

void UploadDescriber::describe(AreaImport& area) {
    FileTable& table = parts_->env.table;
    for (NewFile& upload : area.files) {
        // Slot 0 is only room to work in; the list itself is read again when it is written.
        fileops::makeNewEntry(table[0], upload.file);
        parts_->quiet.said.clear();
        // The absolute host directory stands for the area's DOS path: it
        // names the same files, wherever the archiver runs.
        fileops::describeNewEntry(parts_->context, table, 0, area.directoryHost);
        upload.entry = table[0];
        upload.notes = std::move(parts_->quiet.said);
    }
}

}  // namespace bw::batch
