#pragma once
#include <functional>
#include <memory>
#include <string>

class FormTextField;
namespace hv {
struct HttpError;
class Label;
class View;
class ViewController;
}  // namespace hv

// The leave's agent, entered by employee number: a letter or digit and 5 to 7 digits,
// never the applicant's own; the server names him, and the mark beside the number says
// whether it did.
class LeaveAgentField {
public:
    LeaveAgentField(hv::ViewController& form, std::shared_ptr<FormTextField> number, std::shared_ptr<hv::Label> name,
                    std::function<void()> named, std::function<void(const hv::HttpError&)> failed);

    // Editing begins: the hint shows over `row`.
    void began(const std::shared_ptr<hv::View>& row);
    // Editing ends for `applicantNo`'s form: the number is checked and, if it may be, named.
    void ended(const std::string& applicantNo);

private:
    hv::ViewController& form_;
    std::shared_ptr<FormTextField> number_;
    std::shared_ptr<hv::Label> name_;
    std::function<void()> named_;
    std::function<void(const hv::HttpError&)> failed_;
};
