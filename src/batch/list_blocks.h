#pragma once
// The fixed blocks of the generated lists: file header, area header and
// footers, closing block. CP437 bytes, CR LF line ends.
#include <cstdint>
#include <string>
#include <string_view>

namespace bw::batch {

// Decimal with a comma between groups of three digits: 1234567 -> "1,234,567".
std::string formatThousands(std::uint64_t value);

std::string listFileHeader();
std::string areaHeader(int number, std::string_view name);
// The all-files footer ends with its line end; the new-files footer ends with
// a single space after it, where the next block begins.
std::string allFilesAreaFooter(std::uint64_t count, std::uint64_t size);
std::string newFilesAreaFooter(std::uint64_t count, std::uint64_t size);
std::string closingBlock(std::uint64_t count, std::uint64_t size);

}  // namespace bw::batch
