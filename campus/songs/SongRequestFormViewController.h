#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "campus/songs/SongTargetsCell.h"
#include "campus/songs/TargetPickerViewController.h"
#include "core/records/User.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"
#include "ui/controls/TagsControl.h"

namespace hv {
class Button;
struct HttpError;
}  // namespace hv
class SongWishCell;

// "溫馨點歌": the employee's numbers, up to five persons or five departments as targets
// (found on the picker), and the wish. "我要點歌" uploads a spoken wish's MP3 first, files
// the request and empties the form for the next one.
class SongRequestFormViewController : public hv::TableViewController,
                                      public TagsControlDelegate,
                                      public SongTargetsCellDelegate,
                                      public TargetPickerDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "sendSong";
    static constexpr const char* kUploadPath = "/hr/voiceUpload.action";
    static constexpr const char* kSubmitPath = "hr_nau/RequestSong_submitRequestSong.action";
    static constexpr const char* kNoMobile = "未找到您的手機號";
    static constexpr const char* kNoShortNumber = "未找到您的短號";
    static constexpr const char* kTooManyTargets = "祝福對象不能超過5個！！！";
    static constexpr const char* kUploadFailed = "上傳附件失敗!";
    static constexpr const char* kIncomplete = "請完善祝福信息後再提交！";
    static constexpr const char* kSent = "點歌已提交";
    static constexpr double kTargetsRowHeight = 77, kTagStep = 33;

    // What was typed and picked, kept while cells are built again.
    struct Draft {
        std::string songName, singer, wishes, playDate;
        std::string targetType;  // "1" persons, "2" departments; empty until the first pick
        std::vector<std::string> personList, apartmentList;
    };

    SongRequestFormViewController();
    void viewDidLoad() override;

    void findTarget() override;
    bool findsTargets() const override { return true; }
    void tagsControlTappedAtIndex(TagsControl& control, std::size_t index) override;
    void clearTagWhenChangeMode(SongTargetsCell& cell, std::size_t cleared) override;
    void jumpWithRow(const std::vector<std::string>& rows) override;

    void uploadMP3();
    // The request as the cells hold it, a spoken wish sent as `voicePath`; nothing
    // when a part is missing or no target is chosen.
    std::optional<hv::Json> formData(const std::string& voicePath) const;

    const Draft& draft() const { return draft_; }
    double targetsRowHeight() const;
    const std::shared_ptr<hv::Button>& sendButton() const { return sendButton_; }
    std::shared_ptr<SongTargetsCell> targetsCell() const { return targetsCell_.lock(); }
    std::shared_ptr<SongWishCell> wishCell() const { return wishCell_.lock(); }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 40; }
    std::optional<double> heightForFooterInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;

private:
    std::vector<std::string>& listOfType();
    void keepTyped();
    void submit(const std::string& voicePath);
    void uploaded(const hv::Json& answer);
    void uploadFailed(const hv::HttpError& error);
    void submitted(const hv::Json& answer);
    void submitFailed(const hv::HttpError& error);
    void clearDataAfterSubmit();
    void refreshTargetsRow();

    Draft draft_;
    User user_;
    std::weak_ptr<SongTargetsCell> targetsCell_;
    std::weak_ptr<SongWishCell> wishCell_;
    std::shared_ptr<hv::Button> sendButton_;
    std::shared_ptr<hv::TableViewCell> sendCell_;
};
