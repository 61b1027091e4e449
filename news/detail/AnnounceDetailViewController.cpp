/*
 * Shows one HTML document in a web view and handles what the reader does with it. viewDidLoad
 * builds the views and then requests the page; DocumentPage turns the reply into HTML and a list
 * of pictures. Links followed in the page reach shouldStartLoadWithRequest, which sends them to
 * the photo browser, to the attachment download or on to the web view. Comments and their count
 * are asked for again at each appearance. The document has to be set before the view loads, since
 * the page request and the comment input take it from there.
 */
#include "news/detail/AnnounceDetailViewController.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "core/AppDelegate.h"
#include "core/ServerPages.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "news/comments/CommentsViewController.h"
#include "news/comments/CommentInputHost.h"
#include "news/comments/CommentCountButton.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/foundation/Folders.h"
#include "platform/net/HttpError.h"
#include "platform/net/HttpRequest.h"
#include "platform/services/ShareKit.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/forms/KeyboardDismissTap.h"
#include "platform/ui/TextMetrics.h"
#include "platform/ui/Window.h"
#include "ui/documents/DocumentAttachment.h"
#include "ui/documents/DocumentPage.h"

namespace {

const hv::Color kOrange = hv::Color::rgb(255, 128, 0);

}  // namespace

// A document without an id gives a JSON null, so the requests still carry their key.
hv::Json AnnounceDetailViewController::docKeyword() const {
    return htmDoc_ && htmDoc_->htmlDocId ? hv::Json(*htmDoc_->htmlDocId) : hv::Json(nullptr);
}

// Serves both as the base of a relative page address and as the download base given to
// DocumentPage.
std::string AnnounceDetailViewController::downloadBase() const {
    const auto& app = AppDelegate::shared();
    return MixUtil::appendPathComponent(app.baseUrlStr, app.baseDownLoadPathStr);
}

void AnnounceDetailViewController::viewDidLoad() {
    // Named by what it is unless the opener named it.
    if (title().empty()) setTitle(kTitle);
    const hv::Size screen = hv::Screen::mainSize();
    const double W = screen.width, H = screen.height;
    auto self = hv::sharedFrom(this);

    bodyWebView_ = AnnouncesWebView::create(hv::Rect(0, 0, W, H - 64 - 50));
    // The web view and the comment input receive weak pointers: this screen holds both by shared
    // pointers, and strong ones back to it would form a cycle that is never freed.
    bodyWebView_->setDelegate(std::weak_ptr<hv::WebViewDelegate>(self));
    bodyWebView_->delegateWebView = std::weak_ptr<AnnouncesWebViewDelegate>(self);
    bodyWebView_->scrollView()->setBounces(true);
    bodyWebView_->setScalesPageToFit(false);
    view()->addSubview(bodyWebView_);
    downLoadProgressView_ = std::make_shared<hv::ProgressView>();
    downLoadProgressView_->setFrame(hv::Rect(0, 0, W, 2));
    downLoadProgressView_->setHidden(true);
    view()->addSubview(downLoadProgressView_);

    std::error_code ec;
    const std::string& cache = AppDelegate::shared().cacheDirectory;
    // The overload with an error code does not throw, and an existing folder is no error. After a
    // failure the screen still opens; the page itself does not have to be stored here.
    std::filesystem::create_directories(cache, ec);
    if (ec) HV_LOG("error:" + ec.message() + " 緩存目錄創建不成功！");

    shareItem_ =
        hv::BarButtonItem::withImage("link_share", hv::BarButtonItem::Style::Plain,
                                     hv::guarded(this, [this](hv::BarButtonItem&) { showShareActionSheet(); }));
    favorbtnItem_ = hv::BarButtonItem::withImage("shoucang", hv::BarButtonItem::Style::Plain,
                                                 hv::guarded(this, [this](hv::BarButtonItem&) { favorate(); }));
    shareItem_->setAccessibilityLabel("分享");
    favorbtnItem_->setAccessibilityLabel("收藏");
    navigationItem().setRightBarButtonItems({shareItem_, favorbtnItem_});

    std::optional<long long> docId = htmDoc_ ? htmDoc_->htmlDocId : std::nullopt;
    // The input receives the id once, here, so a document set later would not reach it. The
    // starting width of W - 84 lasts until the first count arrives and queryMessageCount fits the
    // line to the number.
    input_ = CommentInputHost::create(view(), W - 84, std::weak_ptr<CommentSendViewDelegate>(self), docId);
    leaveMsgBtn_ = std::make_shared<CommentCountButton>();
    leaveMsgBtn_->setFrame(hv::Rect(W - 68, 4, 60, 30));
    leaveMsgBtn_->setImage(hv::Image::named("link_leaveMsg"));
    leaveMsgBtn_->setTitle("暫無信息");
    leaveMsgBtn_->setTitleColor(hv::Color::red());
    leaveMsgBtn_->titleLabel()->setFont(hv::Font::systemFontOfSize(9));
    leaveMsgBtn_->titleLabel()->setTextAlignment(hv::TextAlignment::Right);
    leaveMsgBtn_->setAccessibilityIdentifier("留言數");
    leaveMsgBtn_->setAccessibilityLabel("留言數");
    leaveMsgBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                            hv::guarded(this, [this](hv::Control&) { leaveMsgBtnClick(); }));
    input_->leaveMsgView()->addSubview(leaveMsgBtn_);

    // A round button over the page, shown once the reader followed a link: it goes
    // back in the page's history and can be dragged out of the way.
    backBtn_ = std::make_shared<hv::Button>(hv::Button::Type::Custom);
    backBtn_->setFrame(hv::Rect(W - 52, H - 64 - CommentInputHost::kBarOffset - 52, 44, 44));
    backBtn_->setImage(hv::Image::named("link_back"));
    backBtn_->setAccessibilityIdentifier("上一頁");
    backBtn_->setAccessibilityLabel("上一頁");
    backBtn_->setHidden(true);
    backBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { back(); }));
    backBtn_->addGestureRecognizer(std::make_shared<hv::PanGestureRecognizer>(
        hv::guarded(this, [this](hv::GestureRecognizer& pan) { handlePan(pan); })));
    view()->addSubview(backBtn_);
    // A tap on the page ends the typing of a comment; at rest the page offers no such tap.
    dismissTap_ = std::make_unique<KeyboardDismissTap>(view(), hv::guarded(this, [this] { viewTap(); }));
    // This comes last because the answers write to the web view and to the tint of the favourite
    // button, which have to exist by then.
    loadData();
}

void AnnounceDetailViewController::viewWillAppear(bool) {
    // Both queries run at each appearance, so the figures are renewed when the reader returns from
    // the list of comments.
    queryMsgFirst3();
    queryMessageCount();
    hv::Window* window = view()->window();
    // The view may not be in a window yet at this moment; the application's own window then takes
    // its place. The cast is needed because shared_from_this returns a pointer to the type that
    // declares it.
    input_->appear(window ? std::static_pointer_cast<hv::Window>(window->shared_from_this())
                          : AppDelegate::shared().window);
}

void AnnounceDetailViewController::viewDidDisappear(bool) { input_->disappear(); }

// ---- the page ----

void AnnounceDetailViewController::loadData() {
    if (!htmDoc_) return;
    // A record without its page would ask for the download folder itself.
    if (htmDoc_->htmlContentUrl.empty()) {
        HV_LOG("AnnounceDetail: document " + docKeyword().dump() + " has no page");
        return;
    }
    // A full address as it stands, else a path in the download folder.
    std::string url = htmDoc_->htmlContentUrl.rfind("http", 0) == 0
                          ? htmDoc_->htmlContentUrl
                          : MixUtil::appendPathComponent(downloadBase(), htmDoc_->htmlContentUrl);
    // The page is requested without a token, so it can be read without a login; the answer goes to
    // pageArrived.
    auto page = ServerRequest::get("").url(url).withToken(false).needsNetwork().busy("努力加載中，請稍候。。。")
                    .send(this, &AnnounceDetailViewController::pageArrived);
    // The favourite state is asked for only if the page request went out and somebody is logged
    // in. Otherwise saveFlag_ keeps its initial false.
    if (!page.sent() || !AppDelegate::shared().isLogined()) return;
    ServerRequest::post("au/personalsetupservice_queryFavoriteExsit.action")
        .params(hv::Json{{"sourceId", docKeyword()}, {"type", "A"}})
        .send(this, [this](const hv::Json& reply) { setFavourite(hv::jsonBool(reply, "saveSate")); });
}

void AnnounceDetailViewController::pageArrived(const hv::Json& reply) {
    responseObject_ = reply;
    showViewBody(reply);
}

void AnnounceDetailViewController::showViewBody(const hv::Json& reply) {
    const auto& app = AppDelegate::shared();
    DocumentPage::Input in;
    in.reply = reply;
    // Without a document the title, source and date keep their defaults, and the page is built
    // from the reply alone.
    if (htmDoc_) {
        in.title = htmDoc_->htmlTitle;
        in.source = htmDoc_->source;
        in.hasSource = !htmDoc_->source.empty();
        in.createDate = htmDoc_->createDate;
    }
    in.downloadBase = downloadBase();
    in.linkFolder = "pubnotice/html";
    in.screenWidth = hv::Screen::mainSize().width;
    // Both conditions must hold: with the no-image setting on, a network status of 1 gives
    // placeholders, while a status of 2 still loads the pictures.
    in.placeholdersOnly = app.isNoImage() && app.netWorkStatus <= 1;
    in.placeholderFile = "file://" + (hv::Image::resourceDirectory() / "placeholder.png").string();
    in.stylesheetFile = DocumentPage::stylesheetIn(app.cacheDirectory);
    DocumentPage page = DocumentPage::build(in);
    photosArray_ = std::move(page.photos);
    htmlString_ = std::move(page.html);
    bodyWebView_->loadHTMLString(htmlString_);
}

void AnnounceDetailViewController::webViewDidFinishLoad(hv::WebView&) {
    bodyWebView_->layoutSubViewWebView();
    // A finished load may have added to the page's history or gone back in it, so the button's
    // visibility is decided anew.
    updateBackButton();
}

void AnnounceDetailViewController::updateBackButton() { backBtn_->setHidden(!bodyWebView_->canGoBack()); }

void AnnounceDetailViewController::back() {
    if (bodyWebView_->canGoBack()) bodyWebView_->goBack();
    // Going back may have used up the history; the button is then hidden at once, without waiting
    // for the load to finish.
    updateBackButton();
}

AnnounceDetailViewController::~AnnounceDetailViewController() = default;

void AnnounceDetailViewController::viewTap() {
    view()->endEditing(true);
    input_->dismissMenu();
}

void AnnounceDetailViewController::handlePan(hv::GestureRecognizer& recognizer) {
    auto* pan = dynamic_cast<hv::PanGestureRecognizer*>(&recognizer);
    hv::View* moved = recognizer.view();
    if (!pan || !moved) return;
    using State = hv::GestureRecognizer::State;
    // The closing event moves nothing, so the view stays where the last movement left it.
    if (recognizer.state() == State::Ended || recognizer.state() == State::Failed) return;
    if (hv::View* parent = moved->superview()) parent->bringSubviewToFront(moved);
    hv::Point t = pan->translation();
    hv::Point c = moved->center();
    hv::Rect f = moved->frame();
    // The frame is rebuilt around the shifted centre. With a width of 44, a centre at x = 100 and
    // a movement of 5, the new left edge is 100 + 5 - 22 = 83, which is 5 to the right of the old
    // 78.
    moved->setFrame(hv::Rect(c.x + t.x - f.width() / 2, c.y + t.y - f.height() / 2, f.width(), f.height()));
    // The distance just applied is set back to zero, so the next event brings only the movement
    // since this one. Without it, earlier movement would be added again and the button would run
    // ahead of the finger.
    pan->setTranslation({0, 0});
}

bool AnnounceDetailViewController::shouldStartLoadWithRequest(hv::WebView&, const std::string& url,
                                                              hv::WebNavigationType) {
    currentRequestString_ = url;
    // Returning false keeps the web view from loading the address. Pictures are tested first, then
    // the attachment folder; whatever is left goes to the general rule at the end.
    if (url.find("pic://") != std::string::npos) {
        largeImage(std::to_string(DocumentPage::pictureIndex(url)));
        return false;  // no page behind this scheme
    }
    if (url.find("download/pubnotice") != std::string::npos) {
        // Attachments come from the campus server only, as pages do.
        const std::string& campus = AppDelegate::shared().baseUrlStr;
        if (!DocumentAttachment::onCampusServer(url, campus)) {
            HV_LOG("AnnounceDetailViewController: not an attachment of the campus server: " + hv::Log::excerpt(url));
            return false;
        }
        // Either condition is enough to treat the link as a file. A link into this folder that is
        // a page, and does not open as a file, falls through to the check below.
        if (DocumentAttachment::opensAsFile(url, "download/pubnotice", campus) || !DocumentAttachment::isPage(url)) {
            openAttachment(url);
            return false;
        }
    }
    // The page itself, and pages of the campus server only.
    return ServerPages::mayOpen(url);
}

void AnnounceDetailViewController::largeImage(const std::string& text) {
    long long index = 0;
    // Only leading digits count: "12x" gives 12, while an empty text or "-1" gives 0. The loop
    // stops once the value reaches 1000000, so the result has at most seven digits and cannot
    // overflow.
    std::size_t i = 0;
    while (i < text.size() && text[i] >= '0' && text[i] <= '9' && index < 1000000) index = index * 10 + (text[i++] - '0');
    auto browser = PhotoBrowser::openingAt(std::weak_ptr<PhotoBrowserDataSource>(hv::sharedFrom(this)),
                                           static_cast<std::size_t>(index), false);
    // Without a navigation controller nothing is shown, and the browser is released when this
    // method ends.
    if (auto* nav = navigationController()) nav->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> AnnounceDetailViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                       std::size_t index) {
    // The start index comes from a link and is not compared with the list before the browser
    // opens, so the range is checked here. An empty list yields no photo for any index.
    if (index >= photosArray_.size()) return std::nullopt;
    return PhotoBrowserPhoto{nullptr, photosArray_[index]};
}

// ---- attachments ----

void AnnounceDetailViewController::openAttachment(const std::string& url) {
    auto file = DocumentAttachment::cachePath(url, AppDelegate::shared().cacheDirectory, AppDelegate::shared().baseUrlStr);
    if (!file) {
        HV_LOG("AnnounceDetailViewController: no cache file for " + hv::Log::excerpt(url));
        return;
    }
    // Missing or older than seven days: fetched again (a stale copy is deleted).
    if (!MixUtil::isNeedDownLoad(*file)) {
        preview(*file);
        return;
    }
    // Reachability is tested after the cache, so a copy that is still fresh opens without a
    // network.
    if (!NetworkCheck::isReachable()) return;
    downLoadProgressView_->setProgress(0);
    downLoadProgressView_->setHidden(false);
    // The bar goes once the download is over, done or failed.
    auto resetLater = hv::guarded(this, [this] {
        // The bar stays for another quarter of a second, so that a completed download can be seen
        // at full. The inner callback has its own guard because it runs later still, when the
        // screen may already be closed.
        hv::RunLoop::main().schedule(hv::Seconds(0.25), hv::guarded(this, [this] {
                                         downLoadProgressView_->setProgress(0, false);
                                         downLoadProgressView_->setHidden(true);
                                     }));
    });
    // The callbacks can run after this method has returned, so they capture their own copy of the
    // path and not the local variable.
    std::string saved = *file;
    MixUtil::downLoadFile(url, saved,
                          hv::guarded(this,
                                      [this, saved, resetLater] {
                                          downLoadProgressView_->setProgress(1, true);
                                          preview(saved);
                                          resetLater();
                                      }),
                          hv::guarded(this, [resetLater] {
                              // Nothing opens: the person is told, not left with a bar at 0.
                              MixUtil::showError("文件下載失敗！");
                              resetLater();
                          }));
}

void AnnounceDetailViewController::preview(const std::string& file) {
    // This screen is the delegate, and it names itself as the controller that presents the
    // preview.
    DocumentAttachment::preview(docInteractionController_, file, hv::sharedFrom(this));
}

// ---- favourite and sharing ----

void AnnounceDetailViewController::setFavourite(bool saved) {
    // Flag and tint change together here, for the first query as well as after a toggle.
    // favorate() reads the flag to decide whether the next tap adds or removes.
    saveFlag_ = saved;
    favorbtnItem_->setTintColor(saved ? kOrange : hv::Color::white());
}

void AnnounceDetailViewController::favorate() {
    auto& app = AppDelegate::shared();
    if (!app.isLogined()) {
        MixUtil::showError("登陸後才能收藏哦！");
        return;
    }
    if (!htmDoc_) return;
    // The direction is fixed before the request is sent. The answer to the query in loadData may
    // still change saveFlag_ in the meantime, and the reply must be judged by what was asked: a
    // flag of true sends the delete request, and success then sets it to false.
    bool removing = saveFlag_;
    auto toggle = ServerRequest::post(removing ? "au/personalsetupservice_deleteFavorite.action"
                                               : "au/personalsetupservice_insertUserFavorite.action")
                      .params(hv::Json{{"sourceId", docKeyword()}, {"type", "A"}})
                      .needsNetwork("無可用的網路連結！")
                      .busy("操作中，請稍候。。。")
                      .send(this,
                            [this, removing](const hv::Json&) {
                                enableBarButtons(true);
                                setFavourite(!removing);
                                MixUtil::showSuccess(removing ? "已取消收藏！" : "收藏成功！");
                            })
                      .orElse([this](const hv::HttpError& error) {
                          // After a failure saveFlag_ and the tint stay as they were, so another
                          // tap repeats the same request.
                          enableBarButtons(true);
                          ErrorMessage::showError(error, false, this);
                      });
    // Both buttons wait for the answer, so one toggle cannot overtake another.
    if (toggle.sent()) enableBarButtons(false);
}

void AnnounceDetailViewController::enableBarButtons(bool enabled) {
    favorbtnItem_->setEnabled(enabled);
    shareItem_->setEnabled(enabled);
}

void AnnounceDetailViewController::showShareActionSheet() {
    if (!htmDoc_) return;
    std::string id = htmDoc_->htmlDocId ? std::to_string(*htmDoc_->htmlDocId) : "";
    // The address is joined as plain text with no slash added, so baseUrlStr has to end in one. A
    // document without an id leaves the parameter empty.
    std::string link = AppDelegate::shared().baseUrlStr + "share.jsp?id=" + id;
    if (!hv::Image::named("vhharbor.png")) return;
    hv::ShareKit::Params params{htmDoc_->roundup, htmDoc_->htmlTitle, link, {"vhharbor.png"}};
    // This lambda captures nothing, so it can be copied into the kit's callback and also be called
    // directly when no platform is offered.
    auto failed = [](const std::string& error) {
        std::make_shared<hv::AlertView>("分享失败", error, "OK", std::vector<std::string>{}, nullptr)->show();
    };
    const bool offered =
        hv::ShareKit::shared().showShareActionSheet(params, [failed](int, hv::ShareKit::State state, const std::string& error) {
            // A state other than success or failure ends without a message.
            if (state == hv::ShareKit::State::Success) {
                std::make_shared<hv::AlertView>("分享成功", "", "确定", std::vector<std::string>{}, nullptr)->show();
            } else if (state == hv::ShareKit::State::Fail) {
                failed(error);
            }
        });
    // A kit that was never set up (no key configured) offers no platform: the share
    // failed, and the person is told so instead of the tap doing nothing.
    if (!offered) failed(kNoSharingPlatforms);
}

// ---- comments ----

void AnnounceDetailViewController::queryMsgFirst3() {
    if (!htmDoc_) return;
    ServerRequest::post("nau/announcementMsg_queryMsgFirst3.action")
        .params(hv::Json{{"keyword", docKeyword()}})
        .needsNetwork(NetworkCheck::kMessageExclaimed)
        .send(this, [this](const hv::Json& reply) {
            std::vector<HtmlDocMsgHeightPtr> list;
            double sum = 0;
            const hv::Json* rows = hv::jsonFind(reply, "list");
            // A reply without "list" is read as an empty array, which clears the comments shown
            // before.
            for (auto& m : hv::recordsFromJson<HtmlDocMessage>(rows ? *rows : hv::Json::array())) {
                auto h = std::make_shared<HtmlDocMsgHeight>(std::make_shared<HtmlDocMessage>(std::move(m)));
                sum += h->heightCell();
                list.push_back(std::move(h));
            }
            // The screen keeps a copy before the list is moved into the web view. After the move
            // the local list must not be read, which is why the height below counts
            // leaveMsgArray_.
            leaveMsgArray_ = list;
            bodyWebView_->setHtmlDocMsgArray(std::move(list));
            // Each comment adds 40 to its cell height, and 30 is added once. Cells of 50, 60 and
            // 70 give 180 + 120 + 30 = 330; no comments give 30, the starting value of the field.
            tableViewH_ = sum + 40.0 * static_cast<double>(leaveMsgArray_.size()) + 30;
            if (isFirst_) {
                auto scroll = bodyWebView_->scrollView();
                hv::Size size = scroll->contentSize();
                scroll->setContentSize(hv::Size{size.width, size.height + tableViewH_});
                // The query is repeated at each appearance; if the flag stayed set, the content
                // would grow by the comments' height every time.
                isFirst_ = false;
            }
        });
}

void AnnounceDetailViewController::queryMessageCount() {
    if (!htmDoc_) return;
    ServerRequest::post("nau/announcementMsg_queryMessageCount.action")
        .params(hv::Json{{"keyword", docKeyword()}})
        .send(this, [this](const hv::Json& reply) {
            totalMsgNum_ = hv::jsonInt(reply, "total");
            std::string title = std::to_string(totalMsgNum_);
            leaveMsgBtn_->setTitle(title);
            // The width limit of 1e9 keeps the number on one line, and the font is the one set for
            // the button's title, so the measured width matches what is drawn.
            double width = hv::TextMetrics::sizeOfText(title, hv::Font::systemFontOfSize(9), 1e9).width;
            auto line = input_->lineView();
            hv::Rect f = line->frame();
            // The line gives up room as the number grows. On a screen 320 wide, a number 12 wide
            // leaves 320 - 16 - 40 = 264, and one 20 wide leaves 256.
            line->setFrame(hv::Rect(f.x(), f.y(), hv::Screen::mainSize().width - 8 - 8 - (width + 28), f.height()));
        });
}

void AnnounceDetailViewController::leaveMsgBtnClick() {
    // The count starts at 0, so a tap before the first answer also gets this message.
    if (totalMsgNum_ == 0) {
        MixUtil::showError("還沒有留言呦~");
        return;
    }
    Navigator::push<CommentsViewController>(*this, kStoryboard, CommentsViewController::kIdentifier, [&](auto& list) {
        list.docID = htmDoc_ ? htmDoc_->htmlDocId : std::nullopt;
        list.setTitle("留言查看");
    });
}

void AnnounceDetailViewController::noLoginWebView() { MixUtil::showError("沒有登陸不能點讚呦～"); }

void AnnounceDetailViewController::sendOK() {
    MixUtil::showSuccess("發表成功!");
    input_->closeAfterSend();
    // Only the count is renewed at once; the latest comments below the page are asked for again
    // when the screen next appears.
    queryMessageCount();
}
