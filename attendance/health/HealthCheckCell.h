#pragma once
#include <memory>

#include "attendance/health/HealthCheck.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Label;
}

// One health check: who, when, the items, where, the type, the result and the advice.
class HealthCheckCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "workerHealthCell";

    const char* kind() const override { return "HealthCheckCell"; }
    const struct HealthCheck& healthCheck() const { return workerHealth_; }
    void setWorkerHealth(const struct HealthCheck& record);
    void layoutSubviews() override;

    std::shared_ptr<hv::Label> NonameLable, DateLable, ItemLable, HospitalLable, TypeLable, ResultLable, SuggestionLable;

    HealthCheckCell();

private:
    struct HealthCheck workerHealth_;
    std::vector<std::shared_ptr<hv::Label>> captions_;
};
