#pragma once
#include <functional>
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class Label;
class TableView;
}  // namespace hv
struct UserAddress;

// One delivery address: receiver, telephone and the address in one line. Where the list
// lets the address be managed (`editable` "YES") the row carries its edit controls:
// the default mark (默認地址 / 設為默認), 編輯 and 刪除; elsewhere a default address
// starts with an orange "[默認地址]".
class AddressRow : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "AddressTabCell";

    AddressRow();
    static std::shared_ptr<AddressRow> initWithTableView(hv::TableView& table);
    void loadData(const UserAddress& address);

    // The edit controls' actions; replaced when the row is reused.
    std::function<void()> editAddr, delAddr, chgDefaultAddr;

    const std::shared_ptr<hv::Label>& nameLab() const { return nameLab_; }
    const std::shared_ptr<hv::Label>& telLab() const { return telLab_; }
    const std::shared_ptr<hv::Label>& addrLab() const { return addrLab_; }
    const std::shared_ptr<hv::Button>& defaultBtn() const { return defaultBtn_; }
    const std::shared_ptr<hv::View>& editAddrView() const { return editAddrView_; }
    const std::shared_ptr<hv::Button>& editBtn() const { return editBtn_; }
    const std::shared_ptr<hv::Button>& delBtn() const { return delBtn_; }

private:
    std::shared_ptr<hv::Label> nameLab_, telLab_, addrLab_;
    std::shared_ptr<hv::View> editAddrView_;
    std::shared_ptr<hv::Button> defaultBtn_, editBtn_, delBtn_;
};
