#pragma once
#include <memory>
#include <string>

#include "news/contributions/ContributeFormViewController.h"

namespace hv {
class Button;
class DatePicker;
class View;
}  // namespace hv

// "我要投稿" for a photo contribution: title, day and place of the photos, a short
// description and one to five pictures.
class IWantToContributeForPhotosViewController : public ContributeFormViewController {
public:
    static constexpr const char* kIdentifier = "ContributeForPhotosViewController";

    std::shared_ptr<hv::TextView> contributeDescTV;
    std::shared_ptr<hv::TextField> photoDateTF, photoPlaceTF;
    std::shared_ptr<hv::DatePicker> myDatePIckerView;
    std::shared_ptr<hv::View> _myView;  // the date sheet
    std::shared_ptr<hv::Button> _checkBtn;

    // The date field opens a new date sheet; other wired fields are refused.
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void creatPicker();
    void cancelBtnClick();
    void checkBtnClick();

    // A server date text as the field shows it ("yyyy-MM-dd"); empty when it does not read.
    static std::string dayText(const std::optional<std::string>& serverDate);

protected:
    const char* contributeType() const override { return "B"; }
    double buildInputs(double y, double width) override;
    void showRecordInputs(const ContributeUserInfo* record) override;
    bool inputsMatch(const ContributeUserInfo* record) const override;
    void setInputsEditable(bool editable) override;
    std::optional<std::string> check() const override;
    void writeInputs(ContributeUserInfo& record) const override;
    void configurePanel(AttachmentPanel& panel) override;
    void loadAttachments(AttachmentPanel& panel) override;
    void showSavedRecord(const ContributeUserInfo& record) override;
};
