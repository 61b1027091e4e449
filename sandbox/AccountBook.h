#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Record.h"
#include "sandbox/KeptFileWriter.h"

namespace hv::sandbox {

// One demo account. The password is kept only as the lower-case hex SHA-256 of the
// salt followed by the password; `user` is the record the server hands out for it
// ("loginUserInfo").
struct Account {
    std::string userNo;
    std::string empName;
    std::string mobile;
    std::string salt;
    std::string passwordHash;
    std::string ownToTestDept;
    Json user;
    HV_RECORD(Account, userNo, empName, mobile, salt, passwordHash, ownToTestDept, user)
};

// A mobile number as anyone may see it: the first three and the last four digits.
std::string maskedMobile(const std::string& number);

// The demo accounts of "accounts.json" in the data folder: a JSON list of Account
// objects. The demo password of every shipped account is "demo1234". An entry with
// no password hash is an employee who has not registered for the app yet.
//
// Registration, password reset and change, and a new mobile number change the accounts in
// memory only (a restart brings back the file's) unless the changes are kept in a file of
// their own (`keepChangesIn`): then each is in the file before it is made, so that a crash
// never brings back a password or a number its owner was told is gone, and one that cannot
// be kept is not made (`NotKept`). The list itself never grows, so `find` stays valid.
class AccountBook {
public:
    // Reads the file; a missing or malformed file leaves the book empty (and says so
    // in the log). Returns whether the file was read.
    bool load(const std::filesystem::path& file);

    const Account* find(const std::string& userNo) const;
    bool checkPassword(const std::string& userNo, const std::string& password) const;
    // Whether the employee has an account (a password is set).
    bool isRegistered(const std::string& userNo) const;
    enum class Change { Made, NotAllowed, NotKept };
    // Gives an unregistered employee an account with this password; not allowed when the
    // employee is unknown or already registered.
    Change enrol(const std::string& userNo, const std::string& password);
    // A new password for a registered employee; not allowed when there is none.
    Change setPassword(const std::string& userNo, const std::string& password);
    const std::vector<Account>& all() const { return accounts_; }
    // Sets one text field of the employee's user record; false for an unknown employee.
    bool setUserField(const std::string& userNo, const std::string& key, const std::string& value);
    // The account's mobile number (its login's and its user record's), once `proven` (the
    // code that allows it, spent only here, when nothing else stands in the way) holds.
    enum class MobileChange { Changed, UnknownAccount, HeldByAnother, NotProven, NotKept };
    MobileChange setMobile(const std::string& userNo, const std::string& number,
                           const std::function<bool()>& proven = {});
    // Takes each account's HR fields (name, mobile, mail, department, sex, factory, rank,
    // grade, short number, marriage) from HR's record of the employee, where HR has one:
    // one book is the truth of a person's HR data.
    void adoptHrRecords(const std::function<const Json*(const std::string& userNo)>& hrRecordOf);
    // A copy of the employee's user record (null for an unknown employee), taken under
    // the lock that `setUserField` writes under.
    Json userOf(const std::string& userNo) const;

    static std::string hashPassword(const std::string& salt, const std::string& password);

    // Keeps the accounts' changes (passwords as their salted hashes, mobile numbers) in
    // `file` from now on, so that they outlast a restart as the sessions they ended do, and
    // takes up those already there for the book's accounts.
    void keepChangesIn(std::filesystem::path file);
    // Returns once every change made so far is in the file.
    void flush();

private:
    Account* findMutable(const std::string& userNo);
    // A new salt and the password's hash under it, once kept, for an account registered
    // or not as `registered` says.
    Change storePassword(const std::string& userNo, const std::string& password, bool registered);
    // Whether the file holds the account as `changed` would make it (always, with no file):
    // only then is the change made. Called in a change's turn, without the book's lock.
    bool writtenAhead(const Account& changed);
    Json contentLocked() const;
    // What the file keeps of an account.
    static Json keptOf(const Account& account);

    // One change at a time, from its first look at the account, across its write, to its
    // making; taken before `mutex_`, which it holds only to look and to make, so that no
    // password check waits for the disk.
    std::mutex changing_;
    // Guards the salts and hashes, which change while the server runs.
    mutable std::mutex mutex_;
    std::vector<Account> accounts_;
    std::set<std::string> changed_;  // the accounts whose password or mobile changed
    // Last: it goes first, writing what is left while the accounts are still here.
    std::unique_ptr<KeptFileWriter> writer_;
};

}  // namespace hv::sandbox
