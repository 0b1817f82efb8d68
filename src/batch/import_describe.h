#pragma once
// The descriptions of the files Import adds, made as O makes them: the
// archive's FILE_ID.DIZ (or DESC.SDI) through the program's reader or the
// archiver rows, otherwise the noDescription text with a picture's size in
// front. Each archiver extracts into a private directory of its own, so two
// runs at once never read each other's FILE_ID.DIZ.
#include <memory>

#include "batch/import_plan.h"
#include "core/environment.h"

namespace bw::batch {

class UploadDescriber {
public:
    explicit UploadDescriber(Environment& env);
    ~UploadDescriber();
    UploadDescriber(const UploadDescriber&) = delete;
    UploadDescriber& operator=(const UploadDescriber&) = delete;

    // Gives every file of `area` its entry, and the notes of what went wrong
    // while it was described.
    void describe(AreaImport& area);

private:
    struct Parts;
    std::unique_ptr<Parts> parts_;
};

}  // namespace bw::batch
