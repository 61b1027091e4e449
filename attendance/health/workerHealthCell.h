/*
 * Declares a table cell that holds one health-check record by value beside the labels for its
 * seven values.
 */
#pragma once
#include <memory>

#include "attendance/health/workerHealth.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
}

// One health check: who, when, the items, where, the type, the result and the advice.
class workerHealthCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "workerHealthCell";

    const char* kind() const override { return "workerHealthCell"; }
    // The word struct is needed: inside this class the accessor's name hides the type of the same
    // name, here and in the declarations below.
    const struct workerHealth& workerHealth() const { return workerHealth_; }
    void setWorkerHealth(const struct workerHealth& record);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> NonameLable, DateLable, ItemLable, HospitalLable, TypeLable, ResultLable, SuggestionLable;

    workerHealthCell();

private:
    struct workerHealth workerHealth_;
    std::vector<std::shared_ptr<hv::Label>> captions_;
};
