#pragma once
#include <memory>
#include <string>

#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct HtmlDoc;

// The row of every announcement list: the small picture on the left (when the
// announcement has one), title, summary and publishing time. Hosts that fill the
// row themselves use the outlets.
class AnnounceViewCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "AnnounceViewCell";
    static constexpr double kCellHeight = 77;
    static constexpr double kLeadingWithPicture = 117;
    static constexpr double kLeadingWithoutPicture = 10;

    AnnounceViewCell();
    // A reusable row of the table, or a new one.
    static std::shared_ptr<AnnounceViewCell> AnnounceViewCellWithTableView(hv::TableView& table);

    // Fills the row from an announcement; the record is not kept.
    void setHtmlDoc(const HtmlDoc& doc);
    double cellHeight() const { return kCellHeight; }
    void layoutSubviews() override;

    std::shared_ptr<hv::ImageView> headerImageView;
    std::shared_ptr<hv::Label> announceTitleLabel;
    std::shared_ptr<hv::Label> announceDetailLabel;
    std::shared_ptr<hv::Label> pubTimeLabel;
    hv::LayoutConstraint titleLableLeadingConstraint{kLeadingWithoutPicture};
    hv::LayoutConstraint detaillabelLeadingConstraint{kLeadingWithoutPicture};

private:
    // The cache file the row waits for: a download finishing after the row shows
    // another announcement is not applied.
    std::string awaitedFile_;
};
