#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
class StarRatingView;
struct CoursewareModel;

// The courseware row of every learning list: cover, title, description, rating stars
// and a line with the number of views or the creation time.
class CoursewareCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "coursewarecell";
    static constexpr double kHeight = 80;
    static constexpr const char* kPlaceholder = "smallPlaceHolder";

    // What the last line shows.
    enum class Line { Clicks, CreationTime };

    CoursewareCell();
    // A reused row of the table, else a new one.
    static std::shared_ptr<CoursewareCell> coursewareCellWithTableView(hv::TableView& table);

    void setCourseWareModel(const CoursewareModel& courseware, Line line = Line::Clicks);

    // A creation time as a row shows it: "T" becomes a space, and a time of
    // `currentYear` drops its year ("2016-05-03T08:00:00" in 2016: "05-03 08:00:00").
    static std::string creationTimeText(const std::string& createDate, int currentYear);

    const std::shared_ptr<hv::ImageView>& icon() const { return icon_; }
    const std::shared_ptr<hv::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<hv::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<StarRatingView>& starView() const { return starView_; }
    const std::shared_ptr<hv::Label>& clickLabel() const { return clickLabel_; }

    void layoutSubviews() override;

private:
    void showCover(const std::string& relativePath);

    std::shared_ptr<hv::ImageView> icon_;
    std::shared_ptr<hv::Label> titleLabel_, detailLabel_, clickLabel_;
    std::shared_ptr<StarRatingView> starView_;
    std::string awaitedFile_;  // the cover a download is fetching for this row
};
