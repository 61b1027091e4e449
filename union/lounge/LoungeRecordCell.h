/*
 * Declares the list row for a lounge application, with a named accessor for each of its value
 * labels.
 */
#pragma once
#include <memory>

#include "forms/lists/ApplicationRowCell.h"

struct LoungeApplication;

// A row of the lounge applications: form number, applicant, the bed, the period, the state.
class LoungeRecordCell : public ApplicationRowCell {
public:
    static constexpr const char* kIdentifier = "loungeApply";
    static constexpr double kHeight = 162;

    LoungeRecordCell();
    static std::shared_ptr<LoungeRecordCell> cellWithTableView(hv::TableView& table);
    void fill(const LoungeApplication& apply);

    // The index is the caption's place in the constructor's list, counted from 0: value(2) stands
    // beside "床位:". A caption inserted in the middle shifts the accessors after it.
    const std::shared_ptr<hv::Label>& recordNoLabel() const { return value(0); }
    const std::shared_ptr<hv::Label>& createrLabel() const { return value(1); }
    const std::shared_ptr<hv::Label>& loungeLabel() const { return value(2); }
    const std::shared_ptr<hv::Label>& startTimeLabel() const { return value(3); }
    const std::shared_ptr<hv::Label>& endTimeLabel() const { return value(4); }
    const std::shared_ptr<hv::Label>& recordStatusLabel() const { return value(5); }
};
