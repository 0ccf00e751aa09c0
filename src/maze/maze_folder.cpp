/*
 * Builds the list of maze names from a folder's entries and picks from such a list the names
 * closest to a typed one. Listing cuts the file ending off each match and sorts. Picking lowers
 * the case of both sides, measures each pair with an edit table and ranks those within a limit
 * that grows with the typed length. Nothing is kept between calls.
 */
#include "maze/maze_folder.h"

#include <algorithm>
#include <cctype>
#include <system_error>

namespace quarlow {

namespace {

constexpr std::string_view mazeEnding = ".qrl";
constexpr std::size_t nearestShown = 3;

std::string lowerCase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        // tolower is undefined for negative values other than EOF, so the char goes through
        // unsigned char.
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// The edits that make `a` into `b`: a letter added, dropped or changed, or two neighbours
// swapped, each one edit.
std::size_t editsBetween(const std::string& a, const std::string& b) {
    const std::size_t rows = a.size() + 1;
    const std::size_t columns = b.size() + 1;
    // Entry (i, j) is the fewest edits from the first i letters of `a` to the first j of `b`.
    std::vector<std::size_t> d(rows * columns);
    auto at = [&](std::size_t i, std::size_t j) -> std::size_t& { return d[i * columns + j]; };
    for (std::size_t i = 0; i < rows; ++i) {
        at(i, 0) = i;
    }
    for (std::size_t j = 0; j < columns; ++j) {
        at(0, j) = j;
    }
    for (std::size_t i = 1; i < rows; ++i) {
        for (std::size_t j = 1; j < columns; ++j) {
            const std::size_t changed = a[i - 1] == b[j - 1] ? 0 : 1;
            at(i, j) = std::min({at(i - 1, j) + 1, at(i, j - 1) + 1, at(i - 1, j - 1) + changed});
            // A swap builds on the entry two back on both sides: "ab" to "ba" costs 1 here, where
            // two changes cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                at(i, j) = std::min(at(i, j), at(i - 2, j - 2) + 1);
            }
        }
    }
    return at(rows - 1, columns - 1);
}

}  // namespace

std::vector<std::string> mazeNamesIn(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    // The error codes keep a missing or unreadable folder from throwing; a failed step ends the
    // loop.
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end;
         entry.increment(error)) {
        const std::string file = entry->path().filename().string();
        std::error_code kindError;
        // The size test comes first, as the subtraction would wrap round for a shorter name.
        if (file.size() >= mazeEnding.size() &&
            file.compare(file.size() - mazeEnding.size(), mazeEnding.size(), mazeEnding) == 0 &&
            std::filesystem::is_regular_file(entry->path(), kindError)) {
            names.push_back(file.substr(0, file.size() - mazeEnding.size()));
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::vector<std::string> nearestMazeNames(const std::string& typed,
                                          const std::vector<std::string>& names) {
    std::string wanted = lowerCase(typed);
    // Case is already lowered, so ".QRL" is cut too; a bare ".qrl" stays whole.
    if (wanted.size() > mazeEnding.size() && wanted.ends_with(mazeEnding)) {
        wanted.resize(wanted.size() - mazeEnding.size());
    }
    // A short name leaves room for one edit, a longer one for one more per four letters.
    const std::size_t allowed = 1 + wanted.size() / 4;
    std::vector<std::pair<std::size_t, std::string>> near;
    for (const std::string& name : names) {
        if (name.empty()) {
            continue;
        }
        if (const std::size_t edits = editsBetween(wanted, lowerCase(name)); edits <= allowed) {
            near.emplace_back(edits, name);
        }
    }
    // Stable, so equally near names keep their order in `names`.
    std::stable_sort(near.begin(), near.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<std::string> nearest;
    for (std::size_t i = 0; i < near.size() && i < nearestShown; ++i) {
        nearest.push_back(near[i].second);
    }
    return nearest;
}

}  // namespace quarlow
