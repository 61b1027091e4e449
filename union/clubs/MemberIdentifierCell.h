#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

struct UnionMember;
namespace hv {
class Label;
class TableView;
}  // namespace hv

// A union-group member's row: number and name, an officer in red with the role.
class MemberIdentifierCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MemberIdentifierCell";

    MemberIdentifierCell();
    static std::shared_ptr<MemberIdentifierCell> cellWithTableView(hv::TableView& table);
    void fill(const UnionMember& member);

    std::shared_ptr<hv::Label> empNo, empName;
};
