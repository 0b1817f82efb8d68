#pragma once
// The byte that ends the text of a DOS text file (Ctrl-Z): what follows it is
// not read. FILES.BBS, the settings file and FILE_ID.DIZ all keep this rule.
namespace bw::platform {

constexpr char kEndOfText = 0x1A;

}  // namespace bw::platform
