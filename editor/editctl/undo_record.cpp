/*
 * Holds the undo pool's records and recycles them without allocating. TakeForRecording moves the
 * tail record to the head under a new number, and DropHead sends the head back to the tail. When
 * the tail is still in use, the oldest step is cleared first. next_ numbers the records, and base_
 * keeps a number for TopMark when no record is left.
 */
#include "editor/editctl/undo_record.h"

#include <cstdlib>
#include <cstring>

void CUndoRecord::Reset()
{
    std::free(copyText);
    std::free(copyAttr);
    copyText = nullptr;
    copyAttr = nullptr;
    type = kUndoEmpty;
    start = end = 0;
    byte = byteAttr = 0;
    withOlder = false;
    // Swapping with an empty vector frees the capacity, so a recycled record keeps no memory from
    // its last use.
    std::vector<int32_t>().swap(lineEnds);
    std::vector<std::pair<int32_t, int32_t>>().swap(marks);
    wrapWidth = wrapOnWords = tabWidth = 0;
}

bool CUndoRecord::SetText(const uint8_t* text, const uint8_t* attr, int32_t length)
{
    std::free(copyText);
    std::free(copyAttr);
    copyText = nullptr;
    copyAttr = nullptr;
    if (length < 0)
        length = 0;
    // The extra byte gives even a zero length one-byte buffers that hold just the terminating
    // zero.
    uint8_t* t = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length) + 1));
    uint8_t* a = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(length) + 1));
    if (!t || !a) {
        std::free(t);
        std::free(a);
        return false;
    }
    if (length) {
        std::memcpy(t, text, static_cast<size_t>(length));
        if (attr)
            std::memcpy(a, attr, static_cast<size_t>(length));
        else
            std::memset(a, 0, static_cast<size_t>(length));
    }
    t[length] = 0;
    a[length] = 0;
    copyText = t;
    copyAttr = a;
    return true;
}

CUndoList::CUndoList(int size)
{
    // The pool keeps at least one record, so front() and back() always exist.
    if (size < 1)
        size = 1;
    for (int i = 0; i < size; ++i)
        records_.push_back(new CUndoRecord);
}

CUndoList::~CUndoList()
{
    for (CUndoRecord* r : records_)
        delete r;
}

void CUndoList::DropOldestStep()
{
    // The oldest record and the newer ones that are undone with it are one
    // step: kept in part, an undo would take back half of what the user
    // did. The history begins behind the whole step then.
    auto it = std::prev(records_.end());
    // Walks from the tail past empty records to the oldest record in use; an all-empty pool drops
    // nothing.
    while ((*it)->type == kUndoEmpty) {
        if (it == records_.begin())
            return;
        --it;
    }
    for (;;) {
        CUndoRecord& r = **it;
        base_ = r.seq;
        r.Reset();
        if (it == records_.begin())
            break;
        --it;
        // A newer record that has withOlder set belongs to the same step and is cleared too.
        if (!(*it)->withOlder || (*it)->type == kUndoEmpty)
            break;
    }
}

CUndoRecord& CUndoList::TakeForRecording()
{
    if (records_.back()->type != kUndoEmpty)
        DropOldestStep();
    records_.splice(records_.begin(), records_, std::prev(records_.end()));
    CUndoRecord& r = *records_.front();
    r.Reset();
    // Pre-increment starts numbering at 1, so a new record differs from the initial base_ of 0.
    r.seq = ++next_;
    return r;
}

uint32_t CUndoList::TopMark() const
{
    const CUndoRecord& head = *records_.front();
    return head.type != kUndoEmpty ? head.seq : base_;
}

void CUndoList::DropHead()
{
    records_.front()->Reset();
    records_.splice(records_.end(), records_, records_.begin());
}

void CUndoList::EmptyAll()
{
    // A fresh number makes TopMark differ from every mark given before.
    base_ = ++next_;
    for (CUndoRecord* r : records_)
        r->Reset();
}
