#include "editor/editctl/text_anchors.h"

#include "editor/editctl/text_state.h"

#include <algorithm>

int CTextAnchors::Add(int plain)
{
    const int id = next_++;
    marks_.emplace_back(id, std::max(0, plain));
    return id;
}

void CTextAnchors::Remove(int id)
{
    marks_.erase(std::remove_if(marks_.begin(), marks_.end(), [id](const auto& m) { return m.first == id; }),
                 marks_.end());
}

int CTextAnchors::At(int id) const
{
    for (const auto& m : marks_)
        if (m.first == id)
            return m.second;
    return -1;
}

void CTextAnchors::Set(int id, int plain)
{
    for (auto& m : marks_)
        if (m.first == id)
            m.second = std::max(0, plain);
}

bool CTextAnchors::AnyIn(int from, int to) const
{
    for (const auto& m : marks_)
        if (m.second >= from && m.second < to)
            return true;
    return false;
}

void CTextAnchors::Clamp(int length)
{
    for (auto& m : marks_)
        m.second = std::max(0, std::min(m.second, length));
}

void CTextAnchors::Replaced(int from, const std::string& oldText, const std::string& newText)
{
    // What the two texts share at their ends stayed where it was.
    size_t head = 0;
    const size_t shorter = std::min(oldText.size(), newText.size());
    while (head < shorter && oldText[head] == newText[head])
        ++head;
    size_t tail = 0;
    while (tail < shorter - head &&
           oldText[oldText.size() - 1 - tail] == newText[newText.size() - 1 - tail])
        ++tail;
    if (head == oldText.size() && head == newText.size())
        return;
    const int start = from + static_cast<int>(head);
    const std::string removed = oldText.substr(head, oldText.size() - tail - head);
    const std::string inserted = newText.substr(head, newText.size() - tail - head);
    const int oldEnd = start + static_cast<int>(removed.size());
    const int newLen = static_cast<int>(inserted.size());
    const int delta = newLen - static_cast<int>(removed.size());

    // The edit that puts back what an earlier one took, where it took it.
    const Displaced* back = nullptr;
    for (auto d = displaced_.rbegin(); d != displaced_.rend() && !back; ++d)
        if (d->start == start && d->inserted == removed && d->removed == inserted)
            back = &*d;
    Displaced kept;
    kept.start = start;
    for (auto& m : marks_) {
        if (m.second < start)
            continue;
        const bool restored = back && std::any_of(back->marks.begin(), back->marks.end(),
                                                  [&m](const auto& k) { return k.first == m.first; });
        if (restored)
            continue; // put back below, with the other marks the earlier edit moved
        if (m.second >= oldEnd) {
            m.second += delta;
            continue;
        }
        kept.marks.emplace_back(m.first, m.second - start);
        // Inside the replaced part: the same line of it, counted from its
        // start, where the new text has that many lines.
        int lines = 0;
        for (int i = start; i < m.second; ++i)
            lines += removed[static_cast<size_t>(i - start)] == '\r';
        int at = 0;
        if (lines > 0) {
            at = newLen;
            int seen = 0;
            for (int i = 0; i < newLen; ++i)
                if (inserted[static_cast<size_t>(i)] == '\r' && ++seen == lines) {
                    at = i + 1;
                    break;
                }
        }
        m.second = start + at;
    }
    if (back) {
        for (const auto& k : back->marks)
            Set(k.first, start + k.second);
        displaced_.erase(displaced_.begin() + (back - displaced_.data()));
    }
    // Kept replacements behind the edit move with the text; those it
    // overlaps cannot be put back any more.
    std::vector<Displaced> still;
    for (auto& d : displaced_) {
        const int dEnd = d.start + static_cast<int>(d.inserted.size());
        if (dEnd <= start && !(dEnd == start && d.start == start && removed.empty())) {
            still.push_back(std::move(d));
        } else if (d.start >= oldEnd) {
            d.start += delta;
            still.push_back(std::move(d));
        }
    }
    displaced_ = std::move(still);
    if (!kept.marks.empty()) {
        kept.removed = removed;
        kept.inserted = inserted;
        displaced_.push_back(std::move(kept));
        if (displaced_.size() > kDisplacedKept)
            displaced_.erase(displaced_.begin());
    }
}

int AddLineMark(CTextState& state, FileLine line)
{
    int offset = 0;
    if (state.HasBuffers() && line.Value() > 0) {
        int found = 0;
        offset = state.store.AfterNthBreak(line.Value(), false, &found);
        if (offset < 0)
            offset = found > 0 ? state.store.AfterNthBreak(found, false, &found) : 0;
    }
    return state.anchors.Add(state.HasBuffers() ? state.store.Plain(offset) : 0);
}

FileLine LineOfMark(const CTextState& state, int id)
{
    const int plain = state.anchors.At(id);
    if (plain <= 0 || !state.HasBuffers())
        return FileLine(0);
    const int offset = std::min(state.store.FromPlain(plain), state.length);
    return FileLine(offset > 0 ? state.store.CountBreaks(0, offset, false) : 0);
}
