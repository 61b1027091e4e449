/*
 * Shows a PDF page by page and adds up the time it is read. Page changes from the strips, links
 * and thumbnails all end in showDocumentPage, which keeps currentPage_ and the document's
 * pageNumber equal. Reading time is gathered in spans: appearing or becoming active sets
 * startDate_, while closeSpan adds the span to the total when the app resigns active or the
 * learner is done. The document is saved at those same two moments, so changes in between live
 * only in memory. A null pdf_ stands for a file that did not open and counts as 0 pages
 * throughout.
 */
#include "learning/study/ReaderViewController.h"

#include <chrono>
#include <filesystem>

#include "learning/study/ReaderDocument.h"
#include "learning/study/ReaderViewControllerDelegate.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/draw/PdfDocument.h"
#include "platform/draw/PdfPageRenderer.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace {

double secondsReadSince(hv::TimePoint start) {
    return std::chrono::duration<double>(hv::Clock::current()->now() - start).count();
}

std::shared_ptr<hv::Button> readerButton(hv::View& into, const std::string& title, hv::Rect frame) {
    auto button = std::make_shared<hv::Button>();
    button->setFrame(frame);
    button->setTitle(title);
    into.addSubview(button);
    return button;
}

// Only web addresses leave the app; an address written without its scheme is a web one.
std::string webAddress(const std::string& uri) {
    // Searching backwards from position 0 tests the beginning only. Other schemes, such as mailto,
    // give an empty string, which openLink takes as a refusal.
    if (uri.rfind("http://", 0) == 0 || uri.rfind("https://", 0) == 0) return uri;
    if (uri.rfind("www", 0) == 0 && uri.find(':') == std::string::npos) return "http://" + uri;
    return {};
}

}  // namespace

// Only a null document gives null. A file that does not open still gives a reader, with pdf_ null,
// so that the view can show its message.
std::shared_ptr<ReaderViewController> ReaderViewController::initWithReaderDocument(
    std::shared_ptr<ReaderDocument> document) {
    if (!document) return nullptr;
    // The constructor is private, so make_shared could not call it.
    std::shared_ptr<ReaderViewController> reader(new ReaderViewController());
    reader->pdf_ = hv::PdfDocument::open(document->filePath(), document->password);
    reader->thumbnails_ = std::make_unique<hv::PdfPageRenderer>(document->filePath(), document->password);
    // The document is moved last because the lines above still read its path and password.
    reader->document_ = std::move(document);
    return reader;
}

ReaderViewController::~ReaderViewController() {
    // The tokens are still empty if the view was never loaded, and there is then nothing to
    // remove.
    for (auto token : {backgroundObserver_, activeObserver_})
        if (token) hv::NotificationCenter::defaultCenter().removeObserver(token);
}

void ReaderViewController::viewDidLoad() {
    auto& v = *view();
    const double w = v.bounds().size.width, h = v.bounds().size.height;
    setTitle(std::filesystem::path(document_->fileName).filename().string());
    doneBtn_ = readerButton(v, "完成", hv::Rect(5, 20, 60, 44));
    doneBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { done(); }));
    thumbsBtn_ = readerButton(v, "縮略圖", hv::Rect(w - 130, 20, 60, 44));
    thumbsBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this](hv::Control&) { toggleThumbnails(); }));
    markBtn_ = readerButton(v, "書籤", hv::Rect(w - 65, 20, 60, 44));
    markBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { toggleBookmark(); }));
    textLabel_ = std::make_shared<hv::Label>(hv::Rect(kEdge, 70, w - 2 * kEdge, h - 220));
    textLabel_->setNumberOfLines(0);
    v.addSubview(textLabel_);
    linkArea_ = std::make_shared<hv::View>(hv::Rect(kEdge, h - 150, w - 2 * kEdge, 100));
    v.addSubview(linkArea_);
    backStrip_ = readerButton(v, "‹", hv::Rect(0, 70, kEdge, h - 120));
    backStrip_->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this](hv::Control&) { decrementPageNumber(); }));
    forwardStrip_ = readerButton(v, "›", hv::Rect(w - kEdge, 70, kEdge, h - 120));
    forwardStrip_->addTarget(hv::ControlEvent::TouchUpInside,
                             hv::guarded(this, [this](hv::Control&) { incrementPageNumber(); }));
    pageLabel_ = std::make_shared<hv::Label>(hv::Rect(0, h - 48, w, 48));
    pageLabel_->setTextAlignment(hv::TextAlignment::Center);
    v.addSubview(pageLabel_);
    // The list is prepared here but not added to the view; toggleThumbnails puts it on screen.
    thumbs_ = std::make_shared<hv::TableView>(hv::Rect(0, 64, w, h - 64));
    // The table holds the reader weakly, since the reader owns the table and a strong reference
    // back would keep both alive. The reader must already be owned by a shared pointer here.
    thumbs_->setDataSource(std::weak_ptr<hv::TableViewDataSource>(hv::sharedFrom(this)));
    thumbs_->setDelegate(std::weak_ptr<hv::TableViewDelegate>(hv::sharedFrom(this)));
    thumbs_->setRowHeight(90);
    // Time away from the app is no reading time.
    auto& centre = hv::NotificationCenter::defaultCenter();
    backgroundObserver_ = centre.addObserver(hv::kApplicationWillResignActiveNotification,
                                             hv::guarded(this, [this](const hv::Notification&) {
                                                 // The app may be ended in the background without
                                                 // done ever running, so the span is closed and the
                                                 // state saved at this point.
                                                 closeSpan();
                                                 document_->saveReaderDocument();
                                             }),
                                             weak_from_this());
    activeObserver_ = centre.addObserver(hv::kApplicationDidBecomeActiveNotification,
                                         hv::guarded(this, [this](const hv::Notification&) {
                                             startDate_ = hv::Clock::current()->now();
                                         }),
                                         weak_from_this());
    const int first = document_->pageNumber;
    // Page 0 does not exist, so the first page shown cannot be mistaken for the current one and
    // skipped.
    currentPage_ = 0;
    // A stored page outside the document falls back to the first: page 12 of 10 opens page 1.
    showDocumentPage(first >= 1 && first <= document_->pageCount ? first : 1);
    // This comes after the page call, which leaves the label alone when there is no PDF.
    if (!pdf_) textLabel_->setText("無法打開此文件");
}

void ReaderViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    startDate_ = hv::Clock::current()->now();
    // The page may have been changed through document() since the view was loaded.
    if (currentPage_ != document_->pageNumber) showDocumentPage(document_->pageNumber);
    // The new time reaches the archive with the next save.
    document_->lastOpen = hv::Date::now().timeIntervalSince1970();
}

// Requests for the current page, for one outside 1 to count, or made before the view is loaded are
// ignored, so callers need not check. Without a PDF the count is 0 and no page passes, which is
// why pdf_ can be used freely below.
void ReaderViewController::showDocumentPage(int page) {
    const int count = pdf_ ? pdf_->pageCount() : 0;
    if (!isViewLoaded() || page == currentPage_ || page < 1 || page > count) return;
    currentPage_ = page;
    document_->pageNumber = page;
    textLabel_->setText(pdf_->pageText(page));
    pageLabel_->setText(std::to_string(page) + "/" + std::to_string(count));
    // Clearing the vector drops only the reader's own references; the old buttons must leave their
    // superview or they would stay on screen.
    for (auto& button : linkButtons_) button->removeFromSuperview();
    linkButtons_.clear();
    const auto links = pdf_->links(page);
    for (std::size_t i = 0; i < links.size(); ++i) {
        const auto& link = links[i];
        // A nonzero page marks a link within the document; otherwise the title is the address.
        std::string title = link.page ? "第" + std::to_string(link.page) + "頁" : link.uri;
        auto button = readerButton(*linkArea_, "🔗 " + title, hv::Rect(0, 25.0 * double(i), linkArea_->bounds().size.width, 24));
        // The handler keeps the link's index, not the link. That holds because the buttons are
        // rebuilt with each page change, so an index refers to the page on show.
        button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this, i](hv::Control&) { openLink(i); }));
        linkButtons_.push_back(button);
    }
    markBtn_->setTitle(std::string(document_->bookmarks.count(page) ? "取消書籤" : "書籤"));
}

// Reads the links of the current page again and checks the index against them. A link within the
// document goes straight to showDocumentPage and is not held back by a running turn.
void ReaderViewController::openLink(std::size_t index) {
    const auto links = pdf_ ? pdf_->links(currentPage_) : std::vector<hv::PdfDocument::Link>{};
    if (index >= links.size()) return;
    if (links[index].page) {
        showDocumentPage(links[index].page);
        return;
    }
    const std::string address = webAddress(links[index].uri);
    if (address.empty()) {
        hv::Log::line("不打開的鏈接：" + links[index].uri);
        return;
    }
    hv::Application::shared().openURL(address);
}

void ReaderViewController::turnTo(int page) {
    // A turn runs its animation: taps meanwhile are ignored.
    if (turning_) return;
    turning_ = true;
    showDocumentPage(page);
    // Only this timer clears the flag; without it the strips would stop working after one turn.
    hv::RunLoop::main().schedule(hv::Seconds(kTurnSeconds), hv::guarded(this, [this] { turning_ = false; }));
}

void ReaderViewController::incrementPageNumber() {
    const int count = pdf_ ? pdf_->pageCount() : 0;
    // At the last page nothing happens, and the turn lock is not taken either.
    if (count > 1 && currentPage_ != count) turnTo(currentPage_ + 1);
}

void ReaderViewController::decrementPageNumber() {
    const int count = pdf_ ? pdf_->pageCount() : 0;
    if (count > 1 && currentPage_ != 1) turnTo(currentPage_ - 1);
}

void ReaderViewController::toggleBookmark() {
    // erase returns how many entries it removed, so 0 means the page had no bookmark and gets one
    // now.
    if (!document_->bookmarks.erase(currentPage_)) document_->bookmarks.insert(currentPage_);
    markBtn_->setTitle(std::string(document_->bookmarks.count(currentPage_) ? "取消書籤" : "書籤"));
}

void ReaderViewController::toggleThumbnails() {
    // Whether the list has a superview is the only record of its being open.
    if (thumbs_->superview()) {
        thumbs_->removeFromSuperview();
        // Thumbnails no longer shown are not drawn on.
        thumbnails_->cancel();
        // Entries still null are dropped so that their pages are requested again when the list
        // next opens; finished pictures are kept.
        std::erase_if(drawn_, [](const auto& page) { return !page.second; });
        // Back from the thumbnails the reading goes on: the span is not restarted.
        return;
    }
    view()->addSubview(thumbs_);
    // Reloading on each opening brings the bookmark stars up to date.
    thumbs_->reloadData();
}

std::size_t ReaderViewController::numberOfRowsInSection(hv::TableView&, std::size_t) {
    return pdf_ ? std::size_t(pdf_->pageCount()) : 0;
}

hv::TableViewCellPtr ReaderViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("thumbCell");
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "thumbCell");
    const int page = int(path.row) + 1;
    cell->textLabel()->setText("第" + std::to_string(page) + "頁" + (document_->bookmarks.count(page) ? " ★" : ""));
    auto drawn = drawn_.find(page);
    // A reused cell still carries another page's picture, so it is cleared when this page has none
    // yet.
    cell->imageView()->setImage(drawn == drawn_.end() ? nullptr : drawn->second);
    if (drawn == drawn_.end()) {
        // The null entry marks the page as requested, so showing the row again while it is being
        // drawn does not start a second drawing.
        drawn_[page] = nullptr;
        // The picture is stored even if the list has been closed meanwhile. Reloading the row runs
        // this method again, which now finds the entry and does not render anew.
        thumbnails_->render(page, 60, hv::guarded(this, [this, page](hv::ImagePtr image) {
                                drawn_[page] = std::move(image);
                                if (thumbs_->superview()) thumbs_->reloadRowsAtIndexPaths({hv::IndexPath{0, std::size_t(page - 1)}});
                            }));
    }
    return cell;
}

void ReaderViewController::didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // The list closes first; picking the page already on show does nothing more than that.
    toggleThumbnails();
    showDocumentPage(int(path.row) + 1);
}

void ReaderViewController::closeSpan() {
    // A document that never opened was not read, however long its message was shown.
    if (startDate_ && pdf_) sumPlayTime_ += secondsReadSince(*startDate_) * 1000;
    // Emptying the start keeps a span from counting twice, for instance when done follows a resign
    // without a new start. A span of 90 seconds adds 90000 once.
    startDate_.reset();
}

// Saves in any case, but closes the span and reports only if the delegate still exists. The span
// must be closed before the total is passed on.
void ReaderViewController::done() {
    document_->saveReaderDocument();
    auto delegate = delegate_.lock();
    if (!delegate) return;
    closeSpan();
    const int count = pdf_ ? pdf_->pageCount() : 0;
    // The division is between integers and drops the fraction: page 3 of 8 gives 37, and the last
    // page gives 100. The test on count avoids dividing by zero.
    const float share = count > 0 ? float((document_->pageNumber * 100) / count) : 0.0f;
    delegate->dismissReaderViewController(*this, share, count, sumPlayTime_);
}
