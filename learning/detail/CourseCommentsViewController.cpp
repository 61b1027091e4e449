/*
 * Shows a courseware's comments page by page in a RecordList and opens the form for a new one from
 * the bar button. viewDidLoad sets up the paging options and the callbacks for parameters, cells
 * and heights, which the list then uses whenever it loads or draws. The courseware number links
 * the parts: it goes into the page requests and is handed on to the comment form.
 */
#include "learning/detail/CourseCommentsViewController.h"

#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "learning/LearningBoard.h"
#include "learning/detail/AddCommentViewController.h"
#include "learning/study/CoursewareCommentCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

void CourseCommentsViewController::viewDidLoad() {
    setTitle("全部評論");
    // rowsKey names the member of the answer that holds the comments; sizeKey sets the name under
    // which the page size is sent.
    ListModel::Options o{.path = kOperation, .rowsKey = "coursewareGradeLogs"};
    o.paging.get = true;
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.noNetworkMessage = "無可用的網絡連結！";
    list_ = RecordList<CommentModel>::paged(*this, o);
    // Built when asked for, so a request carries the courseware number held at that moment.
    list_->params = [this] { return hv::Json{{"coursewareNo", coursewareNo_}}; };
    list_->paging().adjustRequest = [](ServerRequest& request) { request.learning(); };
    list_->cell = [](hv::TableView& table, CommentModel& comment) -> hv::TableViewCellPtr {
        auto cell = CoursewareCommentCell::cellWithTableView(table);
        cell->setComment(comment);
        return cell;
    };
    // Height and cell both come from CoursewareCommentCell and must agree, or longer comments
    // would not fit their rows.
    list_->height = [](const CommentModel& comment) { return CoursewareCommentCell::heightFor(comment); };
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "評論", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { openNewComment(); })));
}

void CourseCommentsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Page 1 again each time, so a comment just written is listed.
    list_->appear();
}

void CourseCommentsViewController::openNewComment() {
    // The form needs its courseware number before its viewDidLoad runs, because it queries the
    // courseware there.
    Navigator::push<AddCommentViewController>(*this, LearningBoard::kStoryboard, AddCommentViewController::kIdentifier,
                                              [this](AddCommentViewController& form) { form.setCoursewareNo(coursewareNo_); });
}
