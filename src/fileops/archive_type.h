#pragma once
// Recognising an archive by the signature bytes of the archiver table.
#include <string>
#include <string_view>

#include "core/settings.h"
#include "platform/result.h"

namespace bw::fileops {

// How many leading bytes a signature is looked for in.
constexpr std::size_t kSignatureWindow = 10;

// The first `count` bytes of a file (fewer when it is shorter); empty when it
// cannot be opened.
std::string readLeadingBytes(const std::string& hostPath, std::size_t count = kSignatureWindow);
// The same, or why the file could not be opened ("Permission denied").
platform::Result<std::string> tryReadLeadingBytes(const std::string& hostPath, std::size_t count = kSignatureWindow);

// The first row from `firstRow` on whose signature occurs
// anywhere within `leadingBytes`, or -1. A row counts only when it is
// configured: a signature and a program to run.
int matchArchiverRow(const Settings& settings, std::string_view leadingBytes, int firstRow);

// The same scan for recognising an archive without running the row's
// archiver (the archive shell): a row counts when it has a signature, whether
// or not a program is named with it.
int recogniseArchiverRow(const Settings& settings, std::string_view leadingBytes, int firstRow);

// The keyword of the archiver row from `firstRow` on whose usual signature
// occurs within `leadingBytes`, whether or not the settings configure that
// row: what kind of archive a file is, to tell which line it would need.
// nullptr when the bytes open no kind the rows know.
const ArchiverKeyword* archiveKindOf(std::string_view leadingBytes, int firstRow);

}  // namespace bw::fileops
