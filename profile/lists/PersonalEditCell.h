#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct PersonalInfoApply;
namespace hv {
class TableView;
}

// A row of the change-application list: kind, form number, applicant, date and state.
class PersonalEditCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "PersonalEditCell";
    static constexpr double kHeight = 154;

    PersonalEditCell();
    static std::shared_ptr<PersonalEditCell> cellWithTableView(hv::TableView& table);

    // Every text comes from the record's codes: an unknown kind or state shows empty.
    void fill(const PersonalInfoApply& apply);

    const std::shared_ptr<hv::Label>& type() const { return value(0); }
    const std::shared_ptr<hv::Label>& formNo() const { return value(1); }
    const std::shared_ptr<hv::Label>& creater() const { return value(2); }
    const std::shared_ptr<hv::Label>& applyDate() const { return value(3); }
    const std::shared_ptr<hv::Label>& formState() const { return value(4); }
};
