#pragma once
// The settings record: filled once at start-up from BRINDLEW.CFG, read-only
// afterwards. It is plain data shared by the run modes (ui, fileops, batch);
// bbs/ and filelist/ never see it and take the few values they need as arguments.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/console.h"
#include "platform/dos_path.h"

namespace bw {

using platform::ColorPair;

// Field widths (the terminating zero included), as the BBS world sizes them.
constexpr int kConfigPathWidth = 100;
constexpr int kBbsDirectoryWidth = 80;
constexpr int kNoDescriptionWidth = 45;
constexpr int kArchiverProgramWidth = 13;
constexpr int kCommandWidth = 80;     // JPG-View, ArchiveShell
constexpr int kListPathWidth = 100;   // AllFilesList, NewFilesList
constexpr int kArchiverRows = 6;

struct ArchiverEntry {
    std::string program;    // at most 12 characters
    std::string type;       // "ZIP", "ARJ", "RAR", "LZH" or empty
    std::string signature;  // bytes found within an archive's first 10 bytes; empty never matches
};

// The rows of Settings::archivers. Constants rather than an enum: they index
// the array and are counted through as ints (the first row to search from).
constexpr int kRowUnzip = 0;
constexpr int kRowZip = 1;
constexpr int kRowArj = 2;
constexpr int kRowRar = 3;
constexpr int kRowLzh = 4;

// The settings keyword that fills each archiver row, the row's type and the
// bytes that open an archive of that kind.
struct ArchiverKeyword {
    std::string_view keyword;
    int row;
    std::string_view type;
    std::string_view signature;
};

inline constexpr ArchiverKeyword kArchiverKeywords[] = {
    {"unZIP", kRowUnzip, "ZIP", std::string_view("PK\x03\x04", 4)},
    {"ZIP", kRowZip, "ZIP", std::string_view("PK\x03\x04", 4)},
    {"ARJ", kRowArj, "ARJ", std::string_view("\x60\xEA", 2)},
    {"RAR", kRowRar, "RAR", "Rar!"},
    {"LZH", kRowLzh, "LZH", "-lh"},
};

struct Settings {
    std::string configPath = "C:\\LORA\\CONFIG.DAT";
    std::string bbsDirectory = "C:\\LORA\\";
    ColorPair defaultColor{11, 1};
    ColorPair barColor{14, 3};
    ColorPair popupColor{15, 4};
    std::string noDescription = "<No description available>";
    std::array<ArchiverEntry, kArchiverRows> archivers{};
    bool showAvatar = false;
    std::string jpgView;
    std::string archiveShell;
    std::int32_t maxLevel = 0;
    std::int32_t newFilesDays = 0;
    std::string allFilesList;
    std::string newFilesList;
    platform::DriveTable drives;  // from the Drive keyword
    // InternalArchives Yes: archives are read in the program first, the
    // configured archiver only when that finds nothing (ARJ always by arj).
    bool internalArchives = false;
};

}  // namespace bw
