#pragma once
#include <functional>
#include <memory>
#include <string>

#include "core/NetworkCheck.h"
#include "learning/catalogue/CoursewareCell.h"
#include "learning/catalogue/CoursewareModel.h"
#include "ui/lists/RecordList.h"

// A courseware list of the learning module: ten a page asked with "page" and "limit"
// on the learning road, rows under "coursewareList" and the total under "total", each
// row a `CoursewareCell` that opens the courseware's detail page.
class CoursewareList {
public:
    using List = RecordList<CoursewareModel>;

    struct Settings {
        std::string operation;  // the learning action ("queryNews.action")
        bool get = false;       // GET with the query, else POST JSON
        std::string noNetworkMessage = NetworkCheck::kMessage;
        // What a row's last line shows (read as each row is drawn).
        std::function<CoursewareCell::Line()> line;
        // Keys sent after "page" and "limit" (the learner a list belongs to).
        hv::Json trailingParams = hv::Json::object();
    };

    static std::shared_ptr<List> make(hv::TableViewController& screen, Settings settings);
    // The same in a table of the screen that is not its own.
    static std::shared_ptr<List> make(hv::ViewController& screen, std::shared_ptr<hv::TableView> table,
                                      Settings settings);
};
