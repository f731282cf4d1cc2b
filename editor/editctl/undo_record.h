// The undo history: a fixed pool of records that the document owns and every
// control of the document borrows. The head is the newest step, the tail the
// oldest; empty records collect at the tail. Recording takes the tail record,
// so the pool never grows; when it is full, the oldest step is given up whole.
#pragma once

#include <cstdint>
#include <list>
#include <utility>
#include <vector>

enum UndoType : int32_t {
    kUndoEmpty = 0,
    kUndoTyped = 1,            // start = end = offset behind the typed byte
    kUndoDeletedForward = 2,   // the deleted byte and its attribute
    kUndoInserted = 3,         // [start, end) was inserted
    kUndoDeletedRange = 4,     // copies of the removed text and attributes
    kUndoReplaced = 5,         // copies of the replaced text; end = end of the new text
    kUndoDeletedBackward = 6,  // the deleted byte and its attribute
    kUndoOverwritten = 7,      // start = offset behind the overwritten byte
    // A save wrote the soft breaks as line ends and made them line ends in
    // the text too: lineEnds holds the plain positions of those CRs.
    kUndoLineEndsMade = 8,
};

const int kUndoPoolSize = 400;

class CUndoRecord {
public:
    CUndoRecord() = default;
    ~CUndoRecord() { Reset(); }
    CUndoRecord(const CUndoRecord&) = delete;
    CUndoRecord& operator=(const CUndoRecord&) = delete;

    // Frees the copies and sets every field to 0.
    void Reset();
    // Stores copies of length bytes of text and attributes; the text copy
    // gets a terminating zero. Returns false when memory ran out (the record
    // then holds no copies).
    bool SetText(const uint8_t* text, const uint8_t* attr, int32_t length);

    int32_t type = kUndoEmpty;
    int32_t start = 0;
    int32_t end = 0;
    // Types 1, 2, 6, 7: the affected byte and its attribute.
    uint8_t byte = 0;
    uint8_t byteAttr = 0;
    // Types 4, 5: owned copies of end - start bytes (text NUL-terminated).
    uint8_t* copyText = nullptr;
    uint8_t* copyAttr = nullptr;
    // Undone together with the older record below it: the later records of
    // one user action made of several edits (a text dragged to another
    // place is deleted there and inserted here).
    bool withOlder = false;
    // The record's number in the order of recording (kept by the list).
    uint32_t seq = 0;
    // Type 8: the CRs made, in order, and the layout they were made in
    // (wrap column, wrap on words, tab width).
    std::vector<int32_t> lineEnds;
    // Types 2, 4, 5, 6: the marks that stood in the text the record puts
    // back, as mark id and plain offset from start, so that its undo puts
    // each mark back on its character exactly.
    std::vector<std::pair<int32_t, int32_t>> marks;
    int32_t wrapWidth = 0;
    int32_t wrapOnWords = 0;
    int32_t tabWidth = 0;
};

class CUndoList {
public:
    explicit CUndoList(int size = kUndoPoolSize);
    ~CUndoList();
    CUndoList(const CUndoList&) = delete;
    CUndoList& operator=(const CUndoList&) = delete;

    // Takes the oldest record off the tail, resets it and puts it at the
    // head. When the pool is full, the oldest step goes whole first: its
    // records all become empty, so that no step is ever kept in part.
    CUndoRecord& TakeForRecording();
    CUndoRecord& Head() { return *records_.front(); }
    // Resets the head record and moves it to the tail.
    void DropHead();
    void EmptyAll();
    int Size() const { return static_cast<int>(records_.size()); }
    // Names the text's place in its history: the newest record's number,
    // or with no record left, the number of the last one the pool gave up
    // (a fresh number after EmptyAll). The same mark means the same text.
    uint32_t TopMark() const;

private:
    void DropOldestStep();

    std::list<CUndoRecord*> records_;
    uint32_t next_ = 0;
    uint32_t base_ = 0;
};
