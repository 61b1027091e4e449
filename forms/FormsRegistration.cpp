/*
 * Tells the storyboard registry how to make each screen of the applications: a storyboard name and
 * an identifier are paired with a factory, so registering builds no screen itself. List screens
 * and the workflow screen are made plain, while the three application forms go through formWith,
 * which can fill them from the values handed over at creation. The registration has to run before
 * a screen is asked for by its identifier.
 */
#include "forms/FormsRegistration.h"

#include "forms/cardexcept/CardExceptApplyTableViewController.h"
#include "forms/certificate/CertificateApplyDetailTableViewController.h"
#include "forms/leave/LeaveApplyDetailTableViewController.h"
#include "forms/leave/LeaveAttachmentNeedsTableViewController.h"
#include "forms/lists/LeaveApplicationsTableViewController.h"
#include "forms/lists/CardExceptTableViewController.h"
#include "forms/lists/CertificateApplyTableViewController.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Storyboard.h"

namespace {
// A form made with the application handed over at its creation under `key` (a notice
// opened from the message centre); without one it starts a new application.
template <class Form, class Record>
hv::Storyboard::ValuesFactory formWith(const char* key, void (Form::*set)(const Record&)) {
    // The factory keeps the key as a bare pointer, so the text must live as long as the
    // registration; the string literals passed below do. Form and Record are both deduced from the
    // setter.
    return [key, set](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
        auto form = std::make_shared<Form>();
        // A missing key or a value that is not an object leaves the form untouched. Otherwise the
        // setter runs before the form is returned, so the record is in place before the form is
        // shown.
        if (const hv::Json* record = hv::jsonFind(values, key); record && record->is_object())
            ((*form).*set)(hv::recordFromJson<Record>(*record));
        return form;
    };
}
}  // namespace

void registerForms() {
    using hv::Storyboard;
    Storyboard::registerController(LeaveApplicationsTableViewController::kStoryboard, LeaveApplicationsTableViewController::kIdentifier,
                                   [] { return std::make_shared<LeaveApplicationsTableViewController>(); });
    Storyboard::registerController(CardExceptTableViewController::kStoryboard, CardExceptTableViewController::kIdentifier,
                                   [] { return std::make_shared<CardExceptTableViewController>(); });
    Storyboard::registerController(CertificateApplyTableViewController::kStoryboard,
                                   CertificateApplyTableViewController::kIdentifier,
                                   [] { return std::make_shared<CertificateApplyTableViewController>(); });
    // The key is a contract with whoever opens the form: a record handed over under another name
    // is ignored and a blank form appears.
    Storyboard::registerController(CardExceptApplyTableViewController::kStoryboard,
                                   CardExceptApplyTableViewController::kIdentifier,
                                   formWith("excptInfo", &CardExceptApplyTableViewController::setExcptInfo));
    Storyboard::registerController(CertificateApplyDetailTableViewController::kStoryboard,
                                   CertificateApplyDetailTableViewController::kIdentifier,
                                   formWith("oneCerApplyB", &CertificateApplyDetailTableViewController::setOneCerApplyB));
    Storyboard::registerController(WorkflowTableViewController::kStoryboard, WorkflowTableViewController::kIdentifier,
                                   [] { return std::make_shared<WorkflowTableViewController>(); });
    Storyboard::registerController(LeaveApplyDetailTableViewController::kStoryboard,
                                   LeaveApplyDetailTableViewController::kIdentifier,
                                   formWith("oneLeave", &LeaveApplyDetailTableViewController::setOneLeave));
    // This screen lives in the leave form's storyboard, so it takes that storyboard name with an
    // identifier of its own.
    Storyboard::registerController(LeaveApplyDetailTableViewController::kStoryboard,
                                   LeaveAttachmentNeedsTableViewController::kIdentifier,
                                   [] { return std::make_shared<LeaveAttachmentNeedsTableViewController>(); });
    // The new-application segue; its form registers under the destination identifier.
    Storyboard::registerSegue(LeaveApplicationsTableViewController::kStoryboard, LeaveApplicationsTableViewController::kIdentifier,
                              LeaveApplicationsTableViewController::kNewLeaveSegue,
                              LeaveApplicationsTableViewController::kFormIdentifier, hv::StoryboardSegue::Kind::Push);
}
