#pragma once
// A list packed by the archiver in a directory of the program's own, where
// whatever it writes on the way (its temporaries, a half-made archive) stays
// out of the lists' directory: the archive it makes is put in place only
// when it is whole, with the owner, group and mode of the packed list it
// replaces, and a failed or ended pack leaves the previous one as it was.
#include <optional>
#include <string>
#include <vector>

#include "batch/list_file.h"
#include "platform/command_runner.h"
#include "platform/private_directory.h"
#include "platform/result.h"

namespace bw::batch {

struct PackedList {
    std::optional<platform::PrivateDirectory> place;
    std::string listDirectory;  // where the archives go
    // The archives the archiver made or changed there, by name.
    std::vector<std::string> made;
    // The archiver left the list where it was (it did not move it into the archive).
    bool listLeft = true;
};

// Packs the held `list` with `command`, run in a place of its own that
// holds a copy of the list under the list's own name; the command names the
// list and the archive by their names there (see placedName). An archive
// beside the list that the archiver may mean to update (the archive name
// with an extension) is copied into that place first, so that the archiver
// finds it as it would beside the list; one that `earlier` (the other list's
// pack, not yet in place) made or changed is copied from there, so that two
// lists packed into one archive both end up in it. A failure says why (the
// archiver's exit code, or what could not be done for it).
platform::Result<PackedList> packHeldList(const ListFile& list, const std::string& command,
                                         platform::CommandRunner& runner, const PackedList* earlier = nullptr);

// How a command run in the place names the file `leaf` there: a name that
// could be taken for an option is given as "./" and the name.
std::string placedName(const std::string& leaf);

// Puts each archive the pack made beside the list. A failure names the
// archive and why; `inPlace` tells whether they are in place all the same
// (only a directory's sync failed).
platform::Result<> installPackedList(const PackedList& packed, const std::string& listHostPath, bool& inPlace);

}  // namespace bw::batch
