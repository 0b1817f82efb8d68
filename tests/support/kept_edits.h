#pragma once
// The bytes of a recovery file as the program writes it: the mark naming the
// list the edits were made to, then the kept table in the list's format.
#include <string>

#include "filelist/list_on_disk.h"
#include "filelist/list_recovery.h"

namespace bw::test {

inline ListOnDisk listWithBytes(const std::string& bytes) {
    platform::FileIdentity identity;
    identity.size = static_cast<std::int64_t>(bytes.size());
    return listOnDiskOf(identity, bytes);
}

// `base` is FILES.BBS as it was when the edits were kept.
inline std::string keptEditsFile(const std::string& base, const std::string& table) {
    return keptEditsMark(listWithBytes(base)) + "\r\n" + table;
}

}  // namespace bw::test
