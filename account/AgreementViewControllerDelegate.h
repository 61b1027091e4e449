#pragma once

// Told by the agreement screen in join-only mode when the employee has joined the
// union; the delegate records the membership and closes the agreement.
class AgreementViewControllerDelegate {
public:
    virtual ~AgreementViewControllerDelegate() = default;
    virtual void dismissAgreementViewController() = 0;
};
