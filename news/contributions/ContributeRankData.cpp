#include "news/contributions/ContributeRankData.h"

#include "platform/foundation/Format.h"

std::string ContributeRankData::accessRate() const {
    long long submitted = deptConNum.value_or(0);
    if (submitted <= 0) return "0.0%";
    // Single precision, as the rate has always been figured.
    float rate = static_cast<float>(accessNum.value_or(0)) / static_cast<float>(submitted) * 100.0f;
    return hv::format("%.1f%%", static_cast<double>(rate));
}
