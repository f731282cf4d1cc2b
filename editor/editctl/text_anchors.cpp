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

std::vector<std::pair<int, int>> CTextAnchors::Within(int from, int to) const
{
    std::vector<std::pair<int, int>> in;
    for (const auto& m : marks_)
        if (m.second >= from && m.second < to)
            in.emplace_back(m.first, m.second - from);
    return in;
}

void CTextAnchors::SetUndoing(bool undoing)
{
    undoing_ = undoing;
    if (undoing) {
        displaced_.clear();
        last_ = Deletion();
    }
}

void CTextAnchors::Clamp(int length)
{
    for (auto& m : marks_)
        m.second = std::max(0, std::min(m.second, length));
}

// Inside a replaced part: the same line of it, counted from its start,
// where the new text has that many lines; else the new text's end.
static int SameLine(const std::string& before, int offset, const std::string& after)
{
    int lines = 0;
    for (int i = 0; i < offset; ++i)
        lines += before[static_cast<size_t>(i)] == '\r';
    if (lines == 0)
        return 0;
    int seen = 0;
    for (size_t i = 0; i < after.size(); ++i)
        if (after[i] == '\r' && ++seen == lines)
            return static_cast<int>(i) + 1;
    return static_cast<int>(after.size());
}

static bool is_blank(char c)
{
    return c == ' ' || c == '\t';
}

static bool is_word(char c)
{
    return c != ' ' && c != '\t' && c != '\r' && c != '\n';
}

// Whether after holds the words of before in their order: the change moved
// only blanks, tabs and line ends (a new layout of the lines, as the C
// formatter makes it).
static bool same_words(const std::string& before, const std::string& after)
{
    size_t i = 0, j = 0;
    for (;;) {
        while (i < before.size() && !is_word(before[i]))
            ++i;
        while (j < after.size() && !is_word(after[j]))
            ++j;
        if (i == before.size() || j == after.size())
            return i == before.size() && j == after.size();
        if (before[i++] != after[j++])
            return false;
    }
}

// The places in after of offsets in before (ascending) when both hold the
// same words: before a word, the same word; at blanks, the next word of the
// line; with no word behind it on its line, behind the word before it and
// as many line ends as stood between them, as far as after has them before
// its next word.
static std::vector<int> word_places(const std::string& before, const std::vector<int>& offsets,
                                    const std::string& after)
{
    std::vector<int> places;
    size_t ib = 0, ia = 0, wordEnd = 0;
    for (int offset : offsets) {
        const size_t o = std::min(static_cast<size_t>(std::max(offset, 0)), before.size());
        for (; ib < o; ++ib) {
            if (!is_word(before[ib]))
                continue;
            while (ia < after.size() && !is_word(after[ia]))
                ++ia;
            ia = std::min(ia + 1, after.size()); // behind its counterpart
            wordEnd = ib + 1;
        }
        size_t j = o;
        while (j < before.size() && is_blank(before[j]))
            ++j;
        size_t k = ia;
        if (j < before.size() && is_word(before[j])) {
            while (k < after.size() && !is_word(after[k]))
                ++k;
        } else {
            long lineEnds = static_cast<long>(std::count(before.begin() + static_cast<long>(wordEnd),
                                                         before.begin() + static_cast<long>(o), '\r'));
            for (; lineEnds > 0 && k < after.size() && !is_word(after[k]); ++k)
                lineEnds -= after[k] == '\r';
        }
        places.push_back(static_cast<int>(k));
    }
    return places;
}

void CTextAnchors::Replaced(int from, const std::string& oldText, const std::string& newText)
{
    // What the two texts share at their ends stayed where it was. The end
    // is matched first: an edit starts at from and the rest of its region
    // is the old text laid out again, so text inserted at from is not taken
    // for text inserted further on that happens to read the same.
    const size_t shorter = std::min(oldText.size(), newText.size());
    size_t tail = 0;
    while (tail < shorter && oldText[oldText.size() - 1 - tail] == newText[newText.size() - 1 - tail])
        ++tail;
    size_t head = 0;
    while (head < shorter - tail && oldText[head] == newText[head])
        ++head;
    if (tail + head == oldText.size() && tail + head == newText.size())
        return; // the plain text stayed (a new layout)
    if (undoing_) {
        const int start = from + static_cast<int>(head);
        const int oldEnd = from + static_cast<int>(oldText.size() - tail);
        const int delta = static_cast<int>(newText.size()) - static_cast<int>(oldText.size());
        for (auto& m : marks_)
            if (m.second >= oldEnd)
                m.second += delta;
            else if (m.second > start)
                m.second = start;
        return;
    }
    // A replacement that keeps the words and moves only blanks and line
    // ends (the C formatter's) lays the same text out anew: every mark of
    // it stays with its word, wherever its line now breaks. The whole
    // region counts, so that the edit that takes it back finds it again.
    const bool relaid = !oldText.empty() && !newText.empty() && AnyIn(from, from + static_cast<int>(oldText.size())) &&
                        same_words(oldText, newText);
    if (relaid)
        head = tail = 0;
    const int start = from + static_cast<int>(head);
    const std::string removed = oldText.substr(head, oldText.size() - tail - head);
    const std::string inserted = newText.substr(head, newText.size() - tail - head);
    const int oldEnd = start + static_cast<int>(removed.size());
    const int delta = static_cast<int>(inserted.size()) - static_cast<int>(removed.size());
    auto entry = [this](int id) {
        for (auto& d : displaced_)
            if (d.id == id)
                return &d;
        return static_cast<Displaced*>(nullptr);
    };

    // The replacement this edit takes back: its marks go back exactly where
    // they stood in the text that returns. Either one edit (the reverse of
    // an earlier one), or an insertion right after a deletion at its place
    // that together reverse an earlier replacement.
    const bool refill = removed.empty() && last_.valid && last_.start == start;
    Displaced* back = nullptr;
    for (auto d = displaced_.rbegin(); d != displaced_.rend() && !back; ++d) {
        if (d->start != start || d->removed != inserted)
            continue;
        // After a deletion here: that deletion itself, or the replacement
        // it began to take back (its text just deleted, or led on by it).
        if (!refill ? d->inserted == removed
                    : d->inserted == last_.removed ||
                          (d->inserted.empty() && (d->id == last_.ledOn || d->id == last_.displaced)))
            back = &*d;
    }
    // Otherwise an insertion after a deletion is a replacement of its own:
    // the marks the deletion moved go to the same lines of the new text.
    Displaced* joined = !back && refill ? entry(last_.displaced) : nullptr;
    const Displaced* moving = back ? back : joined;

    Displaced kept;
    kept.start = start;
    std::vector<std::pair<int, int>*> within; // marks of the replaced part
    for (auto& m : marks_) {
        if (m.second < start)
            continue;
        const bool carried = moving && std::any_of(moving->marks.begin(), moving->marks.end(),
                                                    [&m](const auto& k) { return k.first == m.first; });
        if (carried)
            continue; // placed below, with the other marks of its entry
        if (m.second >= oldEnd) {
            m.second += delta;
            continue;
        }
        kept.marks.emplace_back(m.first, m.second - start);
        within.push_back(&m);
    }
    if (relaid) {
        std::sort(within.begin(), within.end(), [](const auto* a, const auto* b) { return a->second < b->second; });
        std::vector<int> offsets;
        for (const auto* m : within)
            offsets.push_back(m->second - start);
        const std::vector<int> places = word_places(removed, offsets, inserted);
        for (size_t i = 0; i < within.size(); ++i)
            within[i]->second = start + places[i];
    } else {
        for (auto* m : within)
            m->second = start + SameLine(removed, m->second - start, inserted);
    }
    if (back) {
        for (const auto& k : back->marks)
            if (At(k.first) >= 0)
                Set(k.first, start + k.second);
    } else if (joined) {
        for (const auto& k : joined->marks)
            if (At(k.first) >= 0)
                Set(k.first, start + SameLine(joined->removed, k.second, inserted));
        joined->inserted = inserted;
    }
    const int backId = back ? back->id : 0;
    const int deletionId = refill ? last_.displaced : 0;
    const int joinedId = joined ? joined->id : 0;
    // Kept replacements behind the edit move with the text; those it
    // overlaps cannot be put back any more.
    // Without one taken back, the latest entry whose text the edit replaced
    // just as it stood leads on to the new text.
    int leadsOnId = joinedId;
    for (auto d = displaced_.rbegin(); d != displaced_.rend() && !back && !leadsOnId; ++d)
        if (d->start == start && d->inserted == removed)
            leadsOnId = d->id;
    std::vector<Displaced> still;
    for (auto& d : displaced_) {
        if (d.id == backId || (backId && d.id == deletionId))
            continue; // taken back
        const int dEnd = d.start + static_cast<int>(d.inserted.size());
        if (d.id == leadsOnId) {
            // The edit replaced just what the entry's replacement put
            // there: the entry now leads from its old text to this one.
            d.inserted = inserted;
            still.push_back(std::move(d));
        } else if (d.inserted.empty() && removed.empty() && start == d.start) {
            // Text put where the entry's text was taken away whole (an
            // undo puts back what a later replacement of it took): the
            // entry leads on to it.
            d.inserted = inserted;
            still.push_back(std::move(d));
        } else if (start >= dEnd) {
            still.push_back(std::move(d));
        } else if (oldEnd <= d.start) {
            d.start += delta;
            still.push_back(std::move(d));
        } else if (start >= d.start && oldEnd <= dEnd) {
            // An edit within what the entry's replacement put there.
            d.inserted.replace(static_cast<size_t>(start - d.start), removed.size(), inserted);
            still.push_back(std::move(d));
        } else if (start <= d.start && dEnd <= oldEnd && !back) {
            // Removed whole: it comes back when the removed text does.
            d.start -= start;
            kept.nested.push_back(std::move(d));
        }
    }
    if (back) {
        for (Displaced& n : back->nested) {
            n.start += start;
            still.push_back(std::move(n));
        }
    }
    displaced_ = std::move(still);
    int keptId = 0;
    if (!kept.marks.empty() || !kept.nested.empty()) {
        kept.id = keptId = nextDisplaced_++;
        kept.removed = removed;
        kept.inserted = inserted;
        displaced_.push_back(std::move(kept));
        if (displaced_.size() > kDisplacedKept)
            displaced_.erase(displaced_.begin());
    }
    last_ = Deletion();
    if (!removed.empty() && inserted.empty()) {
        last_.valid = true;
        last_.start = start;
        last_.removed = removed;
        last_.displaced = keptId;
        last_.ledOn = leadsOnId;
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

MarkPlaces MarkOffsets(const CTextState& state)
{
    MarkPlaces places;
    places.marks = state.anchors.All();
    for (auto& m : places.marks)
        m.second = state.store.FromPlain(m.second);
    for (int q : state.layoutDebt.Starts())
        places.owed.push_back(state.store.FromPlain(q));
    return places;
}

void SetMarksAtOffsets(CTextState& state, const MarkPlaces& places)
{
    for (const auto& m : places.marks)
        state.anchors.Set(m.first, state.store.Plain(m.second));
    state.layoutDebt.Clear();
    for (int at : places.owed)
        state.layoutDebt.Add(state.store.Plain(at));
}

FileLine LineOfMark(const CTextState& state, int id)
{
    const int plain = state.anchors.At(id);
    if (plain <= 0 || !state.HasBuffers())
        return FileLine(0);
    const int offset = std::min(state.store.FromPlain(plain), state.length);
    return FileLine(offset > 0 ? state.store.CountBreaks(0, offset, false) : 0);
}
