#pragma once

// Told by the agreement screen in join-only mode when the employee has joined the
// union; the delegate records the membership and closes the agreement.
class ProtocalViewControllerDelegate {
public:
    virtual ~ProtocalViewControllerDelegate() = default;
    virtual void dismissProtocalViewController() = 0;
};
