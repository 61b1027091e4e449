#pragma once
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"

class PickerSheet;
struct TargetEmpProp;

// The inner table of the identity widgets (the answering table's row and the
// scroll-view screen's view): a section per identity question, with a tick row per
// value or one field that opens a picker of that question's values. Answers go into
// the questions' own records, which the screen keeps.
class IdentityTableSource : public hv::TableViewDataSource,
                            public hv::TableViewDelegate,
                            public hv::TextFieldDelegate,
                            public std::enable_shared_from_this<IdentityTableSource> {
public:
    static constexpr int kFieldTag = 888888;

    // How the two widgets differ.
    struct Look {
        double pickerRowHeight = 46;
        // The header's label as high as its text needs (else the header less 8).
        bool headerFitsText = false;
        // A tick row tapped while a picker field is open only closes it.
        bool swallowsTapAfterPicker = false;
    };
    static std::shared_ptr<IdentityTableSource> on(const std::shared_ptr<hv::TableView>& tableView, Look look);

    void setTargetEmpProps(std::vector<TargetEmpProp>* questions, bool hasAns);
    bool keyboardHidden() const { return keyboardHidden_; }
    // A picker field may open: the top of its row in the inner table, and the field.
    std::function<void(double rowTop, hv::TextField&)> keyBoardShowPer;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    bool textFieldShouldBeginEditing(hv::TextField& field) override;

private:
    Look look_;
    std::weak_ptr<hv::TableView> tableView_;
    std::vector<TargetEmpProp>* questions_ = nullptr;
    bool hasAns_ = false;
    bool keyboardHidden_ = true;  // only the tap right after a picker is swallowed
    std::shared_ptr<PickerSheet> picker_;
    std::map<const hv::TextField*, std::size_t> fields_;  // the fields shown now, by question
};
