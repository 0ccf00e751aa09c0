#include "check/maze_check.h"

#include <algorithm>

#include "check/checked_file.h"
#include "check/header_check.h"
#include "check/line_structure_check.h"
#include "check/link_check.h"
#include "check/record_check.h"
#include "check/way_out.h"

namespace quarlow {

MazeCheck checkMaze(const std::string& path) {
    CheckedFile file = openCheckedFile(path);
    MazeCheck check;
    check.headerAccepted = readItemsAndHeader(file);
    if (check.headerAccepted) {
        checkLineStructure(file);
        std::vector<UsedRecord> records = collectRecords(file);
        checkLinks(file, records);
        check.exploration = checkWayOut(file, records);
    }
    std::stable_sort(file.reports.begin(), file.reports.end(),
                     [](const MazeReport& a, const MazeReport& b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    check.reports = std::move(file.reports);
    return check;
}

}  // namespace quarlow
