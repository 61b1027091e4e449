#pragma once
#include <string>

struct BankCardApplication;

// What the status codes of a bank-card application mean to the screens.
namespace BankCardStatus {
// "開立", "確認", "作業中", "結案", "駁回" for "0", "1", "3", "4", "X"; empty for others.
std::string text(const std::string& code);
// The state text the form shows: "駁回(reason)" for a rejection with a reason, else `text`.
std::string description(const BankCardApplication& apply);
// Open or rejected: the applicant may still delete or change it.
bool isOpenOrRejected(const std::string& code);
// Submitted or being processed (or a code the app does not know): no new one may be filed.
bool blocksNewApplication(const std::string& code);
}  // namespace BankCardStatus
