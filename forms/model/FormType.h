#pragma once

// How a form names its type towards the sign-off screen: the form-type code chooses
// the sign-off header's title and the state handed back after a start; the process
// code is the server's process definition, sent as "formNo" in workflow requests.
struct FormType {
    const char* whichPage;
    const char* signNo;
    const char* title;
    const char* codeAfterStart;

    static const FormType& leave();
    static const FormType& cardExcept();
    static const FormType& marriageAndBirth();
    static const FormType& cashGift();
    static const FormType& nursingFiling();
    static const FormType& womenLounge();
    static const FormType& clubJoin();
};
