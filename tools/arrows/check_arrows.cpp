// bw-check-arrows TABLE TREE: every #include under TREE against the table of
// allowed arrows; prints each one the table does not hold and exits 1 then.
#include <fstream>
#include <iostream>

#include "arrows/include_arrows.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: bw-check-arrows TABLE TREE\n";
        return 2;
    }
    std::ifstream tableFile(argv[1]);
    if (!tableFile) {
        std::cerr << argv[1] << ": cannot be read\n";
        return 2;
    }
    const bw::arrows::TableResult table = bw::arrows::readArrowTable(tableFile);
    if (!table.table) {
        std::cerr << argv[1] << ": " << table.error << "\n";
        return 2;
    }
    const bw::arrows::CheckResult result = bw::arrows::checkIncludes(argv[2], *table.table);
    if (!result.failure.empty()) {
        std::cerr << result.failure << "\n";
        return 2;
    }
    for (const auto& include : result.refused) std::cout << bw::arrows::describe(include) << "\n";
    for (const auto& file : result.unplaced)
        std::cout << file << ": its folder has no row in " << argv[1] << "\n";
    if (!result.refused.empty() || !result.unplaced.empty()) return 1;
    std::cout << "every include follows " << argv[1] << "\n";
    return 0;
}
