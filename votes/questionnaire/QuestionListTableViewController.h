#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"
#include "ui/attachments/PhotoBrowser.h"
#include "votes/questionnaire/QuestionnaireSheet.h"
#include "votes/records/PaperHeader.h"

namespace hv {
class Button;
struct HttpError;
}  // namespace hv
class QuestionTable;

// Answering one questionnaire, or reading back the answers given: the identity
// questions, the questions, and "完成", which checks the answers in order and saves
// them under the login (real-name papers) or the device's terminal number
// (anonymous ones). A saved paper goes back to the description page as answered.
// The opener's values (paperNo, hasAnswer, ...) are set by the description page.
class QuestionListTableViewController : public hv::TableViewController,
                                        public PhotoBrowserDataSource,
                                        public QuestionnaireOpening {
public:
    static constexpr const char* kIdentifier = "questionListVC";

    QuestionListTableViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryQuestionsByPaperNo();
    void queryAnswersByUserNoOrTerminalNo();
    void finishBtnClick();
    void leftBarItemClick();

    const PaperHeader& paperHeader() const { return paperHeader_; }
    const std::shared_ptr<QuestionTable>& questionTable() const { return table_; }
    const std::shared_ptr<hv::Button>& finishButton() const { return finishButton_; }

    enum class Section { Identity, Questions, Finish };
    std::vector<Section> sections() const;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return sections().size(); }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;

    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return photosArray_.size(); }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

private:
    void keyboardDidShow();
    void keyboardWillHide();
    void questionsArrived(const hv::Json& answer);
    void answersArrived(const hv::Json& answer);
    void showPaper(PaperHeader paper);
    void saved(const hv::Json& answer);
    void saveFailed(const hv::HttpError& error);
    void imgViewQuesName(const std::string& picture);
    void pushQuesToWebViewWithUrl(const std::string& link);

    PaperHeader paperHeader_;
    std::shared_ptr<QuestionTable> table_;
    bool answers_ = false;
    bool hasTap_ = false;
    bool saving_ = false;
    std::shared_ptr<hv::Button> finishButton_;
    std::vector<std::string> photosArray_;
    // The element being edited and where it ends within its row (for the keyboard).
    double height_ = 0, empCellHeight_ = 0;
    bool identityFieldEdited_ = false;
};
