/*
 * Supplies the text-specific part of the contribution form, one body area with its checks and
 * record copying, and opens tapped attachments. buildInputs() has to run before the methods that
 * read or fill the body. A tapped picture goes to the photo browser by its remote address, with
 * this object as the data source. Other files go through the cache folder: a usable copy is
 * previewed at once, otherwise it is downloaded first and previewed when that succeeds.
 */
#include "news/contributions/IWantToContributeForWordsViewController.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "ui/attachments/FileViewController.h"
#include "ui/attachments/PhotoScrollView.h"

// Returns the y below the body area: its height of 160 plus a gap of 8.
double IWantToContributeForWordsViewController::buildInputs(double y, double width) {
    contributeArticleTV = addTextArea(y, width, 160, "正文:", "在此處添加文字");
    return y + 168;
}

void IWantToContributeForWordsViewController::showRecordInputs(const ContributeUserInfo* record) {
    setAreaText(record ? record->contributeArticle.value_or("") : "");
}

// A missing record or a missing body counts as empty text, as in showRecordInputs(), so an
// untouched new form matches.
bool IWantToContributeForWordsViewController::inputsMatch(const ContributeUserInfo* record) const {
    return contributeArticleTV->text() == (record ? record->contributeArticle.value_or("") : "");
}

void IWantToContributeForWordsViewController::setInputsEditable(bool editable) {
    contributeArticleTV->setEditable(editable);
    contributeArticleTV->setTextColor(editable ? hv::Color::black() : hv::Color::lightGray());
}

// Returns the first rule broken. A title measuring 15 passes and 16 fails. Attachments are not
// checked, but the body is required even when the content is in an attached file.
std::optional<std::string> IWantToContributeForWordsViewController::check() const {
    if (titleText().empty()) return "名稱不能為空！";
    if (MixUtil::convertToInt(titleText()) >= 16) return "名稱長度超限！";
    if (contributeArticleTV->text().empty()) return "正文不能為空！若附件為正文的內容，請在正文中進行說明。";
    return std::nullopt;
}

void IWantToContributeForWordsViewController::writeInputs(ContributeUserInfo& record) const {
    record.contributeArticle = contributeArticleTV->text();
}

// Marks the panel and its strip for files as well as pictures, which the photo form does not do.
// The content width is 5 * 71 + 14 = 369.
void IWantToContributeForWordsViewController::configurePanel(AttachmentPanel& panel) {
    panel.scrollV->isHasFileUpload = true;
    panel.scrollV->setContentSize(hv::Size{5 * 71 + 14, panel.scrollV->frame().size.height});
    panel.scrollV->setShowsHorizontalScrollIndicator(false);
    panel.isContribut = true;
}

void IWantToContributeForWordsViewController::loadAttachments(AttachmentPanel& panel) { panel.queryAffixForFiles(); }

void IWantToContributeForWordsViewController::pushToFileView(const std::string& relativePath) {
    const AppDelegate& app = AppDelegate::shared();
    std::string remote = MixUtil::appendPathComponent(app.baseUrlStr + app.baseDownLoadPathStr, relativePath);
    if (MixUtil::isImg(relativePath)) {
        // The browser reads its pictures from this list through the data source methods, so the
        // old entries are replaced before it is created.
        photos.clear();
        photos.push_back(PhotoBrowserPhoto{nullptr, remote});
        // PhotoBrowserDataSource is a separate base of this class, so the pointer has to be cast
        // across with a dynamic cast.
        auto self = std::dynamic_pointer_cast<PhotoBrowserDataSource>(shared_from_this());
        auto browser = std::make_shared<PhotoBrowser>(self);
        browser->setCurrentPhotoIndex(0);
        if (auto* nav = navigationController()) nav->pushViewController(browser, true);
        return;
    }
    // The server's path stays inside the cache folder, whatever it says.
    auto local = MixUtil::cachePathFor(app.cacheDirectory, relativePath);
    // Without a local path there is nowhere to store the file, so nothing is downloaded or opened.
    if (!local) {
        HV_LOG("文件下載失敗！" + remote);
        return;
    }
    if (!MixUtil::isNeedDownLoad(*local)) {
        preview(*local);
        return;
    }
    std::string path = *local;
    // The callbacks hold their own copies of the path and address, since the locals here may be
    // gone when the download ends.
    MixUtil::downLoadFile(remote, path, hv::guarded(this, [this, path] { preview(path); }),
                          [remote] { HV_LOG("文件下載失敗！" + remote); });
}

void IWantToContributeForWordsViewController::preview(const std::string& localPath) {
    auto page = std::make_shared<FileViewController>();
    page->setFileUrl(localPath);
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

std::optional<PhotoBrowserPhoto> IWantToContributeForWordsViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                               std::size_t index) {
    // An index past the end gives no photo instead of reading outside the list.
    if (index >= photos.size()) return std::nullopt;
    return photos[index];
}
