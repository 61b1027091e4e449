/*
 * Hands the storyboard registry one factory lambda per payslip screen, each of which makes a fresh
 * controller when it is called, then goes on to the welfare and pay-list registrations, so that
 * one call to registerSalary covers those groups too.
 */
#include "salary/SalaryRegistration.h"
#include "salary/WelfareRegistration.h"

#include "platform/ui/Storyboard.h"
#include "salary/SalaryPayListsRegistration.h"
#include "salary/details/SalaryFineTableViewController.h"
#include "salary/payslip/NeedToKnowViewController.h"
#include "salary/payslip/SalaryContactUsTableViewController.h"
#include "salary/payslip/SalaryViewController.h"

void registerSalary() {
    using hv::Storyboard;
    // The four screens below share this one board name, taken from SalaryViewController, so
    // changing that constant moves all of them.
    const char* service = SalaryViewController::kStoryboard;
    Storyboard::registerController(service, SalaryViewController::kIdentifier,
                                   [] { return std::make_shared<SalaryViewController>(); });
    Storyboard::registerController(service, NeedToKnowViewController::kIdentifier,
                                   [] { return std::make_shared<NeedToKnowViewController>(); });
    Storyboard::registerController(service, SalaryContactUsTableViewController::kIdentifier,
                                   [] { return std::make_shared<SalaryContactUsTableViewController>(); });
    Storyboard::registerController(service, SalaryFineTableViewController::kIdentifier,
                                   [] { return std::make_shared<SalaryFineTableViewController>(); });
    registerWelfare();
    registerSalaryPayLists();
}
