#pragma once
// Table entries as the tests write them: a file with its facts, a comment line.
#include <cstdint>
#include <string>
#include <utility>

#include "filelist/file_table.h"

namespace bw::test {

inline FileRecord fileRecord(std::string name, std::int64_t size, std::int32_t date, std::string description) {
    FileRecord record;
    record.name = std::move(name);
    record.size = size;
    record.date = date;
    record.description = std::move(description);
    return record;
}

inline FileRecord commentRecord(std::string text) {
    FileRecord record;
    record.flags = kFlagComment;
    record.description = std::move(text);
    return record;
}

}  // namespace bw::test
