#pragma once
// The table of allowed arrows between the folders of a source tree, and the
// check of every #include in the tree against it.
#include <filesystem>
#include <istream>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace bw::arrows {

// Each folder (or file at the top of the tree, such as main.cpp) and the
// folders it may include besides itself. A folder inside another one
// ("ui/browser") is named by its path and is a row of its own.
struct ArrowTable {
    std::map<std::string, std::set<std::string>> allowed;
};

struct TableResult {
    std::optional<ArrowTable> table;
    std::string error;   // why there is no table: the row and what is wrong with it
};

// Rows are "name -> name name ..."; '#' starts a comment, blank lines are
// skipped. A name twice, an arrow to a name without a row of its own, or
// arrows that lead round in a circle make the table unusable.
TableResult readArrowTable(std::istream& in);

struct UpwardInclude {
    std::string file;       // relative to the tree, with '/'
    int line = 0;
    std::string included;   // as written between the quotes or brackets
    std::string from;       // the folder the file is in
    std::string to;         // the folder it reaches into
};

struct CheckResult {
    std::vector<UpwardInclude> refused;
    std::vector<std::string> unplaced;   // files under a folder that has no row
    std::string failure;                  // why the tree could not be read whole
};

// Reads every .h and .cpp below `tree`. An include is taken to the file the
// compiler would find (a quoted one beside the including file first, then
// from the top of the tree, "." and ".." folded); it counts for the deepest
// folder on that path that has a row ("ui/browser/x.h" for ui/browser when
// that has a row, else for ui). A file belongs to its folder the same way. A
// bare file name is the folder's own; a path out of the tree counts for no
// folder.
CheckResult checkIncludes(const std::filesystem::path& tree, const ArrowTable& table);

// One line for a refused include: "file:line includes x: a -> b is not allowed".
std::string describe(const UpwardInclude& include);

}  // namespace bw::arrows
