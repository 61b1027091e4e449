#include "forms/FormsRegistration.h"

#include "forms/cardexcept/CardExceptApplyTableViewController.h"
#include "forms/certificate/CertificateApplyDetailTableViewController.h"
#include "forms/leave/LeaveApplyDetailTableViewController.h"
#include "forms/leave/LeaveAttachmentNeedsTableViewController.h"
#include "forms/lists/LeaveApplicationsTableViewController.h"
#include "forms/lists/CardExceptTableViewController.h"
#include "forms/lists/CertificateApplyTableViewController.h"
#include "forms/signoff/WorkflowTableViewController.h"
#include "platform/ui/Storyboard.h"

void registerForms() {
    using hv::Storyboard;
    Storyboard::registerController(LeaveApplicationsTableViewController::kStoryboard, LeaveApplicationsTableViewController::kIdentifier,
                                   [] { return std::make_shared<LeaveApplicationsTableViewController>(); });
    Storyboard::registerController(CardExceptTableViewController::kStoryboard, CardExceptTableViewController::kIdentifier,
                                   [] { return std::make_shared<CardExceptTableViewController>(); });
    Storyboard::registerController(CertificateApplyTableViewController::kStoryboard,
                                   CertificateApplyTableViewController::kIdentifier,
                                   [] { return std::make_shared<CertificateApplyTableViewController>(); });
    Storyboard::registerController(CardExceptApplyTableViewController::kStoryboard,
                                   CardExceptApplyTableViewController::kIdentifier,
                                   [] { return std::make_shared<CardExceptApplyTableViewController>(); });
    Storyboard::registerController(CertificateApplyDetailTableViewController::kStoryboard,
                                   CertificateApplyDetailTableViewController::kIdentifier,
                                   [] { return std::make_shared<CertificateApplyDetailTableViewController>(); });
    Storyboard::registerController(WorkflowTableViewController::kStoryboard, WorkflowTableViewController::kIdentifier,
                                   [] { return std::make_shared<WorkflowTableViewController>(); });
    Storyboard::registerController(LeaveApplyDetailTableViewController::kStoryboard,
                                   LeaveApplyDetailTableViewController::kIdentifier,
                                   [] { return std::make_shared<LeaveApplyDetailTableViewController>(); });
    Storyboard::registerController(LeaveApplyDetailTableViewController::kStoryboard,
                                   LeaveAttachmentNeedsTableViewController::kIdentifier,
                                   [] { return std::make_shared<LeaveAttachmentNeedsTableViewController>(); });
    // The new-application segue; its form registers under the destination identifier.
    Storyboard::registerSegue(LeaveApplicationsTableViewController::kStoryboard, LeaveApplicationsTableViewController::kIdentifier,
                              LeaveApplicationsTableViewController::kNewLeaveSegue,
                              LeaveApplicationsTableViewController::kFormIdentifier, hv::StoryboardSegue::Kind::Push);
}
