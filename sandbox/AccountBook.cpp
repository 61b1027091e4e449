/*
 * Holds the accounts in a list loaded from JSON and answers password and registration checks from
 * it. A password or mobile change works on a copy of the account, writes the changed state to the
 * kept file when there is one, and only then alters the list. `changing_` spans that whole
 * sequence, while `mutex_` is held briefly at either end. `load` has to come before
 * `keepChangesIn`, which lays the kept changes over accounts already in the list.
 */
#include "sandbox/AccountBook.h"

#include <openssl/crypto.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "platform/foundation/Crypto.h"
#include "sandbox/KeptFile.h"

namespace hv::sandbox {

std::string maskedMobile(const std::string& number) {
    // Anything but exactly eleven digits is hidden whole, so no part of an odd value shows.
    // "01234567890" becomes "012****7890".
    if (number.size() != 11 || number.find_first_not_of("0123456789") != std::string::npos) return "****";
    return number.substr(0, 3) + "****" + number.substr(7);
}

bool AccountBook::load(const std::filesystem::path& file) {
    accounts_.clear();
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        HV_LOG("sandbox: no accounts file at " + file.string());
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto parsed = parseJson(text.str());
    if (!parsed || !parsed->is_array()) {
        HV_LOG("sandbox: accounts file " + file.string() + " is not a JSON list");
        return false;
    }
    accounts_ = recordsFromJson<Account>(*parsed);
    return true;
}

// Takes no lock itself: methods here call it while holding `mutex_`, which is not recursive. The
// pointer leads straight into `accounts_`, so another `load` makes it invalid.
const Account* AccountBook::find(const std::string& userNo) const {
    for (const auto& a : accounts_)
        if (a.userNo == userNo) return &a;
    return nullptr;
}

bool AccountBook::checkPassword(const std::string& userNo, const std::string& password) const {
    std::lock_guard lock(mutex_);
    const Account* a = find(userNo);
    // An unknown employee and one without a password get the same answer, before any hashing.
    if (!a || a->passwordHash.empty()) return false;
    std::string hash = hashPassword(a->salt, password);
    // The sizes are compared first because CRYPTO_memcmp reads the same number of bytes from both;
    // its time does not depend on where they differ.
    return hash.size() == a->passwordHash.size() &&
           CRYPTO_memcmp(hash.data(), a->passwordHash.data(), hash.size()) == 0;
}

bool AccountBook::isRegistered(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    const Account* a = find(userNo);
    return a && !a->passwordHash.empty();
}

AccountBook::Change AccountBook::enrol(const std::string& userNo, const std::string& password) {
    return storePassword(userNo, password, false);
}

AccountBook::Change AccountBook::setPassword(const std::string& userNo, const std::string& password) {
    return storePassword(userNo, password, true);
}

// Changes the user record alone. The account is not added to `changed_`, and the kept file has no
// place for these fields, so the edit lasts only as long as the loaded list.
bool AccountBook::setUserField(const std::string& userNo, const std::string& key, const std::string& value) {
    std::lock_guard lock(mutex_);
    Account* a = findMutable(userNo);
    if (!a) return false;
    if (!a->user.is_object()) a->user = Json::object();
    a->user[key] = value;
    return true;
}

AccountBook::MobileChange AccountBook::setMobile(const std::string& userNo, const std::string& number,
                                                const std::function<bool()>& proven) {
    std::lock_guard turn(changing_);
    Account changed;
    {
        std::lock_guard lock(mutex_);
        const Account* a = find(userNo);
        if (!a) return MobileChange::UnknownAccount;
        // The employee's own entry is passed over, so setting the number already held is not a
        // clash.
        for (const auto& other : accounts_)
            if (other.userNo != userNo && other.mobile == number) return MobileChange::HeldByAnother;
        changed = *a;
    }
    // Runs with `mutex_` released but `changing_` still held: the callback may read the book, but
    // starting another password or mobile change from it would deadlock.
    if (proven && !proven()) return MobileChange::NotProven;
    changed.mobile = number;
    if (!writtenAhead(changed)) return MobileChange::NotKept;
    std::lock_guard lock(mutex_);
    Account* a = findMutable(userNo);
    a->mobile = number;
    if (!a->user.is_object()) a->user = Json::object();
    a->user["mobilePhone"] = number;
    changed_.insert(userNo);
    return MobileChange::Changed;
}

// `hrRecordOf` is called under `mutex_`, so it must not call back into methods that take that
// lock. Adopting overwrites mobile numbers in memory, so it belongs before `keepChangesIn` if kept
// numbers are to win.
void AccountBook::adoptHrRecords(const std::function<const Json*(const std::string& userNo)>& hrRecordOf) {
    // The user record's key, and HR's.
    static const std::pair<const char*, const char*> kHrFields[] = {
        {"userName", "empName"}, {"mobilePhone", "mobilePhone"}, {"mailAddress", "mailAddress"},
        {"deptNo", "deptNo"},    {"empSex", "empSex"},           {"idFactory", "idFactory"},
        {"idMgr", "idMgr"},      {"infoLongevity", "infoLongevity"}, {"telephone", "telephone"},
        {"isMarried", "isMarried"}};
    std::lock_guard lock(mutex_);
    for (auto& account : accounts_) {
        const Json* hr = hrRecordOf(account.userNo);
        if (!hr || !account.user.is_object()) continue;
        for (const auto& [userKey, hrKey] : kHrFields) account.user[userKey] = jsonText(*hr, hrKey);
        account.empName = jsonText(*hr, "empName");
        account.mobile = jsonText(*hr, "mobilePhone");
    }
}

Json AccountBook::userOf(const std::string& userNo) const {
    std::lock_guard lock(mutex_);
    for (const auto& a : accounts_)
        if (a.userNo == userNo) return a.user;
    return nullptr;
}

Account* AccountBook::findMutable(const std::string& userNo) {
    for (auto& a : accounts_)
        if (a.userNo == userNo) return &a;
    return nullptr;
}

AccountBook::Change AccountBook::storePassword(const std::string& userNo, const std::string& password,
                                              bool registered) {
    std::lock_guard turn(changing_);
    Account changed;
    {
        std::lock_guard lock(mutex_);
        const Account* a = find(userNo);
        // Refuses when the account's state is not the one asked for. Enrolling passes false: an
        // empty hash gives true == false, so it goes ahead, while a set hash gives false == false
        // and is refused.
        if (!a || a->passwordHash.empty() == registered) return Change::NotAllowed;
        changed = *a;
    }
    static const char* hex = "0123456789abcdef";
    changed.salt.clear();
    // Each byte becomes two hex digits, high half first: 0xa7 gives "a7", so eight bytes make a
    // 16-character salt.
    for (unsigned char b : randomBytes(8)) {
        changed.salt += hex[b >> 4];
        changed.salt += hex[b & 15];
    }
    changed.passwordHash = hashPassword(changed.salt, password);
    if (!writtenAhead(changed)) return Change::NotKept;
    std::lock_guard lock(mutex_);
    Account* a = findMutable(userNo);
    // Only these two fields are copied back, not the whole account: `setUserField` does not wait
    // for `changing_` and may have edited the user record during the write.
    a->salt = changed.salt;
    a->passwordHash = changed.passwordHash;
    changed_.insert(userNo);
    return Change::Made;
}

std::string AccountBook::hashPassword(const std::string& salt, const std::string& password) {
    // Stored hashes depend on this order of joining; changing it would make existing passwords
    // fail.
    return sha256Hex(salt + password);
}

}  // namespace hv::sandbox

namespace hv::sandbox {

void AccountBook::keepChangesIn(std::filesystem::path file) {
    const Json kept = readKeptFile(file);
    {
        std::lock_guard lock(mutex_);
        if (kept.is_object())
            for (const auto& entry : kept.items()) {
                const std::string& userNo = entry.key();
                const Json& change = entry.value();
                Account* a = findMutable(userNo);
                if (!a || !change.is_object()) continue;
                const std::string salt = jsonText(change, "salt"), hash = jsonText(change, "passwordHash");
                // Salt and hash are taken together or not at all, since a hash can only be checked
                // with the salt it was made with.
                if (!salt.empty() && !hash.empty()) {
                    a->salt = salt;
                    a->passwordHash = hash;
                }
                const std::string mobile = jsonText(change, "mobile");
                // A kept number that another account now holds is passed over, so the two do not
                // end up sharing it; the entry's password is still taken up.
                const bool taken = std::any_of(accounts_.begin(), accounts_.end(), [&](const Account& other) {
                    return other.userNo != userNo && other.mobile == mobile;
                });
                if (!mobile.empty() && !taken) {
                    a->mobile = mobile;
                    if (!a->user.is_object()) a->user = Json::object();
                    a->user["mobilePhone"] = mobile;
                }
                // Marks the account even if part of its entry was passed over, so later writes
                // still include it, with the values it has now.
                changed_.insert(userNo);
            }
    }
    // The first write is the changes as taken up; a second file replaces the first.
    auto next = std::make_unique<KeptFileWriter>(std::move(file), [this] {
        // Never between a change's write and its making: this content would lack it.
        std::lock_guard turn(changing_);
        std::lock_guard lock(mutex_);
        return contentLocked();
    });
    // Declared after `next`, so the lock is released before the replaced writer is destroyed. That
    // writer's callback takes both locks, and would deadlock if it ran while this one was held.
    std::lock_guard lock(mutex_);
    std::swap(writer_, next);
}

void AccountBook::flush() {
    if (writer_) writer_->flush();
}

bool AccountBook::writtenAhead(const Account& changed) {
    if (!writer_) return true;
    Json content;
    {
        std::lock_guard lock(mutex_);
        // Starts from every change already made, then puts the pending one over it, because the
        // file is written as a whole. Memory still has the old values here, so a failed write
        // needs no undoing.
        content = contentLocked();
    }
    content[changed.userNo] = keptOf(changed);
    return writer_->writeAhead(content);
}

// The caller must hold `mutex_`.
Json AccountBook::contentLocked() const {
    Json content = Json::object();
    for (const std::string& userNo : changed_)
        if (const Account* a = find(userNo))
            content[userNo] = keptOf(*a);
    return content;
}

Json AccountBook::keptOf(const Account& account) {
    // All three values are written even if one changed. An unregistered employee with a new number
    // gets an empty salt and hash, which `keepChangesIn` ignores when reading them back.
    return Json{{"salt", account.salt}, {"passwordHash", account.passwordHash}, {"mobile", account.mobile}};
}

}  // namespace hv::sandbox
