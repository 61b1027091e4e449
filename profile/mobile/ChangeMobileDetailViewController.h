#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"

namespace hv {
class Button;
class Label;
}  // namespace hv
class MobileCell;

// The mobile-number change application: the new number typed under the current one,
// filed logged in (after a code sent to the current number; status "1") or, from the
// login screen, without a login (with ID-card and badge photos; status "V").
class ChangeMobileDetailViewController : public hv::ViewController,
                                         public hv::TableViewDataSource,
                                         public hv::TableViewDelegate,
                                         public hv::TextFieldDelegate,
                                         public AttachmentPanelHost {
public:
    static constexpr const char* kIdentifier = "changeMobileDetailVC";
    static constexpr const char* kQueryPath = "hr_nau/queryPersonalInfo.action";
    static constexpr const char* kNoLoginSavePath = "hr_nau/savePhoneWhenNoLogin.action";
    static constexpr const char* kNoLoginStatePath = "hr_nau/updateInfoEditApplyStateWhenNoLogin.action";

    // Set by the opener before the screen is shown.
    std::string curTelNo;
    bool isEdit = false;
    std::optional<std::string> empNo;
    std::string upLoadRequestUrl, queryAffixRequestUrl, delectRequestUrl;
    std::vector<std::string> mobileList;
    // The code the verification screen took for the current number (logged in).
    std::string smsCode;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void nextBtnClick();
    // Checks the new number when its editing ends.
    void isTelNo(hv::TextField& field);

    std::shared_ptr<hv::Label> curTelNoLabel;
    std::shared_ptr<hv::TableView> tableView;
    std::shared_ptr<AttachmentPanel> photoBigView;
    std::shared_ptr<hv::Button> nextBtn;
    std::shared_ptr<MobileCell> countryCell, numberCell;
    std::optional<std::string> myEmpNo, myEmpName, myDept;

    // TableViewDataSource / TableViewDelegate
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 2; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 44; }
    // TextFieldDelegate
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;
    // AttachmentPanelHost
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return photoBigView; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;

private:
    void queryPersonalInfoByEmpNo();
    void savePhoneWhenNoLogin(hv::Json apply);
    void filedWithoutLogin(const hv::Json& answer);

    bool isTrue_ = false;
};
