#pragma once

// What a list needs of the application form it opens: the form refills itself from
// the record it is given when it comes into view, unless it set `hasTap` to come
// back from one of its own sub-screens.
class ApplicationFormEntry {
public:
    virtual ~ApplicationFormEntry() = default;
    virtual void setHasTap(bool hasTap) = 0;
};
