/*
 * Turns the arrow table into a map from each name to the names it may reach, then walks a source
 * tree and holds its #include lines against that map. The file that includes and the file it
 * reaches are both cut down to a path relative to the tree and then to a row name by one shared
 * lookup, so the final test compares names alone. The table has to come first: reading it proves
 * that each target has a row and that no arrows form a circle. Bad rows and unreadable files come
 * back as text in the result.
 */
#include "arrows/include_arrows.h"

#include <algorithm>
#include <fstream>
#include <functional>
#include <sstream>

namespace bw::arrows {
namespace {

std::string withoutComment(const std::string& line) { return line.substr(0, line.find('#')); }

// Splits on white space, so a row of blanks gives an empty list and no word is ever empty.
std::vector<std::string> words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> out;
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

// The first name on a path of arrows that comes back to where it started.
std::optional<std::string> circleIn(const ArrowTable& table) {
    // OnPath marks a name on the chain being followed now, Done one whose arrows were all followed
    // without a circle. With a -> b and b -> a, the walk marks a, then b, and meets a still
    // OnPath. Done also keeps a name shared by many rows from being walked again.
    enum class Mark { Unseen, OnPath, Done };
    std::map<std::string, Mark> marks;
    std::function<bool(const std::string&)> leadsBack = [&](const std::string& name) {
        Mark& mark = marks[name];
        if (mark == Mark::OnPath) return true;
        if (mark == Mark::Done) return false;
        mark = Mark::OnPath;
        // at() throws for a name without a row, so readArrowTable checks all targets before it
        // calls this.
        for (const std::string& below : table.allowed.at(name))
            if (leadsBack(below)) return true;
        marks[name] = Mark::Done;
        return false;
    };
    for (const auto& [name, below] : table.allowed)
        if (leadsBack(name)) return name;
    return std::nullopt;
}

struct Included {
    std::string path;  // as written
    bool quoted = false;
};

// The path between the quotes or angle brackets of an #include line.
std::optional<Included> includedPath(const std::string& line) {
    // Blanks may stand before and after the '#', as in "  #  include <map>". A line that starts
    // with "//" fails here, but #if is not evaluated, so an include in a branch that is not
    // compiled still counts.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    // Also turns away longer words such as include_next, where the character after "include" is
    // neither a quote nor a bracket.
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
    const char close = line[at] == '"' ? '"' : '>';
    const std::size_t end = line.find(close, at + 1);
    if (end == std::string::npos) return std::nullopt;
    return Included{line.substr(at + 1, end - at - 1), close == '"'};
}

// A normalised path keeps ".." only at its front, so the first part decides: "ui/../../x.h"
// becomes "../x.h" and is outside. The empty test must come first, since an empty path has no
// first part to read.
bool leavesTheTree(const std::filesystem::path& relative) {
    return relative.empty() || *relative.begin() == "..";
}

// The included file as a path in the tree, as the compiler finds it: a quoted
// name beside the including file first (so "../ui/x.h" is ui's, however it is
// spelt), then from the top of the tree. Empty when it lies outside the tree.
std::string reachedPath(const std::filesystem::path& tree, const std::filesystem::path& includer,
                        const Included& included) {
    namespace fs = std::filesystem;
    // Starts as a path from the top of the tree; a quoted name replaces it below only when a
    // regular file of that name lies beside the includer.
    fs::path reached = fs::path(included.path).lexically_normal();
    if (included.quoted) {
        std::error_code error;
        const fs::path beside = includer.parent_path() / included.path;
        if (fs::is_regular_file(beside, error))
            reached = beside.lexically_normal().lexically_relative(tree.lexically_normal());
    }
    return leavesTheTree(reached) ? std::string() : reached.generic_string();
}

// The row a path in the tree belongs to: the deepest folder on it that has a
// row ("ui/browser" before "ui"), else, for a file at the top of the tree, a
// row of its own name. Empty when no row holds it.
std::string rowHolding(const ArrowTable& table, const std::string& path, bool fileItself) {
    // Cuts the path at its last slash, then at the one before: "ui/browser/x.h" tries
    // "ui/browser", then "ui". Stopping at slash 0 keeps slash - 1 from wrapping round.
    for (std::size_t slash = path.rfind('/'); slash != std::string::npos && slash > 0;
         slash = path.rfind('/', slash - 1)) {
        const std::string folder = path.substr(0, slash);
        if (table.allowed.count(folder)) return folder;
    }
    // Set for the including file alone, so main.cpp can have a row while an included bare name
    // gets none and is let through.
    if (fileItself && path.find('/') == std::string::npos && table.allowed.count(path)) return path;
    return std::string();
}

bool isSource(const std::filesystem::path& path) {
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

}  // namespace

TableResult readArrowTable(std::istream& in) {
    ArrowTable table;
    std::map<std::string, int> rowOf;
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        const std::string row = withoutComment(line);
        if (words(row).empty()) continue;
        const std::size_t arrow = row.find("->");
        // Without an arrow this takes words from an empty string, so one test below can refuse
        // both kinds of bad row.
        const std::vector<std::string> from = words(row.substr(0, arrow == std::string::npos ? 0 : arrow));
        if (arrow == std::string::npos || from.size() != 1)
            return {std::nullopt, "row " + std::to_string(number) + " is not \"folder -> folders\": " + line};
        const std::string& name = from.front();
        if (rowOf.count(name))
            return {std::nullopt, "row " + std::to_string(number) + " names " + name + " again (first in row " +
                                      std::to_string(rowOf[name]) + ")"};
        rowOf[name] = number;
        // Makes the entry even when nothing follows the arrow: "base ->" is a valid row that
        // allows no other folder.
        std::set<std::string>& below = table.allowed[name];
        for (const std::string& to : words(row.substr(arrow + 2))) below.insert(to);
    }
    // Runs after all rows are in, because a row may point at one further down.
    for (const auto& [name, below] : table.allowed) {
        for (const std::string& to : below) {
            if (!table.allowed.count(to))
                return {std::nullopt, "row " + std::to_string(rowOf[name]) + " points at " + to +
                                          ", which has no row of its own"};
        }
    }
    if (const auto name = circleIn(table))
        return {std::nullopt, "the arrows from " + *name + " lead back to it"};
    return {table, ""};
}

CheckResult checkIncludes(const std::filesystem::path& tree, const ArrowTable& table) {
    CheckResult result;
    std::vector<std::filesystem::path> files;
    std::error_code error;
    for (std::filesystem::recursive_directory_iterator it(tree, error), end; !error && it != end; it.increment(error))
        if (it->is_regular_file() && isSource(it->path())) files.push_back(it->path());
    if (error) {
        result.failure = tree.string() + ": " + error.message();
        return result;
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(files.begin(), files.end());

    for (const std::filesystem::path& path : files) {
        const std::string file = path.lexically_relative(tree).generic_string();
        const std::string from = rowHolding(table, file, true);
        if (from.empty()) {
            result.unplaced.push_back(file);
            continue;
        }
        const std::set<std::string>& below = table.allowed.at(from);
        std::ifstream in(path);
        if (!in) {
            result.failure = file + ": cannot be read";
            return result;
        }
        int number = 0;
        for (std::string line; std::getline(in, line);) {
            ++number;
            const auto included = includedPath(line);
            if (!included) continue;
            const std::string to = rowHolding(table, reachedPath(tree, path, *included), false);
            // No row, the same row or a direct arrow lets the include pass. Arrows are not
            // chained: a -> b and b -> c do not allow a -> c.
            if (to.empty() || to == from || below.count(to)) continue;
            result.refused.push_back({file, number, included->path, from, to});
        }
    }
    return result;
}

std::string describe(const UpwardInclude& include) {
    return include.file + ":" + std::to_string(include.line) + " includes " + include.included + ": " +
           include.from + " -> " + include.to + " is not an allowed arrow";
}

}  // namespace bw::arrows
