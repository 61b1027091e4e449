#pragma once
#include <memory>

#include "platform/ui/View.h"

namespace hv {
class Label;
}
struct FormHeader;

// The block at the top of every application form: form number, applicant, the
// person the form is for, mobile number and WeChat id. Forms may write the labels
// directly after their own look-ups.
class FormHeaderView : public hv::View {
public:
    static constexpr double kHeight = 130;

    FormHeaderView();
    static std::shared_ptr<FormHeaderView> formHeaderView();

    // Fills the block from the head of any application body.
    void viewWithFormHeader(const FormHeader& header);

    std::shared_ptr<hv::Label> formNoLabel, createrLabel, userLabel, telLabel, weChatLabel;
    std::shared_ptr<hv::Label> telName, weChatName;

    void layoutSubviews() override;

private:
    std::shared_ptr<hv::Label> formNoName_, createrName_, userName_;
};
