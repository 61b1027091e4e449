#pragma once
#include <string>

// When a comment was written, as its rows show it: "今天 HH:mm", "昨天 HH:mm", else
// "yyyy-MM-dd HH:mm" (a day after today too); the text as received when it does not read.
struct CommentTime {
    static std::string shown(const std::string& createDate);
};
