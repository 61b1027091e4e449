/*
 * Shows an application's head as five caption and value pairs, one under another. The constructor
 * creates the labels without frames and leaves the values empty; viewWithFormHeader fills in the
 * texts and asks for a layout, and layoutSubviews then places each pair from the current width. It
 * can be called again for another record, since every value is overwritten.
 */
#include "forms/views/FormHeaderView.h"

#include "forms/model/FormHeader.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {
constexpr const char* kNoInfo = "暫無信息";
constexpr double kRowHeight = 26;
constexpr double kCaptionWidth = 80;

std::shared_ptr<hv::Label> makeLabel(hv::View& parent, const char* text, hv::Color color) {
    auto label = std::make_shared<hv::Label>();
    label->setFont(hv::Font::systemFontOfSize(14));
    label->setTextColor(color);
    if (text) label->setText(text);
    parent.addSubview(label);
    return label;
}

// Both parts are needed: a number without a name gives the placeholder, not half a pair.
std::string joined(const std::string& number, const std::string& name) {
    return !number.empty() && !name.empty() ? number + "-" + name : kNoInfo;
}
std::string orNoInfo(const std::string& text) { return text.empty() ? kNoInfo : text; }
}  // namespace

FormHeaderView::FormHeaderView() : hv::View(hv::Rect(0, 0, hv::Screen::mainSize().width, kHeight)) {
    auto gray = hv::Color::gray();
    formNoName_ = makeLabel(*this, "表單編號:", gray);
    formNoLabel = makeLabel(*this, nullptr, hv::Color::black());
    createrName_ = makeLabel(*this, "填單人:", gray);
    createrLabel = makeLabel(*this, nullptr, hv::Color::black());
    userName_ = makeLabel(*this, "申請人:", gray);
    userLabel = makeLabel(*this, nullptr, hv::Color::black());
    telName = makeLabel(*this, "手機號碼:", gray);
    telLabel = makeLabel(*this, nullptr, hv::Color::black());
    weChatName = makeLabel(*this, "微信號:", gray);
    weChatLabel = makeLabel(*this, nullptr, hv::Color::black());
}

std::shared_ptr<FormHeaderView> FormHeaderView::formHeaderView() { return std::make_shared<FormHeaderView>(); }

void FormHeaderView::viewWithFormHeader(const FormHeader& header) {
    hv::Rect f = frame();
    // Only the width follows the screen; origin and height stay as the owner of the view set them.
    setFrame(hv::Rect(f.origin.x, f.origin.y, hv::Screen::mainSize().width, f.size.height));
    formNoLabel->setText(header.formNo.empty() ? "此項將由系統自動生成" : header.formNo);
    createrLabel->setText(joined(header.applyEmpNo, header.applyEmpName));
    userLabel->setText(joined(header.empNo, header.empName));
    telLabel->setText(orNoInfo(header.mobilePhoneNo));
    weChatLabel->setText(orNoInfo(header.weChatNo));
    setNeedsLayout();
}

void FormHeaderView::layoutSubviews() {
    double width = bounds().size.width;
    const std::shared_ptr<hv::Label>* rows[][2] = {{&formNoName_, &formNoLabel}, {&createrName_, &createrLabel},
                                                   {&userName_, &userLabel},     {&telName, &telLabel},
                                                   {&weChatName, &weChatLabel}};
    double y = 0;
    // A value starts at 95 and ends 15 short of the right edge: at width 375 it is 375 - 80 - 30 =
    // 265 wide. Five rows of 26 take 130, which the view's height has to cover, and a new pair
    // must be added to the table above to get a frame.
    for (auto& row : rows) {
        (*row[0])->setFrame(hv::Rect(15, y, kCaptionWidth, kRowHeight));
        (*row[1])->setFrame(hv::Rect(15 + kCaptionWidth, y, width - kCaptionWidth - 30, kRowHeight));
        y += kRowHeight;
    }
}
