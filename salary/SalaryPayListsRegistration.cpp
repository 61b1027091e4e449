#include "salary/SalaryPayListsRegistration.h"

#include "platform/ui/Storyboard.h"
#include "salary/bankcard/BankCardTableViewController.h"
#include "salary/paylist/AllowanceTableViewController.h"
#include "salary/paylist/BonusTableViewController.h"
#include "salary/paylist/SalaryTableViewController.h"
#include "salary/report/SalaryReportSearchTableViewController.h"
#include "salary/report/SalaryReportTableViewController.h"

void registerSalaryPayLists() {
    using hv::Storyboard;
    const char* service = "Service";
    Storyboard::registerController(service, SalaryTableViewController::kIdentifier,
                                   [] { return std::make_shared<SalaryTableViewController>(); });
    Storyboard::registerController(service, AllowanceTableViewController::kIdentifier,
                                   [] { return std::make_shared<AllowanceTableViewController>(); });
    Storyboard::registerController(service, BonusTableViewController::kIdentifier,
                                   [] { return std::make_shared<BonusTableViewController>(); });
    Storyboard::registerController(service, SalaryReportSearchTableViewController::kIdentifier,
                                   [] { return std::make_shared<SalaryReportSearchTableViewController>(); });
    Storyboard::registerController(service, SalaryReportTableViewController::kIdentifier,
                                   [] { return std::make_shared<SalaryReportTableViewController>(); });
    Storyboard::registerController(service, BankCardTableViewController::kIdentifier,
                                   [] { return std::make_shared<BankCardTableViewController>(); });
}
