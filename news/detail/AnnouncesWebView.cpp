#include "news/detail/AnnouncesWebView.h"

#include "news/comments/CommentCountButton.h"
#include "news/comments/CommenterHeaderView.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

std::shared_ptr<AnnouncesWebView> AnnouncesWebView::create(hv::Rect frame) {
    auto view = std::make_shared<AnnouncesWebView>(frame);
    view->TVAnnou_->setDataSource(std::weak_ptr<hv::TableViewDataSource>(view));
    view->TVAnnou_->setDelegate(std::weak_ptr<hv::TableViewDelegate>(view));
    view->scrollView()->setScrollDelegate(std::weak_ptr<hv::TableViewDelegate>(view));
    return view;
}

AnnouncesWebView::AnnouncesWebView(hv::Rect frame) : hv::WebView(frame) {
    const double W = hv::Screen::mainSize().width;
    verImgView_ = std::make_shared<hv::ImageView>(hv::Image::named("link_redVer"));
    verImgView_->setFrame(hv::Rect(5, 11, 15, 16));
    leaveMsgNewLabel_ = std::make_shared<hv::Label>();
    leaveMsgNewLabel_->setFrame(hv::Rect(25, 0, 70, 40));
    leaveMsgNewLabel_->setText("最新留言");
    cutOffRuleView_ = std::make_shared<hv::View>(hv::Rect(100, 19, W - 100, 1));
    cutOffRuleView_->setBackgroundColor(hv::Color::rgb(200, 199, 204));
    TVAnnou_ = std::make_shared<hv::TableView>(hv::Rect(0, 100, W, 550), hv::TableView::Style::Plain);
    TVAnnou_->setScrollEnabled(false);
    TVAnnou_->setAllowsSelection(false);  // comments to read: their buttons act
}

std::vector<hv::ViewPtr> AnnouncesWebView::blockViews() const {
    return {verImgView_, leaveMsgNewLabel_, TVAnnou_, cutOffRuleView_};
}

void AnnouncesWebView::setHtmlDocMsgArray(std::vector<HtmlDocMsgHeightPtr> array) {
    if (!array.empty() && !TVAnnou_->superview()) {
        for (const hv::ViewPtr& v : blockViews()) scrollView()->addSubview(v);
    }
    isNoHandLayout_ = false;
    htmlDocMsgArray_ = std::move(array);
    double sum = 0;
    for (const auto& h : htmlDocMsgArray_) sum += h->heightCell();
    blockHeight_ = sum + 40.0 * static_cast<double>(htmlDocMsgArray_.size()) + 60;
    hv::Rect t = TVAnnou_->frame();
    TVAnnou_->setFrame(hv::Rect(t.x(), t.y(), t.width(), blockHeight_));
    TVAnnou_->reloadData();
}

void AnnouncesWebView::layoutSubViewWebView() {
    isNoHandLayout_ = true;
    scrollView()->setScrollEnabled(false);
    setNeedsLayout();
    layoutSubviews();
}

void AnnouncesWebView::layoutSubviews() {
    scrollView()->setScrollEnabled(true);
    // Once zoomed, only zooming moves the block.
    if (!hasZoom_) {
        hv::Size content = scrollView()->contentSize();
        double H = content.height;
        auto place = [H](const hv::ViewPtr& v, double dy) {
            hv::Rect f = v->frame();
            v->setFrame(hv::Rect(f.x(), H + dy, f.width(), f.height()));
        };
        place(verImgView_, 10);
        place(leaveMsgNewLabel_, 0);
        place(cutOffRuleView_, 19);
        place(TVAnnou_, leaveMsgNewLabel_->frame().height());
        verImgFrame_ = verImgView_->frame();
        labelFrame_ = leaveMsgNewLabel_->frame();
        ruleFrame_ = cutOffRuleView_->frame();
        if (isNoHandLayout_) {
            // Extended once per finished page: later passes (size changes) leave it.
            isNoHandLayout_ = false;
            contentSizeHeight_ = H + blockHeight_ + leaveMsgNewLabel_->frame().height();
            scrollView()->setContentSize(hv::Size{content.width, contentSizeHeight_});
        }
    }
    hv::WebView::layoutSubviews();
}

void AnnouncesWebView::scrollViewWillBeginZooming(hv::ScrollView& scroll) {
    if (&scroll != scrollView().get()) return;
    for (const hv::ViewPtr& v : blockViews()) v->setHidden(true);
}

void AnnouncesWebView::scrollViewDidEndZooming(hv::ScrollView& scroll, double s) {
    if (&scroll != scrollView().get()) return;
    for (const hv::ViewPtr& v : blockViews()) v->setHidden(false);
    const double W = hv::Screen::mainSize().width;
    hv::Size content = scroll.contentSize();
    scale_ = s;
    hv::Rect marker(verImgView_->frame().x(), content.height - (blockHeight_ + 20) * s, verImgFrame_.width() * s,
                    verImgFrame_.height() * s);
    verImgView_->setFrame(marker);
    hv::Rect heading(marker.maxX() + 5, marker.y() - 10 * s, labelFrame_.width() * s, labelFrame_.height() * s);
    leaveMsgNewLabel_->setFrame(heading);
    leaveMsgNewLabel_->setFont(hv::Font::systemFontOfSize(17 * s));
    cutOffRuleView_->setFrame(hv::Rect(heading.maxX() + 5, heading.y() + 19 * s, (W - 100) * s, s));
    TVAnnou_->setFrame(hv::Rect(TVAnnou_->frame().x(), heading.maxY(), W * s, blockHeight_ * s));
    TVAnnou_->reloadData();
    scroll.setContentSize(hv::Size{content.width, contentSizeHeight_ * s});
    hasZoom_ = true;
}

hv::TableViewCellPtr AnnouncesWebView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = CommentCell::leaveMessageCellWithTableView(table);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    cell->delegate = std::dynamic_pointer_cast<CommentCellDelegate>(shared_from_this());
    if (path.section < htmlDocMsgArray_.size()) cell->setHeight(htmlDocMsgArray_[path.section]);
    if (scaled()) cell->changeWithScale(scale_);
    return cell;
}

std::optional<double> AnnouncesWebView::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section >= htmlDocMsgArray_.size()) return std::nullopt;
    return htmlDocMsgArray_[path.section]->heightCell() * factor();
}

hv::ViewPtr AnnouncesWebView::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    auto header = std::make_shared<CommenterHeaderView>(hv::Rect(0, 10, hv::Screen::mainSize().width, 40));
    if (section < htmlDocMsgArray_.size()) header->setMessage(htmlDocMsgArray_[section]->mesage());
    if (scaled()) header->changeWithScale(scale_);
    return header;
}

bool AnnouncesWebView::zanBtnClick(CommentCountButton& button) {
    auto* cell = CommentCell::cellOf(button);
    if (!cell) return true;
    auto path = TVAnnou_->indexPathForCell(cell);
    if (path && path->section < htmlDocMsgArray_.size()) cell->priseUPWithHtmlDocMsgHeight(htmlDocMsgArray_[path->section]);
    return true;
}

void AnnouncesWebView::noLogin() {
    if (auto d = delegateWebView.lock()) d->noLoginWebView();
}
