#pragma once
#include <memory>
#include <string>

#include "learning/detail/CommentModel.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// Every rating and comment of one courseware, ten a page, newest as the server sends
// them; its "評論" button leads to the rating form. Rows react to no touch.
class CourseCommentsViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "cloudCommentList";
    static constexpr const char* kOperation = "queryCoursewareUserGradesByPage.action";

    void setCoursewareNo(std::string coursewareNo) { coursewareNo_ = std::move(coursewareNo); }
    const std::string& coursewareNo() const { return coursewareNo_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void openNewComment();

    RecordList<CommentModel>& list() { return *list_; }

private:
    std::string coursewareNo_;
    std::shared_ptr<RecordList<CommentModel>> list_;
};
