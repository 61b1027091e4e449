#include "news/contributions/IWantToContributeForWordsViewController.h"

#include "app/core/AppDelegate.h"
#include "app/core/MixUtil.h"
#include "platform/core/Log.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "ui/attachments/FileViewController.h"
#include "ui/attachments/PhotoScrollView.h"

double IWantToContributeForWordsViewController::buildInputs(double y, double width) {
    auto caption = std::make_shared<hv::Label>(hv::Rect(8, y, 70, 30));
    caption->setText("正文:");
    scrollView->addSubview(caption);
    contributeArticleTV = std::make_shared<hv::TextView>(hv::Rect(80, y, width - 88, 160));
    label = std::make_shared<hv::Label>(hv::Rect(2, 2, 100, 21));
    label->setText("在此處添加文字");
    label->setTextColor(hv::Color::lightGray());
    contributeArticleTV->addSubview(label);
    contributeArticleTV->setDelegate(std::dynamic_pointer_cast<hv::TextViewDelegate>(shared_from_this()));
    scrollView->addSubview(contributeArticleTV);
    return y + 168;
}

void IWantToContributeForWordsViewController::setBody(const std::string& text) {
    contributeArticleTV->setText(text);
    label->setHidden(!text.empty());
}

void IWantToContributeForWordsViewController::showRecordInputs(const ContributeUserInfo* record) {
    setBody(record ? record->contributeArticle.value_or("") : "");
}

bool IWantToContributeForWordsViewController::inputsMatch(const ContributeUserInfo* record) const {
    return contributeArticleTV->text() == (record ? record->contributeArticle.value_or("") : "");
}

void IWantToContributeForWordsViewController::setInputsEditable(bool editable) {
    contributeArticleTV->setEditable(editable);
    contributeArticleTV->setTextColor(editable ? hv::Color::black() : hv::Color::lightGray());
}

std::optional<std::string> IWantToContributeForWordsViewController::check() const {
    if (titleText().empty()) return "名稱不能為空！";
    if (MixUtil::convertToInt(titleText()) >= 16) return "名稱長度超限！";
    if (contributeArticleTV->text().empty()) return "正文不能為空！若附件為正文的內容，請在正文中進行說明。";
    return std::nullopt;
}

void IWantToContributeForWordsViewController::writeInputs(ContributeUserInfo& record) const {
    record.contributeArticle = contributeArticleTV->text();
}

void IWantToContributeForWordsViewController::configurePanel(PhotoBigView& panel) {
    panel.scrollV->isHasFileUpload = true;
    panel.scrollV->setContentSize(hv::Size(5 * 71 + 14, panel.scrollV->frame().size.height));
    panel.scrollV->setShowsHorizontalScrollIndicator(false);
    panel.isContribut = true;
}

void IWantToContributeForWordsViewController::loadAttachments(PhotoBigView& panel) { panel.queryAffixForFiles(); }

void IWantToContributeForWordsViewController::textViewDidChange(hv::TextView& textView) {
    label->setHidden(!textView.text().empty());
}

void IWantToContributeForWordsViewController::pushToFileView(const std::string& relativePath) {
    const AppDelegate& app = AppDelegate::shared();
    std::string remote = MixUtil::appendPathComponent(app.baseUrlStr + app.baseDownLoadPathStr, relativePath);
    if (MixUtil::isImg(relativePath)) {
        photos.clear();
        photos.push_back(PhotoBrowserPhoto{nullptr, remote});
        auto self = std::dynamic_pointer_cast<PhotoBrowserDataSource>(shared_from_this());
        auto browser = std::make_shared<PhotoBrowser>(self);
        browser->setCurrentPhotoIndex(0);
        if (auto* nav = navigationController()) nav->pushViewController(browser, true);
        return;
    }
    // The server's path stays inside the cache folder, whatever it says.
    auto local = MixUtil::cachePathFor(app.cacheDirectory, relativePath);
    if (!local) {
        HV_LOG("文件下載失敗！" + remote);
        return;
    }
    if (!MixUtil::isNeedDownLoad(*local)) {
        preview(*local);
        return;
    }
    auto weak = std::weak_ptr<ViewController>(shared_from_this());
    std::string path = *local;
    MixUtil::downLoadFile(
        remote, path,
        [weak, path] {
            if (auto self = std::static_pointer_cast<IWantToContributeForWordsViewController>(weak.lock()))
                self->preview(path);
        },
        [remote] { HV_LOG("文件下載失敗！" + remote); });
}

void IWantToContributeForWordsViewController::preview(const std::string& localPath) {
    auto page = std::make_shared<FileViewController>();
    page->setFileUrl(localPath);
    if (auto* nav = navigationController()) nav->pushViewController(page, true);
}

std::optional<PhotoBrowserPhoto> IWantToContributeForWordsViewController::photoBrowserPhotoAtIndex(PhotoBrowser&,
                                                                                               std::size_t index) {
    if (index >= photos.size()) return std::nullopt;
    return photos[index];
}
