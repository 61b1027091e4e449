#pragma once
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

class PickerSheet;
struct TargetEmpProp;

// A real-name paper's identity questions in one row of the answering screen: a
// section per question, with a tick row per value or one field that opens a picker
// of that question's values. Answers go into the questions' own records.
class PersonalInfoCell : public hv::TableViewCell,
                         public hv::TableViewDataSource,
                         public hv::TableViewDelegate,
                         public hv::TextFieldDelegate {
public:
    static constexpr const char* kIdentifier = "PersonalInfoCell";
    static constexpr int kFieldTag = 888888;

    PersonalInfoCell();
    const char* kind() const override { return "PersonalInfoCell"; }
    static std::shared_ptr<PersonalInfoCell> personalInfoCellWithTableView(hv::TableView& host);

    // The screen's identity questions (kept by the screen), read-only or not.
    void setTargetEmpProps(std::vector<TargetEmpProp>* questions, bool hasAns);
    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    std::function<void(double, hv::TextField&)> keyBoardShowPer;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    bool textFieldShouldBeginEditing(hv::TextField& field) override;

private:
    std::vector<TargetEmpProp>* questions_ = nullptr;
    bool hasAns_ = false;
    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<PickerSheet> picker_;
};
