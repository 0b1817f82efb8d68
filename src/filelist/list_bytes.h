#pragma once
// A list's bytes exactly as they are on disk, with the identity of the
// version read: for a change that keeps every byte of the list (entries
// appended behind it) and must know what it replaces.
#include <cstddef>
#include <string>

#include "filelist/list_on_disk.h"
#include "platform/result.h"

namespace bw {

// kMostListBytes (list_on_disk.h): a larger file is not read.

struct ListBytes {
    std::string bytes;
    ListOnDisk onDisk;  // existed false: there is no list (bytes empty)
};

// Reads the list at `hostPath`. Only an ordinary file is opened for reading
// (a FIFO or a device is told, never waited on); an absent one is no
// failure. A failure says why a list that is there could not be read.
platform::Result<ListBytes> readListBytes(const std::string& hostPath);

}  // namespace bw
