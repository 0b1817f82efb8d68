#pragma once
// A text that a viewer shows a screen at a time: a file on disk, read in a
// few small blocks as the viewer comes to them (a file of any size opens at
// once and costs those blocks), or bytes already in memory (a member read
// out of an archive).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/result.h"

namespace bw::platform {

class TextPages {
public:
    static constexpr std::size_t kBlockSize = 16 << 10;

    // An ordinary file only: a FIFO or a device is no text to page through
    // (it could block, or never end).
    static Result<TextPages> openFile(const std::string& hostPath);
    static TextPages ofBytes(std::string bytes);

    ~TextPages();
    TextPages(TextPages&& other) noexcept;
    TextPages& operator=(TextPages&& other) noexcept;
    TextPages(const TextPages&) = delete;
    TextPages& operator=(const TextPages&) = delete;

    std::int64_t size() const { return size_; }

    // The bytes from `offset` up to the end of the block that holds it (at
    // least one byte when offset < size()); empty past the end and when the
    // file cannot be read there (lastRead() then fails, saying why). Valid
    // until the next call.
    std::string_view from(std::int64_t offset);

    // A failure, with why, when the last read of the file failed.
    const Result<>& lastRead() const { return lastRead_; }

private:
    TextPages() = default;

    struct Block {
        std::int64_t start = -1;  // -1: holds nothing
        std::string bytes;
        std::uint64_t used = 0;   // when it was last asked for
    };

    int fd_ = -1;
    std::int64_t size_ = 0;
    std::string memory_;  // the whole text when it is no file
    std::array<Block, 4> blocks_{};
    std::uint64_t clock_ = 0;
    Result<> lastRead_;
};

}  // namespace bw::platform
