// DocumentId: how the editor names one open document, in the shell and
// below it (symbol records and the source browser's scans carry it; they
// never see the document object). The shell's document registry gives
// every document its own when it is made, and a number is never given
// twice in a run: an id kept past its document's closing (in a posted
// message, a symbol found by a scan, a bookmark) finds no document, never
// another one that came to the same place in memory. Only the registry
// turns an id back into its document.
#pragma once

class DocumentId {
public:
    DocumentId() = default;
    explicit DocumentId(unsigned value) : value_(value) {}

    unsigned Value() const { return value_; }
    // False for the id of no document.
    explicit operator bool() const { return value_ != 0; }

    friend bool operator==(DocumentId a, DocumentId b) { return a.value_ == b.value_; }
    friend bool operator!=(DocumentId a, DocumentId b) { return a.value_ != b.value_; }
    // An order of no meaning, for keeping ids in maps.
    friend bool operator<(DocumentId a, DocumentId b) { return a.value_ < b.value_; }

private:
    unsigned value_ = 0;
};
