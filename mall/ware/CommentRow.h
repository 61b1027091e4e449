#pragma once
#include <memory>

#include "mall/records/WareComment.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace hv

// One comment on a ware: the writer's portrait and number, the stars, the time, the
// text, the pictures in a strip and the shop's reply ("商家回復:..."). The host sizes
// the row with `heightFor`.
class CommentRow : public hv::TableViewCell, public hv::CollectionViewDataSource, public hv::CollectionViewDelegate {
public:
    static constexpr const char* kIdentifier = "CommentCell";
    static constexpr double kTextFontSize = 14;

    CommentRow();
    // A reused row of the table, else a new one.
    static std::shared_ptr<CommentRow> commentRowWithTableView(hv::TableView& table);
    // The comment the picture strip shows; set before `loadData`.
    void setComment(WareComment comment) { comment_ = std::move(comment); }
    void loadData(const WareComment& comment);

    // The row's height: the text's height in `contentFontSize` points at the screen's
    // width less 16, plus 114, plus the reply's height in 14 points and 8 when the shop
    // replied (each text no taller than the screen).
    static double heightFor(const WareComment& comment, double contentFontSize = kTextFontSize);
    // A text's height in `fontSize` points at the screen's width less 16, at most the screen's height.
    static double textHeight(const std::string& text, double fontSize);

    std::size_t numberOfItemsInSection(hv::CollectionView&, std::size_t) override;
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& strip, hv::IndexPath path) override;
    std::optional<hv::Size> sizeForItemAtIndexPath(hv::CollectionView&, hv::IndexPath) override;
    std::optional<hv::EdgeInsets> insetForSectionAtIndex(hv::CollectionView&, std::size_t) override;

    const std::shared_ptr<hv::Label>& userNoLabel() const { return userNoLabel_; }
    const std::shared_ptr<hv::Label>& createDateLabel() const { return createDateLabel_; }
    const std::shared_ptr<hv::Label>& contentLabel() const { return contentLabel_; }
    const std::shared_ptr<hv::Label>& replyLabel() const { return replyLabel_; }
    const std::shared_ptr<hv::View>& starView() const { return starView_; }
    const std::shared_ptr<hv::ImageView>& personImgView() const { return personImgView_; }
    const std::shared_ptr<hv::CollectionView>& collectionView() const { return collectionView_; }

private:
    WareComment comment_;
    std::shared_ptr<hv::Label> userNoLabel_, createDateLabel_, contentLabel_, replyLabel_;
    std::shared_ptr<hv::View> starView_;
    std::shared_ptr<hv::ImageView> personImgView_;
    std::shared_ptr<hv::CollectionView> collectionView_;
};
