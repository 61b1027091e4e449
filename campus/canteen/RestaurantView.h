#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "campus/canteen/RestaInfo.h"
#include "platform/ui/View.h"

namespace hv {
class TextField;
}
class PickerSheet;

// The restaurant field above the week menu: a tap opens two wheels, the positions
// and the restaurants of the position on the first wheel. "確定" writes
// "position-restaurant" into the field and hands on the restaurant's number; a
// position without restaurants chooses nothing.
class RestaurantView : public hv::View {
public:
    static constexpr double kHeight = 45;
    static constexpr const char* kNoName = "暫無信息";
    using Chosen = std::function<void(const std::string& restaNo, const std::string& text)>;

    RestaurantView();
    const char* kind() const override { return "RestaurantView"; }
    // The tree to offer and the text to show (empty: the first restaurant's names).
    void setPlaces(std::vector<RestaInfo> places, const std::string& restText, Chosen chosen);

    std::shared_ptr<hv::TextField> restTextField;

private:
    void checked(std::size_t position, std::size_t restaurant);

    std::vector<RestaInfo> positionArray_;
    std::shared_ptr<PickerSheet> sheet_;
    Chosen chosen_;
};
