#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "news/comments/HtmlDocMsgHeight.h"
#include "news/comments/CommentSendView.h"
#include "news/detail/AnnouncesWebView.h"
#include "platform/foundation/Json.h"
#include "platform/media/DocumentInteractionController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/WebView.h"
#include "ui/attachments/PhotoBrowser.h"
#include "ui/forms/KeyboardDismissTap.h"

namespace hv {
class BarButtonItem;
class Button;
class GestureRecognizer;
class ProgressView;
}  // namespace hv
class CommentInputHost;
class CommentCountButton;

// The one screen that shows a single HTML document: its page with pictures sized to
// the screen and the latest comments below, pictures in the photo browser,
// attachments downloaded into the cache and previewed, the favourite and share
// buttons, and the comment bar.
class AnnounceDetailViewController : public hv::ViewController,
                                     public hv::WebViewDelegate,
                                     public AnnouncesWebViewDelegate,
                                     public CommentSendViewDelegate,
                                     public PhotoBrowserDataSource,
                                     public hv::DocumentInteractionControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Announcement";
    static constexpr const char* kIdentifier = "DetailViewController";
    static constexpr double kCacheSeconds = 604800;
    static constexpr const char* kTitle = "公告詳情";
    ~AnnounceDetailViewController() override;
    // What a share says when the sharing kit was never set up.
    static constexpr const char* kNoSharingPlatforms = "未設定分享平台";

    // Both are handed over at creation (the registry's values "htmDoc" and "isFirst").
    void setHtmDoc(const HtmlDoc& doc) { htmDoc_ = doc; }
    // Lets the first latest-comments answer enlarge the page's scroll content once.
    void setIsFirst(bool first) { isFirst_ = first; }
    const std::optional<HtmlDoc>& htmDoc() const { return htmDoc_; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    void loadData();
    void showViewBody(const hv::Json& reply);
    void largeImage(const std::string& text);
    void favorate();
    void showShareActionSheet();
    void queryMsgFirst3();
    void queryMessageCount();
    void leaveMsgBtnClick();
    // The floating back button: the page's own history, when it has one.
    void back();
    // Ends editing and closes the comment input.
    void viewTap();
    // Drags the recogniser's view along with the finger.
    void handlePan(hv::GestureRecognizer& recognizer);

    // web view
    bool shouldStartLoadWithRequest(hv::WebView&, const std::string& url, hv::WebNavigationType type) override;
    void webViewDidFinishLoad(hv::WebView&) override;
    // photo browser
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photosArray_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;
    // preview
    hv::ViewController* documentInteractionControllerViewControllerForPreview(hv::DocumentInteractionController&) override {
        return this;
    }
    void noLoginWebView() override;
    void sendOK() override;
    hv::ViewController* leaveMsgHostController() override { return this; }

    const std::shared_ptr<AnnouncesWebView>& bodyWebView() const { return bodyWebView_; }
    const std::shared_ptr<hv::ProgressView>& downLoadProgressView() const { return downLoadProgressView_; }
    const std::shared_ptr<hv::BarButtonItem>& favorbtnItem() const { return favorbtnItem_; }
    const std::shared_ptr<hv::BarButtonItem>& shareItem() const { return shareItem_; }
    const std::shared_ptr<hv::Button>& backBtn() const { return backBtn_; }
    const std::shared_ptr<CommentCountButton>& leaveMsgBtn() const { return leaveMsgBtn_; }
    const std::shared_ptr<CommentInputHost>& commentInput() const { return input_; }
    const std::vector<std::string>& photosArray() const { return photosArray_; }
    const std::vector<HtmlDocMsgHeightPtr>& leaveMsgArray() const { return leaveMsgArray_; }
    const std::string& htmlString() const { return htmlString_; }
    bool saveFlag() const { return saveFlag_; }
    long long totalMsgNum() const { return totalMsgNum_; }
    double tableViewH() const { return tableViewH_; }
    bool isFirst() const { return isFirst_; }

private:
    void openAttachment(const std::string& url);
    void preview(const std::string& file);
    void pageArrived(const hv::Json& reply);
    void setFavourite(bool saved);
    void enableBarButtons(bool enabled);
    std::string downloadBase() const;
    hv::Json docKeyword() const;
    void updateBackButton();

    std::optional<HtmlDoc> htmDoc_;
    bool isFirst_ = false;
    hv::Json responseObject_;
    std::vector<std::string> photosArray_;
    std::string htmlString_, currentRequestString_;
    std::shared_ptr<AnnouncesWebView> bodyWebView_;
    std::shared_ptr<hv::ProgressView> downLoadProgressView_;
    std::shared_ptr<hv::DocumentInteractionController> docInteractionController_;
    std::shared_ptr<hv::BarButtonItem> favorbtnItem_, shareItem_;
    std::shared_ptr<hv::Button> backBtn_;
    std::shared_ptr<CommentCountButton> leaveMsgBtn_;
    std::shared_ptr<CommentInputHost> input_;
    std::unique_ptr<KeyboardDismissTap> dismissTap_;
    std::vector<HtmlDocMsgHeightPtr> leaveMsgArray_;
    double tableViewH_ = 30;
    long long totalMsgNum_ = 0;
    bool saveFlag_ = false;
};
