#pragma once
#include <optional>
#include <string>
#include <vector>

#include "news/columns/WebMenu.h"

// The device's copy of the column arrangement, used while nobody is logged in:
// "userColumn.plist" (the chosen columns as shown, newest first) and
// "optionalColumn.plist" in Documents, each a keyed archive of the ordered records.
class AnnounceColumnFiles {
public:
    struct Lists {
        std::vector<WebMenu> userColumns;
        std::vector<WebMenu> optionalColumns;
    };

    static std::string userColumnPath();
    static std::string optionalColumnPath();
    // Whether both files are there.
    static bool exist();
    // Both lists; nothing when either file is missing or unreadable.
    static std::optional<Lists> read();
    // Replaces both files, each written atomically; false when either write failed.
    static bool write(const std::vector<WebMenu>& userColumns, const std::vector<WebMenu>& optionalColumns);
};
