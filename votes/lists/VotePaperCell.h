#pragma once
#include <memory>
#include <string>

#include "platform/ui/Image.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv
struct PaperHeader;

// One vote paper or questionnaire in a list: kind and title, period, state picture, participants,
// purpose and cover thumbnail. A paper without a cover (or whose cover cannot be
// had) moves its purpose to the left edge; a reused cell starts from the full
// layout again, so it never keeps another paper's cover or text frame.
class VotePaperCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "VotesTVCell";
    // The top of the purpose text, below the title, period and participants.
    static constexpr double kDescTop = 87;
    static constexpr double kCoverWidth = 120, kCoverHeight = 86;

    explicit VotePaperCell(const char* reuseIdentifier = kIdentifier);
    const char* kind() const override { return "VotePaperCell"; }
    // A reusable cell of the table, else a new one.
    static std::shared_ptr<VotePaperCell> votesTVCellWithTableView(hv::TableView& table);
    // A questionnaire's title starts with its kind as a questionnaire.
    void tableViewWithPaperHeader(const PaperHeader& paper, bool questionnaire = false);
    // The cover the last fill loaded; null when none arrived.
    const hv::ImagePtr& image() const { return image_; }

    std::shared_ptr<hv::Label> titleLabel, timeLabel, readedLabel, descLabel;
    std::shared_ptr<hv::ImageView> imgView, stateImgView;

private:
    void coverArrived(const std::string& paperNo, hv::ImagePtr image);
    void placeDescription(bool withCover);

    hv::ImagePtr image_;
    std::string shownPaper_;  // the paper the cell shows now
    double descTextHeight_ = 21;
};
