#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "news/columns/AnnounceListView.h"
#include "news/columns/WebMenu.h"
#include "platform/ui/ViewController.h"
#include "ui/carousel/CarouselView.h"

namespace hv {
struct HttpError;
}
class AnnounceView;
class NoNetworkView;
class OfflineCover;

// The root of the announcement tab: obtains the chosen and optional columns (from the
// server when logged in, else from the device's column files confirmed by the server,
// else the server's defaults), builds the tab view from them, stores an edited
// arrangement, and opens the announcement a row or a carousel picture names.
class AnnounceViewController : public hv::ViewController,
                               public AnnounceListViewDelegate,
                               public CarouselViewDelegate {
public:
    static constexpr const char* kStoryboard = "Announcement";
    static constexpr const char* kIdentifier = "AnnounceViewController";
    static constexpr const char* kSearchIdentifier = "AnnounceSearchViewController";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Rebuilds the tab content from freshly obtained column lists.
    void initView();
    // Stores an edited arrangement (the chosen list newest first, and the optional list).
    void saveUserColumns(const std::vector<WebMenu>& userColumns, const std::vector<WebMenu>& optionalColumns);
    void openSearch();

    // AnnounceListViewDelegate / CarouselViewDelegate
    void announcementChosen(const HtmlDoc& doc) override;
    void foucusImageFrameDidSelectItem(CarouselView& frame, const CarouselItem& item) override;

    const std::shared_ptr<AnnounceView>& announceView() const { return announceView_; }
    const std::shared_ptr<NoNetworkView>& noNetWorkView() const;
    // An edit that could not be stored yet (logged in without network), kept for the next try.
    bool hasUnsavedColumns() const { return unsaved_.has_value(); }

private:
    void buildTab(std::vector<WebMenu> userColumns, std::vector<WebMenu> optionalColumns);
    void buildFromAnswer(const hv::Json& answer);
    void columnsFailed(const hv::HttpError& error);
    void performShowDetail(const HtmlDoc& doc);

    std::shared_ptr<AnnounceView> announceView_;
    std::shared_ptr<OfflineCover> cover_;
    std::optional<HtmlDoc> currentHtmlDoc_;
    bool firstLoad_ = false;
    struct Unsaved {
        std::vector<WebMenu> userColumns, optionalColumns;
    };
    std::optional<Unsaved> unsaved_;
};
