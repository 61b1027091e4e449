#pragma once
#include <memory>

#include "learning/detail/CommentModel.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
class ImageView;
class TableView;
}  // namespace hv
class StarRatingView;

// One row of a courseware's comments: the commenter's portrait, "number - name", the
// stars given, when it was written and the whole text. Rows do not react to touches.
class CoursewareCommentCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "commentcell";

    CoursewareCommentCell();
    static std::shared_ptr<CoursewareCommentCell> cellWithTableView(hv::TableView& table);
    // The row's height for a comment (the text's bottom plus 8).
    static double heightFor(const CommentModel& comment);
    void setComment(const CommentModel& comment);

    const std::shared_ptr<hv::Label>& name() const { return name_; }
    const std::shared_ptr<hv::Label>& time() const { return time_; }
    const std::shared_ptr<hv::Label>& content() const { return content_; }
    const std::shared_ptr<StarRatingView>& rateView() const { return rateView_; }
    const std::shared_ptr<hv::ImageView>& icon() const { return icon_; }

private:
    std::shared_ptr<hv::ImageView> icon_;
    std::shared_ptr<hv::Label> name_, time_, content_;
    std::shared_ptr<StarRatingView> rateView_;
};
