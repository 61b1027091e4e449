#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/RegionTree.h"
#include "mall/records/UserAddress.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "ui/bars/SegmentButtonBar.h"

namespace hv {
class Button;
class Switch;
}  // namespace hv
class FormTextField;
class MailCentreList;
class PickerSheet;

// Adds a delivery address or changes one: receiver, telephone, region (province, city,
// county from the server's tree), street (from the county's streets), the detail typed
// or, for a mail-centre address, picked from the app's list, and the default flag.
// Lengths are counted in UTF-8 bytes, as the server stores them.
class AddressEditorViewController : public hv::ViewController,
                                    public hv::TextFieldDelegate,
                                    public hv::TextViewDelegate,
                                    public SegmentButtonBarDelegate {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr const char* kIdentifier = "EditAddressTabVC";
    static constexpr const char* kDetailHint = "請填寫詳細地址，不少於5個字";

    AddressEditorViewController();
    void setUserAddress(const UserAddress& address) { userAddress_ = address; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void saveAddr();
    // The checks before a save; on success `result()` holds the record to send.
    bool dataOk();
    const std::optional<UserAddress>& result() const { return result_; }
    const std::string& addressType() const { return addressType_; }

    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    void textViewDidBeginEditing(hv::TextView& view) override;
    void hVSegmentView(SegmentButtonBar& bar, std::size_t index) override;

    const std::shared_ptr<FormTextField>& empNameTxt() const { return empNameTxt_; }
    const std::shared_ptr<FormTextField>& telTxt() const { return telTxt_; }
    const std::shared_ptr<FormTextField>& areaTxt() const { return areaTxt_; }
    const std::shared_ptr<FormTextField>& streetTxt() const { return streetTxt_; }
    const std::shared_ptr<hv::TextView>& descAddr() const { return descAddr_; }
    const std::shared_ptr<PickerSheet>& streetPicker() const { return streetPicker_; }

private:
    void queryAddress();
    void queryStreet(const std::string& countyCode);
    void regionsArrived(const hv::Json& answer);
    void streetsArrived(const hv::Json& answer);
    bool regionConfirmed(const std::vector<std::size_t>& rows);
    void streetConfirmed(std::size_t row);
    void setType(const std::string& type);
    void fillFromAddress();
    std::vector<std::string> streetNames() const;

    std::optional<UserAddress> userAddress_;
    std::optional<UserAddress> result_;
    std::string addressType_ = "B";
    RegionTree region_;
    std::vector<AdminRegion> street_;
    std::string proCode_, cityCode_, areaCode_, streetCode_;
    std::shared_ptr<PickerSheet> regionPicker_, streetPicker_;
    std::shared_ptr<SegmentButtonBar> sgc_;
    std::shared_ptr<MailCentreList> editView_;
    std::shared_ptr<FormTextField> empNameTxt_, telTxt_, areaTxt_, streetTxt_;
    std::shared_ptr<hv::TextView> descAddr_;
    std::shared_ptr<hv::Switch> defaultSwitch_;
    std::shared_ptr<hv::Button> saveBtn_;
    bool filled_ = false;
};
