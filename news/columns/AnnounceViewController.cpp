/*
 * Runs the announcement tab: it finds out which columns to show, builds an AnnounceView from them,
 * stores the edits that view hands back, and opens search and details. initView picks the source
 * of the columns, and its answers meet in buildTab, which replaces the view on display. An edit
 * the server could not take is held in unsaved_ and tried again when the tab next appears signed
 * in and online. The cover has to exist before initView runs, since loading begins by asking it
 * about the network.
 */
#include "news/columns/AnnounceViewController.h"

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/ServerRequest.h"
#include "news/columns/AnnounceColumnFiles.h"
#include "news/columns/AnnounceView.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "ui/placeholders/NoNetworkView.h"
#include "ui/placeholders/OfflineCover.h"

namespace {

constexpr const char* kUserColumnsPath = "au/queryUserAnnounceColumn.action";
constexpr const char* kValidPath = "nau/announcement_validLocalMenus.action";
constexpr const char* kWidePath = "nau/announcement_queryUserWideColumn.action";
constexpr const char* kUpdatePath = "au/updateUserMenus.action";
constexpr const char* kByIdPath = "nau/announcement_queryAnnounceById.action";
constexpr const char* kPlaceholderId = "-99999";
constexpr const char* kLoadingText = "努力加載中,請稍候...";

std::string columnNames(const std::vector<WebMenu>& menus) {
    std::string out;
    // The comma is put before later entries only, giving "1:A,2:B"; an empty list gives an empty
    // string.
    for (const auto& m : menus) out += (out.empty() ? "" : ",") + m.menuNo + ":" + m.menuName;
    return out;
}

}  // namespace

void AnnounceViewController::viewDidLoad() {
    if (auto* nav = navigationController()) nav->navigationBar().setTranslucent(false);
    setTitle("公告");
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "搜索", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { openSearch(); })));
    cover_ = std::make_shared<OfflineCover>(hv::guarded(this, [this] { initView(); }));
    // Keeps the viewWillAppear that follows from loading a second time while the first answer is
    // pending and announceView_ is still null.
    firstLoad_ = true;
    initView();
}

const std::shared_ptr<NoNetworkView>& AnnounceViewController::noNetWorkView() const { return cover_->view(); }

void AnnounceViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    auto& app = AppDelegate::shared();
    // An edit that could not be stored while offline is sent once the network is back.
    if (unsaved_ && app.isLogined() && app.netWorkStatus > 0) {
        // Moved into a local because saveUserColumns takes references and resets unsaved_ before
        // it reads them; passing the stored lists directly would leave it reading destroyed ones.
        // A failed attempt fills unsaved_ again.
        auto edit = std::move(*unsaved_);
        unsaved_.reset();
        saveUserColumns(edit.userColumns, edit.optionalColumns);
    }
    // A missing view means that earlier loading failed or has not been answered, so appearing
    // again is another chance to load.
    if (!firstLoad_ && (!announceView_ || app.isNeedReLoadAnnounceMenu())) {
        initView();
        app.needReLoadAnnounceMenu = false;
    }
    firstLoad_ = false;
}

// Chooses among three sources: the server's columns for a signed-in user, the local files checked
// by the server for an anonymous one, and the server's defaults when there are no readable files.
void AnnounceViewController::initView() {
    auto& app = AppDelegate::shared();
    // When this is false nothing is requested; the cover's button calls initView again.
    if (!cover_->networkUp(*view())) return;
    if (app.isLogined()) {
        ServerRequest::post(kUserColumnsPath)
            .busy(kLoadingText)
            .send(this, &AnnounceViewController::buildFromAnswer)
            .orElse(&AnnounceViewController::columnsFailed);
        return;
    }
    if (AnnounceColumnFiles::exist()) {
        if (auto stored = AnnounceColumnFiles::read()) {
            hv::Log::line("stored columns: " + columnNames(stored->userColumns));
            ServerRequest::post(kValidPath)
                .params({{"webMenus", WebMenu::toServer(stored->userColumns)}})
                .busy(kLoadingText)
                .send(this, [this](const hv::Json& answer) {
                    // This answer is one mixed list, unlike the two lists buildFromAnswer reads.
                    // Splitting it by isUserMenu keeps the order within both halves.
                    std::vector<WebMenu> chosen, optional;
                    for (auto& menu : WebMenu::listFrom(hv::jsonFind(answer, "webMenus")))
                        (menu.isUserMenu() ? chosen : optional).push_back(std::move(menu));
                    // The newest column is put in here rather than read from the answer, and must
                    // be first: the editor keeps that place fixed and the tab opens on index 0.
                    chosen.insert(chosen.begin(), WebMenu::newest());
                    buildTab(std::move(chosen), std::move(optional));
                })
                .orElse(&AnnounceViewController::columnsFailed);
            return;
        }
        // Files that do not read are treated as missing: the server's defaults.
        hv::Log::line("column files unreadable");
    }
    ServerRequest::get(kWidePath)
        .busy(kLoadingText)
        .send(this, &AnnounceViewController::buildFromAnswer)
        .orElse(&AnnounceViewController::columnsFailed);
}

// Without its columns the tab has nothing to show: the failure is told as any other,
// and the placeholder's button asks again. Columns already shown stay.
void AnnounceViewController::columnsFailed(const hv::HttpError& error) {
    ErrorMessage::showError(error, false, this);
    if (!announceView_) cover_->showFailure(*view(), ErrorMessage::textFor(error));
}

void AnnounceViewController::buildFromAnswer(const hv::Json& answer) {
    auto chosen = WebMenu::listFrom(hv::jsonFind(answer, "userColumn"));
    chosen.insert(chosen.begin(), WebMenu::newest());
    buildTab(std::move(chosen), WebMenu::listFrom(hv::jsonFind(answer, "optionalColumn")));
}

void AnnounceViewController::buildTab(std::vector<WebMenu> userColumns, std::vector<WebMenu> optionalColumns) {
    // The old view is taken off the screen before its pointer is replaced, or it would stay
    // beneath the new one.
    if (announceView_) announceView_->removeFromSuperview();
    auto screen = hv::Screen::bounds().size;
    // The 64 taken off the height matches the editor's frame, whose open lower edge is also at
    // screen height less 64. The view holds this controller weakly, so the two do not keep each
    // other alive.
    announceView_ = AnnounceView::initWithFrame(hv::Rect(0, 0, screen.width, screen.height - 64),
                                                std::move(userColumns), std::move(optionalColumns),
                                                std::static_pointer_cast<AnnounceViewController>(shared_from_this()));
    view()->addSubview(announceView_);
    // A no-network panel shown meanwhile stays on top.
    if (cover_->isShown()) view()->bringSubviewToFront(cover_->view().get());
}

// Signed-in edits go to the server and anonymous ones to the files initView reads. Offline or
// failed server saves are kept whole in unsaved_.
void AnnounceViewController::saveUserColumns(const std::vector<WebMenu>& userColumns,
                                             const std::vector<WebMenu>& optionalColumns) {
    auto& app = AppDelegate::shared();
    if (app.isLogined()) {
        if (app.netWorkStatus <= 0) {
            // The employee's columns live on the server: the anonymous files are not
            // theirs to take this edit. Keep it for the next save.
            unsaved_ = Unsaved{userColumns, optionalColumns};
            MixUtil::showError("欄目保存失敗");
            return;
        }
        // This edit replaces one kept earlier: if A failed and B is now sent, A must not go out
        // later and overwrite B.
        unsaved_.reset();
        ServerRequest::post(kUpdatePath)
            .params({{"webMenus", WebMenu::toServer(userColumns)}})
            .send(this, [](const hv::Json&) {})
            .orElse([this, userColumns, optionalColumns](const hv::HttpError&) {
                // The lists were captured by copy, since the caller's may be gone when the failure
                // arrives. The optional ones are not sent, but a retry needs both.
                unsaved_ = Unsaved{userColumns, optionalColumns};
                MixUtil::showError("欄目保存失敗");
            });
        return;
    }
    if (!AnnounceColumnFiles::write(userColumns, optionalColumns)) hv::Log::line("保存失敗！");
}

void AnnounceViewController::openSearch() {
    Navigator::push(*this, kStoryboard, kSearchIdentifier);
}

void AnnounceViewController::announcementChosen(const HtmlDoc& doc) { performShowDetail(doc); }

void AnnounceViewController::foucusImageFrameDidSelectItem(CarouselView&, const CarouselItem& item) {
    // The placeholder's id stands for no announcement, so a tap on it does nothing.
    if (item.uniqueId == kPlaceholderId) return;
    ServerRequest::get(kByIdPath).query("id", item.uniqueId).send(this, [this](const hv::Json& answer) {
        // The carousel item supplies just an id, so the full record is fetched first; an answer
        // without an object under this key opens nothing.
        const hv::Json* record = hv::jsonFind(answer, "announcement");
        if (!record || !record->is_object()) return;
        performShowDetail(hv::recordFromJson<HtmlDoc>(*record));
    });
}

void AnnounceViewController::performShowDetail(const HtmlDoc& doc) {
    currentHtmlDoc_ = doc;
    // The record travels to the detail screen as JSON inside the parameters, so that screen gets
    // its own copy.
    Navigator::push(*this, kStoryboard, "DetailViewController",
                    hv::Json{{"htmDoc", hv::recordToJson(doc)}, {"isFirst", true}});
}
