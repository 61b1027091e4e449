#include "mall/records/BonusGoodsInfo.h"

#include <algorithm>
#include <cmath>

#include "core/records/ImgInfo.h"
#include "platform/foundation/CheckedNumber.h"

double BonusGoodsInfo::progress() const {
    const double total = totalNeedSell.value_or(0), sold = haveSell.value_or(0);
    // No shares at all reads as nothing sold, not as a division by zero.
    if (!(total > 0)) return 0;
    return std::clamp(sold / total, 0.0, 1.0);
}

int BonusGoodsInfo::percent() const {
    // In single precision, as the bar is drawn: 37 of 200 is 18 %.
    return static_cast<int>(std::trunc(static_cast<float>(progress()) * 100.0f));
}

long long BonusGoodsInfo::remaining() const {
    const long long total = hv::clampedInteger<long long>(totalNeedSell.value_or(0));
    const long long sold = hv::clampedInteger<long long>(haveSell.value_or(0));
    const long long held = std::max(0LL, hv::clampedInteger<long long>(heldSell.value_or(0)));
    return std::max(0LL, hv::saturatingSubtract(hv::saturatingSubtract(total, sold), held));
}

std::string BonusGoodsInfo::firstPictureUrl() const {
    return ImgInfo::firstUrlOf(imgInfo);
}
