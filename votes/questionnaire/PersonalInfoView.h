#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class TableView;
}
class IdentityTableSource;

// A real-name paper's identity questions as one view of the scroll-view answering
// screen: the identity widgets' inner table, where the tap right after a picker only
// closes it.
class PersonalInfoView : public hv::View {
public:
    static std::shared_ptr<PersonalInfoView> initWithFrame(const hv::Rect& frame);
    explicit PersonalInfoView(const hv::Rect& frame);
    const char* kind() const override { return "PersonalInfoView"; }

    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    IdentityTableSource& source() const { return *source_; }
    bool keyboardHidden() const;
    void viewWillTap() { endEditing(true); }

private:
    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<IdentityTableSource> source_;
};
