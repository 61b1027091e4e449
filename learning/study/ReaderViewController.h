#pragma once
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class Label;
class Image;
class PdfDocument;
class PdfPageRenderer;
class View;
}  // namespace hv
class ReaderDocument;
class ReaderViewControllerDelegate;

// The PDF reader: one page at a time with its text and links, edge strips that turn
// pages, a bookmark per page and a thumbnails list to pick a page from. It measures the
// time spent reading and reports it with the share read when the learner is done.
// Thumbnails are drawn off the main loop and shown as each is ready.
class ReaderViewController : public hv::ViewController, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr double kEdge = 48, kTurnSeconds = 0.3;

    // Null when the document cannot be read.
    static std::shared_ptr<ReaderViewController> initWithReaderDocument(std::shared_ptr<ReaderDocument> document);
    ~ReaderViewController() override;

    void setDelegate(std::weak_ptr<ReaderViewControllerDelegate> d) { delegate_ = std::move(d); }
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void showDocumentPage(int page);
    void incrementPageNumber();
    void decrementPageNumber();
    void toggleBookmark();
    void toggleThumbnails();
    void openLink(std::size_t index);
    void done();

    const ReaderDocument& document() const { return *document_; }
    ReaderDocument& document() { return *document_; }
    int currentPage() const { return currentPage_; }
    double sumPlayTime() const { return sumPlayTime_; }
    const std::shared_ptr<hv::Label>& pageLabel() const { return pageLabel_; }
    const std::shared_ptr<hv::TableView>& thumbnailList() const { return thumbs_; }

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    ReaderViewController() = default;
    void closeSpan();
    void turnTo(int page);

    std::shared_ptr<ReaderDocument> document_;
    std::unique_ptr<hv::PdfDocument> pdf_;
    std::weak_ptr<ReaderViewControllerDelegate> delegate_;
    int currentPage_ = 0;
    bool turning_ = false;
    double sumPlayTime_ = 0;
    std::optional<hv::TimePoint> startDate_;
    hv::ObserverToken backgroundObserver_{}, activeObserver_{};
    std::shared_ptr<hv::Label> textLabel_, pageLabel_;
    std::shared_ptr<hv::Button> doneBtn_, markBtn_, thumbsBtn_, backStrip_, forwardStrip_;
    std::vector<std::shared_ptr<hv::Button>> linkButtons_;
    std::shared_ptr<hv::View> linkArea_;
    std::shared_ptr<hv::TableView> thumbs_;
    std::unique_ptr<hv::PdfPageRenderer> thumbnails_;
    // Pages asked to be drawn, each with its picture once drawn (null while drawing or
    // when it cannot be drawn).
    std::map<int, std::shared_ptr<const hv::Image>> drawn_;
};
