// bw-helpc <output.HLP> <source.txt...>: compiles the help sources, in the
// order given, into one help file. On any error nothing is left at the output
// path, so that a build never goes on with a stale or half-written file.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "help_compiler.h"
#include "platform/file_handle.h"

namespace {

bool readFile(const char* path, std::string& out) {
    const bw::platform::FileHandle file = bw::platform::FileHandle::open(path, "rb");
    if (!file) return false;
    char buffer[8192];
    std::size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, file.get())) > 0) out.append(buffer, n);
    return !std::ferror(file.get());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: bw-helpc <output.HLP> <help source.txt...>\n");
        return 2;
    }
    const char* output = argv[1];
    std::remove(output);

    std::vector<bw::helpc::HelpSource> sources;
    for (int i = 2; i < argc; ++i) {
        bw::helpc::HelpSource src;
        src.name = argv[i];
        if (!readFile(argv[i], src.text)) {
            std::fprintf(stderr, "bw-helpc: cannot read %s: %s\n", argv[i], std::strerror(errno));
            return 1;
        }
        sources.push_back(std::move(src));
    }

    bw::helpc::CompileResult result = bw::helpc::compileHelp(sources);
    if (!result.ok) {
        std::fprintf(stderr, "bw-helpc: %s\n", result.error.c_str());
        return 1;
    }

    std::string temporary = std::string(output) + ".tmp";
    bw::platform::FileHandle file = bw::platform::FileHandle::open(temporary, "wb");
    if (!file) {
        std::fprintf(stderr, "bw-helpc: cannot create %s: %s\n", temporary.c_str(), std::strerror(errno));
        return 1;
    }
    bool ok = std::fwrite(result.bytes.data(), 1, result.bytes.size(), file.get()) == result.bytes.size();
    ok = file.close() && ok;
    if (!ok || std::rename(temporary.c_str(), output) != 0) {
        std::fprintf(stderr, "bw-helpc: cannot write %s: %s\n", output, std::strerror(errno));
        std::remove(temporary.c_str());
        return 1;
    }
    return 0;
}
