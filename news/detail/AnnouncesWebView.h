#pragma once
#include <memory>
#include <vector>

#include "news/comments/HtmlDocMsgHeight.h"
#include "news/comments/CommentCell.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/WebView.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv

class AnnouncesWebViewDelegate {
public:
    virtual ~AnnouncesWebViewDelegate() = default;
    // A like was tried while nobody is logged in.
    virtual void noLoginWebView() {}
};

// A web page with the latest comments below it, in the same scrolling area: the
// heading "最新留言" with its marker and rule, then one comment per section. When the
// reader zooms the page the comment block is scaled with it.
class AnnouncesWebView : public hv::WebView,
                         public hv::TableViewDataSource,
                         public hv::TableViewDelegate,
                         public CommentCellDelegate {
public:
    static std::shared_ptr<AnnouncesWebView> create(hv::Rect frame);
    explicit AnnouncesWebView(hv::Rect frame);

    void setHtmlDocMsgArray(std::vector<HtmlDocMsgHeightPtr> array);
    const std::vector<HtmlDocMsgHeightPtr>& htmlDocMsgArray() const { return htmlDocMsgArray_; }
    std::weak_ptr<AnnouncesWebViewDelegate> delegateWebView;

    // The page finished loading: the next layout pass places the comments below it
    // and extends the scroll content by them, once.
    void layoutSubViewWebView();
    void layoutSubviews() override;

    // Zooms of the page's own scroll view (the view is its scroll delegate, as it is
    // the comments table's).
    void scrollViewWillBeginZooming(hv::ScrollView& scroll) override;
    void scrollViewDidEndZooming(hv::ScrollView& scroll, double scale) override;

    double contentSizeHeight() const { return contentSizeHeight_; }
    // The scale of the last finished zoom; 0 before the first.
    double zoomScale() const { return scale_; }
    bool hasZoom() const { return hasZoom_; }
    double blockHeight() const { return blockHeight_; }
    const std::shared_ptr<hv::TableView>& TVAnnou() const { return TVAnnou_; }
    const std::shared_ptr<hv::Label>& leaveMsgNewLabel() const { return leaveMsgNewLabel_; }
    const std::shared_ptr<hv::ImageView>& verImgView() const { return verImgView_; }
    const std::shared_ptr<hv::View>& cutOffRuleView() const { return cutOffRuleView_; }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return htmlDocMsgArray_.size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 40 * factor(); }
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;

    bool zanBtnClick(CommentCountButton& button) override;
    void noLogin() override;

private:
    // What rows and headers are multiplied by: the zoom's scale, 1 when unzoomed.
    double factor() const { return scaled() ? scale_ : 1; }
    bool scaled() const { return scale_ != 0 && scale_ != 1; }
    std::vector<hv::ViewPtr> blockViews() const;

    std::vector<HtmlDocMsgHeightPtr> htmlDocMsgArray_;
    std::shared_ptr<hv::ImageView> verImgView_;
    std::shared_ptr<hv::Label> leaveMsgNewLabel_;
    std::shared_ptr<hv::View> cutOffRuleView_;
    std::shared_ptr<hv::TableView> TVAnnou_;
    double contentSizeHeight_ = 0, blockHeight_ = 60;
    bool isNoHandLayout_ = false;
    bool hasZoom_ = false;
    double scale_ = 0;
    hv::Rect verImgFrame_, labelFrame_, ruleFrame_;  // as the last unzoomed layout placed them
};
