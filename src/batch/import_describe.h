#pragma once
// The descriptions of the files Import adds, made as O makes them: the
// archive's FILE_ID.DIZ (or DESC.SDI) through the program's reader or the
// archiver rows, otherwise the noDescription text with a picture's size in
// front. The archivers extract into a private directory of this run, so
// that two runs at once never read each other's FILE_ID.DIZ.
#include <memory>
#include <string>

#include "batch/import_plan.h"
#include "core/environment.h"
#include "platform/result.h"

namespace bw::batch {

class UploadDescriber {
public:
    // A failure when the private directory cannot be made.
    static platform::Result<std::unique_ptr<UploadDescriber>> start(Environment& env);
    ~UploadDescriber();
    UploadDescriber(const UploadDescriber&) = delete;
    UploadDescriber& operator=(const UploadDescriber&) = delete;

    // Gives every file of `area` its entry.
    void describe(AreaImport& area);

private:
    struct Parts;
    explicit UploadDescriber(std::unique_ptr<Parts> parts);
    std::unique_ptr<Parts> parts_;
};

}  // namespace bw::batch
