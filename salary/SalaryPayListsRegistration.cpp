/*
 * Ties the identifiers of the pay-list, salary-report and bank-card screens to factories that
 * create them. It has to run before one of these screens is asked for by identifier. Seven
 * factories take no input, while the bank-card form's factory also reads the values passed at
 * creation, so its record is in place before the caller receives the form.
 */
#include "salary/SalaryPayListsRegistration.h"

#include "platform/ui/Storyboard.h"
#include "salary/bankcard/BankCardDetailTableViewController.h"
#include "salary/bankcard/BankCardTableViewController.h"
#include "salary/bankcard/BankCardNotesTableViewController.h"
#include "salary/paylist/AllowanceTableViewController.h"
#include "salary/paylist/BonusTableViewController.h"
#include "salary/paylist/SalaryTableViewController.h"
#include "salary/report/SalaryReportSearchTableViewController.h"
#include "salary/report/SalaryReportTableViewController.h"

void registerSalaryPayLists() {
    using hv::Storyboard;
    // All eight entries share this board name, so the identifiers alone tell them apart; a new
    // screen needs one not used on this board.
    const char* service = "Service";
    // Each call of the factory makes a fresh controller, so no field values or loaded data carry
    // over from an earlier visit.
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
    // The form takes the application it shows at creation: the record itself (the list),
    // {"oneBankCardApply": record} (a notice) or nothing (a new application).
    Storyboard::registerController(
        service, BankCardDetailTableViewController::kIdentifier,
        Storyboard::ValuesFactory([](const hv::Json& values) -> std::shared_ptr<hv::ViewController> {
            // The form is created first and filled only if the values contain an application.
            auto form = std::make_shared<BankCardDetailTableViewController>();
            // When applyFromValues finds no record the setter is not called, and the form stays as
            // constructed, ready for a new application.
            if (auto apply = BankCardDetailTableViewController::applyFromValues(values))
                form->setOneBankCardApply(*apply);
            // Returned as the base controller type, which the lambda names explicitly because the
            // local pointer has the form's own type.
            return form;
        }));
    // The notes screen takes no values, so the plain factory is enough.
    Storyboard::registerController(service, BankCardNotesTableViewController::kIdentifier,
                                   [] { return std::make_shared<BankCardNotesTableViewController>(); });
}
