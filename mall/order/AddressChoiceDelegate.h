#pragma once

struct UserAddress;

// Takes the delivery address the user picked on the address list.
class AddressChoiceDelegate {
public:
    virtual ~AddressChoiceDelegate() = default;
    virtual void reloadAddress(const UserAddress& address) = 0;
};
