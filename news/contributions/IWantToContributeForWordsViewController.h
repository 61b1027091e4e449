#pragma once
#include <memory>
#include <string>
#include <vector>

#include "news/contributions/ContributeFormViewController.h"
#include "ui/attachments/PhotoBrowser.h"

// "我要投稿" for a text contribution: title, body and up to five attached files.
class IWantToContributeForWordsViewController : public ContributeFormViewController, public PhotoBrowserDataSource {
public:
    static constexpr const char* kIdentifier = "ContributeForWordsView";

    std::shared_ptr<hv::TextView> contributeArticleTV;
    std::vector<PhotoBrowserPhoto> photos;

    // A tapped attachment: pictures in the photo browser, other files downloaded once
    // (kept seven days) and previewed.
    void pushToFileView(const std::string& relativePath) override;

    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photos.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

protected:
    const char* contributeType() const override { return "A"; }
    double buildInputs(double y, double width) override;
    void showRecordInputs(const ContributeUserInfo* record) override;
    bool inputsMatch(const ContributeUserInfo* record) const override;
    void setInputsEditable(bool editable) override;
    std::optional<std::string> check() const override;
    void writeInputs(ContributeUserInfo& record) const override;
    void configurePanel(AttachmentPanel& panel) override;
    void loadAttachments(AttachmentPanel& panel) override;

private:
    void preview(const std::string& localPath);
};
