#pragma once
#include <string>

#include "platform/foundation/Record.h"

// One learner's rating and comment on a courseware (a grade log of the learning server).
struct CommentModel {
    std::string portraitPath;  // below the app server's download folder
    std::string creater;       // the commenter's employee number
    std::string empName;
    std::string scoreNum;  // 0 to 5 as text
    std::string createDate;
    std::string commentContent;
    std::string empSex;  // "1" a man

    HV_RECORD(CommentModel, portraitPath, creater, empName, scoreNum, createDate, commentContent, empSex)
};
