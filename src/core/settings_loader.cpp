#include "core/settings_loader.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include "core/version.h"
#include "platform/decimal.h"
#include "platform/dos_path.h"
#include "platform/files.h"
#include "platform/std_output.h"
#include "platform/text_end.h"

namespace bw {
namespace {

constexpr char kSettingsFileName[] = "BRINDLEW.CFG";
// A settings line is taken in pieces of this many characters; a longer line
// falls apart into several lines.
constexpr std::size_t kLinePieceLength = 100;
using platform::kEndOfText;

// Where the loader's output goes: standard output, or a string for tests.
// `fromFile` marks text that came out of a file, so that its bytes are shown
// as glyphs and never act as controls.
using OutputSink = std::function<void(std::string_view text, bool fromFile)>;

// "Error reading BRINDLEW.CFG -> Keyword LoraConfig (line 3)": the line is
// named where it is known (a line applied on its own has none).
std::string keywordError(std::string_view keyword, int lineNumber) {
    std::string text = "Error reading BRINDLEW.CFG -> Keyword " + std::string(keyword);
    if (lineNumber > 0) text += " (line " + std::to_string(lineNumber) + ")";
    return text;
}

std::string tooLongError(std::string_view keyword, std::size_t maxLength, std::string_view what, int lineNumber) {
    return keywordError(keyword, lineNumber) + ": the " + std::string(what) + " is longer than " +
           std::to_string(maxLength) + " characters\n";
}

char driveLetterOf(std::string_view path) {
    if (path.size() < 2 || path[1] != ':') return 0;
    const char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(path[0])));
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

// Why the file a DOS path names cannot be read: the path with its host path
// and the host's reason, or the drive that has no Drive line (before
// `lineNumber`, where the line is known). Empty when it is an ordinary file.
std::string whyNoFile(const platform::DriveTable& drives, const std::string& dosPath, int lineNumber) {
    if (dosPath.empty()) return "no path is given";
    const std::optional<std::string> host = platform::hostPath(drives, dosPath);
    if (!host) {
        const char letter = driveLetterOf(dosPath);
        std::string text = dosPath + ": drive " + std::string(1, letter) + ": has no Drive line";
        return text + (lineNumber > 0 ? " before line " + std::to_string(lineNumber) : " in BRINDLEW.CFG");
    }
    struct stat st;
    std::string reason;
    if (::stat(host->c_str(), &st) != 0) {
        reason = std::strerror(errno);
    } else if (S_ISDIR(st.st_mode)) {
        reason = "a directory, not a file";
    } else if (!S_ISREG(st.st_mode)) {
        reason = "not an ordinary file";
    } else if (::access(host->c_str(), R_OK) != 0) {
        reason = std::strerror(errno);
    } else {
        return {};
    }
    return platform::withHostPath(dosPath, *host) + ": " + reason;
}

// A settings number skips only blanks and tabs before it; values beyond 32
// bits stop at the limit instead of wrapping.
std::int64_t readNumber(std::string_view text) {
    constexpr platform::DecimalRange k32Bits{std::numeric_limits<std::int32_t>::min(),
                                             std::numeric_limits<std::int32_t>::max()};
    return platform::readDecimal(text, k32Bits, " \t");
}

std::int32_t readInt32(std::string_view text) { return static_cast<std::int32_t>(readNumber(text)); }

std::int16_t readColorNumber(std::string_view text) {
    // The console keeps only the low bits of a colour (and the blink bit), so
    // wrapping into 16 bits loses nothing it would show.
    return static_cast<std::int16_t>(readNumber(text));
}

// "fg bg": the first number up to the first blank, the second after the
// blanks behind it. Without a second number the background is the one the
// pair starts with, so "DefaultColor 15" still shows on blue.
void applyColor(ColorPair& pair, ColorPair defaultPair, std::string_view value) {
    pair.foreground = readColorNumber(value.substr(0, value.find(' ')));
    std::size_t blank = value.find(' ');
    std::string_view rest;
    if (blank != std::string_view::npos) {
        rest = value.substr(blank);
        rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    }
    pair.background = rest.empty() ? defaultPair.background : readColorNumber(rest);
}

struct Privilege {
    std::string_view letters;
    std::int32_t level;
};

// Tried in this order; a value matches when it begins with all the letters.
constexpr Privilege kPrivileges[] = {
    {"Twit", 16},     {"Disgraced", 32}, {"Limited", 48}, {"Normal", 64},
    {"Worthy", 80},   {"Privil", 96},    {"Favored", 112}, {"Extra", 128},
    {"Clerk", 144},   {"Asstsysop", 160}, {"Sysop", 176},  {"Hidden", 192},
};

std::int32_t readLevel(std::string_view value) {
    std::int32_t number = readInt32(value);
    if (number != 0) return number;
    for (const Privilege& privilege : kPrivileges) {
        if (value.size() >= privilege.letters.size() &&
            platform::equalsIgnoreCase(value.substr(0, privilege.letters.size()), privilege.letters)) {
            return privilege.level;
        }
    }
    return 0;
}

platform::Result<> applyLoraConfig(Settings& settings, std::string_view value, int lineNumber) {
    constexpr std::string_view kKeyword = "LoraConfig";
    if (value.size() > static_cast<std::size_t>(kConfigPathWidth - 1)) {
        return platform::failure(tooLongError(kKeyword, kConfigPathWidth - 1, "path", lineNumber));
    }
    std::string configPath = platform::upperAscii(value);
    std::string directory = platform::directoryPart(configPath);
    if (directory.size() > static_cast<std::size_t>(kBbsDirectoryWidth - 1)) {
        return platform::failure(
            tooLongError(kKeyword, kBbsDirectoryWidth - 1, "directory part of the path", lineNumber));
    }
    settings.configPath = std::move(configPath);
    settings.bbsDirectory = std::move(directory);
    // Tested at once: a later Drive line cannot rescue a LoraConfig line
    // that named nothing when it was read.
    std::optional<std::string> host = platform::hostPath(settings.drives, settings.configPath);
    if (!host || !platform::isOrdinaryFile(*host)) {
        std::string why = whyNoFile(settings.drives, settings.configPath, lineNumber);
        if (why.empty()) why = settings.configPath + ": not an ordinary file";
        return platform::failure(keywordError(kKeyword, lineNumber) + "\n" + why + "\n");
    }
    return {};
}

// "C: /srv/bbs/c", "C /srv/bbs/c" or "C:/srv/bbs/c".
platform::Result<> applyDrive(Settings& settings, std::string_view value, int lineNumber) {
    auto bad = [&] {
        return platform::failure(keywordError("Drive", lineNumber) +
                                 ": expected a drive letter and a directory, as in \"Drive C: /srv/bbs/c\"\n");
    };
    if (value.empty()) return bad();
    char letter = value[0];
    bool isLetter = (letter >= 'A' && letter <= 'Z') || (letter >= 'a' && letter <= 'z');
    if (!isLetter) return bad();
    std::string_view rest = value.substr(1);
    if (!rest.empty() && rest[0] == ':') {
        rest.remove_prefix(1);
    } else if (rest.empty() || rest[0] != ' ') {
        return bad();
    }
    rest.remove_prefix(std::min(rest.find_first_not_of(' '), rest.size()));
    if (rest.empty()) return bad();
    settings.drives.set(letter, std::string(rest));
    return {};
}

platform::Result<> applyBoundedText(std::string& field, std::string_view keyword, std::string_view value, int width,
                                     bool upperCase, int lineNumber) {
    if (value.size() > static_cast<std::size_t>(width - 1)) {
        return platform::failure(tooLongError(keyword, width - 1, "value", lineNumber));
    }
    field = upperCase ? platform::upperAscii(value) : std::string(value);
    return {};
}

// Feeds `text` to `onLine` as settings lines: CR bytes dropped, 0x1A ends the
// text, lines longer than a piece split into pieces. `cut` tells onLine that
// the line goes on in the next piece; `lineNumber` counts the file's lines
// from 1 (the pieces of one line share it). Stops when onLine says so.
using SettingsLineVisitor = std::function<bool(std::string_view, bool cut, int lineNumber)>;
bool forEachSettingsLine(std::string_view text, const SettingsLineVisitor& onLine) {
    std::string line;
    int lineNumber = 1;
    const std::size_t end = std::min(text.find(kEndOfText), text.size());
    for (std::size_t i = 0; i < end; ++i) {
        const char ch = text[i];
        if (ch == '\r') continue;
        if (ch == '\n') {
            if (!onLine(line, false, lineNumber)) return false;
            line.clear();
            ++lineNumber;
            continue;
        }
        line.push_back(ch);
        if (line.size() == kLinePieceLength) {
            std::size_t next = i + 1;
            while (next < end && text[next] == '\r') ++next;
            const bool cut = next < end && text[next] != '\n';
            if (!onLine(line, cut, lineNumber)) return false;
            line.clear();
        }
    }
    if (!line.empty()) return onLine(line, false, lineNumber);
    return true;
}

// The first Drive line for `letter` after line `after`, 0 when none: a
// LoraConfig line that came too early is told where its drive is.
int laterDriveLine(std::string_view text, char letter, int after) {
    int found = 0;
    forEachSettingsLine(text, [&](std::string_view line, bool, int lineNumber) {
        if (lineNumber <= after) return true;
        const std::size_t blank = line.find(' ');
        if (blank == std::string_view::npos || !platform::equalsIgnoreCase(line.substr(0, blank), "Drive")) return true;
        std::string_view value = line.substr(blank + 1);
        value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));
        if (value.empty() || std::toupper(static_cast<unsigned char>(value[0])) != letter) return true;
        found = lineNumber;
        return false;
    });
    return found;
}

// Keywords whose value is a path or a program: a piece boundary inside it
// would silently name another file, so such a line is refused instead.
constexpr std::string_view kWholeValueKeywords[] = {
    "LoraConfig", "Drive", "JPG-View", "ArchiveShell", "unZIP", "ZIP", "ARJ", "RAR", "LZH",
    "AllFilesList", "NewFilesList",
};

std::optional<std::string_view> wholeValueKeyword(std::string_view line) {
    if (line.empty() || line[0] == ';') return std::nullopt;
    std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return std::nullopt;
    for (std::string_view keyword : kWholeValueKeywords) {
        if (platform::equalsIgnoreCase(line.substr(0, blank), keyword)) return keyword;
    }
    return std::nullopt;
}

// Whether CONFIG.DAT is there to be opened, a failure saying what stands in
// the way when it is not (at the least its path): the program needs nothing
// of its contents, but a BBS without one is no BBS it can manage.
platform::Result<> bbsConfigOpens(const Settings& settings) {
    std::optional<std::string> host = platform::hostPath(settings.drives, settings.configPath);
    if (!host || !platform::isOrdinaryFile(*host)) {
        const std::string why = whyNoFile(settings.drives, settings.configPath, 0);
        return platform::failure(why.empty() ? settings.configPath : why);
    }
    const int fd = ::open(host->c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return platform::failure(platform::withHostPath(settings.configPath, *host) + ": " + std::strerror(errno));
    ::close(fd);
    return {};
}

platform::Result<> loadSettingsWith(Settings& settings, const std::string& settingsFile, const OutputSink& banner) {
    banner("\nBrindlewicket version ", false);
    banner(kVersionText, false);
    banner("\n\n\n", false);
    // What is told after the banner is a failure's message, and its reason.
    std::string told;
    const OutputSink out = [&](std::string_view text, bool fromFile) {
        told.append(text);
        banner(text, fromFile);
    };

    settings = Settings{};

    struct stat st;
    if (::stat(settingsFile.c_str(), &st) != 0 && errno == ENOENT) {
        out("Unable to find the configuration file BRINDLEW.CFG.\n", false);
        return platform::failure(told);
    }
    const auto read = platform::readWholeFile(settingsFile);
    if (!read) {
        // There, but not to be read: the true cause, with where it is.
        std::error_code ignored;
        const std::string where = std::filesystem::absolute(settingsFile, ignored).string();
        out("Unable to read the configuration file BRINDLEW.CFG (", false);
        out(where.empty() ? settingsFile : where, true);
        out("): " + read.reason() + ".\n", false);
        return platform::failure(told);
    }
    const std::string& text = *read;
    std::string message;
    int failedLine = 0;
    bool ok = forEachSettingsLine(text, [&](std::string_view line, bool cut, int lineNumber) {
        failedLine = lineNumber;
        if (cut) {
            if (std::optional<std::string_view> keyword = wholeValueKeyword(line)) {
                message = keywordError(*keyword, lineNumber) + ": the line is longer than " +
                          std::to_string(kLinePieceLength) + " characters\n";
                return false;
            }
        }
        const platform::Result<> applied = applySettingsLine(settings, line, lineNumber);
        if (!applied) message = applied.reason();
        return applied.ok();
    });
    if (!ok) {
        // A LoraConfig line above the Drive line of its drive: say where that line is.
        const char letter = driveLetterOf(settings.configPath);
        if (letter != 0 && !settings.drives.lookup(letter) && message.find("has no Drive line before") != std::string::npos) {
            const int driveLine = laterDriveLine(text, letter, failedLine);
            message.pop_back();
            message += driveLine > 0 ? " (the Drive line for " + std::string(1, letter) + ": is line " +
                                           std::to_string(driveLine) + ": move it above line " +
                                           std::to_string(failedLine) + ")\n"
                                     : "; add one above it, as in \"Drive " + std::string(1, letter) +
                                           ": /srv/bbs/" + std::string(1, static_cast<char>(std::tolower(letter))) +
                                           "\"\n";
        }
        // The message names paths out of the file: each line's bytes are shown as glyphs.
        for (std::size_t from = 0; from < message.size();) {
            const std::size_t end = std::min(message.find('\n', from), message.size());
            out(std::string_view(message).substr(from, end - from), true);
            if (end < message.size()) out("\n", false);
            from = end + 1;
        }
        return platform::failure(told);
    }

    if (const platform::Result<> opens = bbsConfigOpens(settings); !opens) {
        out("Unable to find ", false);
        out(opens.reason(), true);
        out("\nPlease correct this by using the 'LoraConfig' option in BRINDLEW.CFG\n", false);
        return platform::failure(told);
    }
    return {};
}

}  // namespace

platform::Result<> applySettingsLine(Settings& settings, std::string_view line, int lineNumber) {
    if (line.empty() || line[0] == ';') return {};
    std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {};
    std::string_view keyword = line.substr(0, blank);
    std::string_view value = line.substr(blank + 1);
    value.remove_prefix(std::min(value.find_first_not_of(' '), value.size()));

    auto is = [&](std::string_view name) { return platform::equalsIgnoreCase(keyword, name); };
    static const Settings defaults;

    if (is("LoraConfig")) return applyLoraConfig(settings, value, lineNumber);
    if (is("Drive")) return applyDrive(settings, value, lineNumber);
    if (is("DefaultColor")) {
        applyColor(settings.defaultColor, defaults.defaultColor, value);
        return {};
    }
    if (is("BarColor")) {
        applyColor(settings.barColor, defaults.barColor, value);
        return {};
    }
    if (is("PopupColor")) {
        applyColor(settings.popupColor, defaults.popupColor, value);
        return {};
    }
    if (is("NoDesc")) {
        // Only ever shown, so a long text is cut rather than refused.
        settings.noDescription = std::string(value.substr(0, kNoDescriptionWidth - 1));
        return {};
    }
    if (is("JPG-View")) return applyBoundedText(settings.jpgView, "JPG-View", value, kCommandWidth, false, lineNumber);
    if (is("ArchiveShell")) {
        return applyBoundedText(settings.archiveShell, "ArchiveShell", value, kCommandWidth, false, lineNumber);
    }
    for (const ArchiverKeyword& archiver : kArchiverKeywords) {
        if (!is(archiver.keyword)) continue;
        if (value.size() > static_cast<std::size_t>(kArchiverProgramWidth - 1)) {
            return platform::failure(
                tooLongError(archiver.keyword, kArchiverProgramWidth - 1, "program name", lineNumber));
        }
        ArchiverEntry& entry = settings.archivers[static_cast<std::size_t>(archiver.row)];
        entry.program = std::string(value);  // a repeated keyword replaces the earlier program
        entry.type = std::string(archiver.type);
        entry.signature = std::string(archiver.signature);
        return {};
    }
    if (is("ShowAvatar")) {
        if (value.size() >= 3 && platform::equalsIgnoreCase(value.substr(0, 3), "Yes")) settings.showAvatar = true;
        return {};
    }
    if (is("InternalArchives")) {
        if (value.size() >= 3 && platform::equalsIgnoreCase(value.substr(0, 3), "Yes")) settings.internalArchives = true;
        return {};
    }
    if (is("MaxLevel")) {
        settings.maxLevel = readLevel(value);
        return {};
    }
    if (is("AllFilesList")) {
        return applyBoundedText(settings.allFilesList, "AllFilesList", value, kListPathWidth, true, lineNumber);
    }
    if (is("NewFilesList")) {
        return applyBoundedText(settings.newFilesList, "NewFilesList", value, kListPathWidth, true, lineNumber);
    }
    if (is("NewFilesDays")) {
        settings.newFilesDays = readInt32(value);
        return {};
    }
    // CompressLists is still found in older settings files; the command line
    // chooses the packing now, so it falls through with the unknown keywords.
    return {};
}

platform::Result<> loadSettings(Settings& settings) {
    std::optional<std::string> host = platform::hostPath(platform::DriveTable{}, kSettingsFileName);
    return loadSettings(settings, host.value_or(kSettingsFileName), nullptr);
}

platform::Result<> loadSettings(Settings& settings, const std::string& settingsFile, std::string* output) {
    if (output != nullptr) {
        return loadSettingsWith(settings, settingsFile,
                                [output](std::string_view text, bool) { output->append(text); });
    }
    platform::Result<> result = loadSettingsWith(settings, settingsFile, [](std::string_view text, bool fromFile) {
        if (fromFile) {
            platform::writeGlyphs(text);
        } else {
            platform::writeMessage(text);
        }
    });
    platform::flushOutput();
    return result;
}

}  // namespace bw
