#pragma once

// What a section of the filing form tells the form (held weakly).
class FilingSectionDelegate {
public:
    virtual ~FilingSectionDelegate() = default;
    // A field of the section ended editing: the form checks its buttons again.
    virtual void sectionEdited() {}
};
