#pragma once
#include <memory>
#include <string>

#include "mall/records/OrderInfo.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"

namespace hv {
class BarButtonItem;
class Label;
class TextField;
struct HttpError;
}  // namespace hv
class StarRatingView;

// A comment on a used ware: the order's summary, a grade in half stars, a text and up
// to four photos; "發布" posts it once the text is not blank and the grade above 0,
// and is off while it posts.
class CommentFormViewController : public hv::ViewController, public AttachmentPanelHost {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "CommentTVC";
    static constexpr const char* kCommentPath = "grouponAu/MyOrder_insertWaresCommets.action";

    void setOrder(OrderInfo order) { order_ = std::move(order); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void finishComment();
    const std::string& score() const { return score_; }

    const std::shared_ptr<StarRatingView>& starView() const { return starView_; }
    const std::shared_ptr<hv::TextField>& commentTextField() const { return commentTextField_; }
    const std::shared_ptr<AttachmentPanel>& photoView() const { return photoView_; }
    const std::shared_ptr<hv::BarButtonItem>& publishButton() const { return publish_; }

    // AttachmentPanelHost
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return photoView_; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    void assetPickerControllerDidFinishPickingAssets(hv::AssetsPickerController& picker,
                                                     const std::vector<hv::Asset>& assets) override;

private:
    void starRatingView(double score);
    void commented(const hv::Json& answer);
    void commentFailed(const hv::HttpError& error);

    OrderInfo order_;
    std::string score_ = "0.0";
    std::shared_ptr<hv::Label> nameLabel_, orderID_, amountLabel_, totalPriceLabel_, orderTimeLabel_, scoreLabel_;
    std::shared_ptr<StarRatingView> starView_;
    std::shared_ptr<hv::TextField> commentTextField_;
    std::shared_ptr<AttachmentPanel> photoView_;
    std::shared_ptr<hv::BarButtonItem> publish_;
};
