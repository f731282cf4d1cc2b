#include "editor/browser/function_memo.h"

#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>

namespace {

// The length of the common start of a and b (n bytes each), or of their
// common end when backwards: memcmp over blocks finds the block that
// differs, then its bytes are walked.
size_t CommonRun(const char* a, const char* b, size_t n, bool backwards)
{
    const size_t kBlock = 4096;
    size_t same = 0;
    while (n - same >= kBlock) {
        const size_t at = backwards ? n - same - kBlock : same;
        if (std::memcmp(a + at, b + at, kBlock) != 0)
            break;
        same += kBlock;
    }
    while (same < n) {
        const size_t at = backwards ? n - 1 - same : same;
        if (a[at] != b[at])
            break;
        ++same;
    }
    return same;
}

} // namespace

FunctionBranch CFunctionListMemo::Update(std::string& text, DocumentId document, const std::string& path,
                                         bool partial, const std::optional<TextChangeSpan>& change, CLexRuns* classes)
{
    // What changed: the span the change events told (it spares reading
    // both texts whole), or the common start and end of the two texts.
    std::optional<TextChangeSpan> span;
    if (m_hasText && m_valid && document == m_document && path == m_path) {
        const std::string& was = m_text;
        if (change && change->wasLength == was.size() && change->nowLength == text.size() && change->Fits()) {
            span = change;
        } else {
            const size_t shorter = std::min(was.size(), text.size());
            TextChangeSpan found;
            found.wasLength = was.size();
            found.nowLength = text.size();
            found.start = CommonRun(was.data(), text.data(), shorter, false);
            found.tail = CommonRun(was.data() + was.size() - (shorter - found.start),
                                   text.data() + text.size() - (shorter - found.start), shorter - found.start, true);
            span = found;
        }
    }
    m_text.swap(text);
    m_hasText = true;
    m_classes = classes;
    return Finish(document, path, partial, span);
}

std::optional<FunctionBranch> CFunctionListMemo::Update(const std::vector<TextPatch>& patches, DocumentId document,
                                                        const std::string& path, bool partial,
                                                        CLexRuns* classes)
{
    if (!m_hasText)
        return std::nullopt;
    // Nothing changed, or the patches' spans joined into one (a patch
    // whose span does not join the others': the text is parsed whole).
    TextChangeSpan none;
    none.start = none.wasLength = none.nowLength = m_text.size();
    std::optional<TextChangeSpan> span = none;
    for (size_t k = 0; k < patches.size(); ++k) {
        if (!ApplyPatch(m_text, patches[k])) {
            // The text kept is not the one the patches were made from.
            std::string().swap(m_text);
            m_bodies.clear();
            m_hasText = m_valid = false;
            return std::nullopt;
        }
        span = k == 0 ? std::optional<TextChangeSpan>(patches[k].span) : ChainChanges(span, patches[k].span);
    }
    m_classes = classes;
    return Finish(document, path, partial, span);
}

FunctionBranch CFunctionListMemo::Finish(DocumentId document, const std::string& path, bool partial,
                                         const std::optional<TextChangeSpan>& span)
{
    // Classes that reach past the text are another text's.
    if (m_classes && m_classes->Length() > static_cast<int>(m_text.size()))
        m_classes = nullptr;
    m_reused = m_valid && span && document == m_document && path == m_path;
    m_document = document;
    m_path = path;
    m_changed.clear();
    m_shiftFrom = m_shiftBy = 0;
    if (m_reused)
        m_reused = Resync(m_text, *span);
    if (!m_reused)
        Parse(m_text);
    m_classes = nullptr;
    return m_reused && partial ? PartialBranch() : Branch();
}

std::pair<int, std::string> CFunctionListMemo::GroupOf(const Body& body)
{
    const std::optional<std::string>& className = body.function.record.className;
    return className ? FunctionGroup(kImageClass, FunctionSortKey(*className))
                     : FunctionGroup(kImageFunction, FunctionSortKey(body.function.key));
}

CFunctionListMemo::Body CFunctionListMemo::Keep(const CFunctionBody& body,
                                                std::vector<CFunctionWalkState>& states) const
{
    Body kept;
    kept.brace = body.brace;
    kept.close = body.close;
    kept.nameLine = body.nameLine;
    kept.closeLine = body.closeLine;
    if (states.empty() || !(states.back() == body.after))
        states.push_back(body.after);
    kept.state = static_cast<uint32_t>(states.size() - 1);
    kept.filed = body.filed != nullptr;
    if (body.filed) {
        kept.function.key = *body.key;
        kept.function.record = *body.filed;
        kept.function.record.owner = nullptr; // nothing in the tree points into the parser's map
    }
    return kept;
}

int CFunctionListMemo::Walk(const std::string& now, size_t kept, size_t nowEnd, std::vector<Body>& fresh,
                            std::vector<CFunctionWalkState>& states, const std::function<bool(const CFunctionBody&)>& meet)
{
    // Where the walk stands: behind the last body walked, or kept before.
    auto last = [&]() -> const Body* {
        return !fresh.empty() ? &fresh.back() : kept ? &m_bodies[kept - 1] : nullptr;
    };
    size_t window = std::max<size_t>(m_firstWindow, 1);
    for (;;) {
        const Body* behind = last();
        const size_t from = behind ? behind->close + 1 : 0;
        const int fromLine = behind ? behind->closeLine : 0;
        const CFunctionWalkState state =
            !behind ? CFunctionWalkState() : !fresh.empty() ? states[behind->state] : m_states[behind->state];
        const size_t to = std::min(now.size(), std::max(nowEnd, from) + window);
        m_walked += to - from;
        // A function on the line where the walk stands is filed only when
        // its key has no record on that line yet (the whole walk would
        // have filed the one before first).
        CSymbolMap map;
        for (size_t k = fresh.size(); k > 0 && fresh[k - 1].nameLine == fromLine; --k)
            if (fresh[k - 1].filed)
                map.AddSymbol(fresh[k - 1].function.key, fresh[k - 1].function.record);
        if (fresh.empty() || fresh.front().nameLine == fromLine)
            for (size_t k = kept; k > 0 && m_bodies[k - 1].nameLine == fromLine; --k)
                if (m_bodies[k - 1].filed)
                    map.AddSymbol(m_bodies[k - 1].function.key, m_bodies[k - 1].function.record);
        const size_t before = fresh.size();
        bool met = false;
        const std::function<bool(const CFunctionBody&)> told = [&](const CFunctionBody& body) {
            fresh.push_back(Keep(body, states));
            met = meet(body);
            return !met;
        };
        if (m_classes)
            m_classes->FeedOn(now.c_str(), static_cast<int>(now.size()), static_cast<int>(to));
        const bool whole = ResumeCFunctions(now.c_str(), now.size(), from, to, fromLine, state, map, m_document,
                                            m_path, told, m_classes);
        if (met)
            return 1;
        if (to == now.size())
            return whole ? 0 : -1;
        // The window ended (or cut a body): on from the last body in it, or
        // over a larger one when it held none.
        if (fresh.size() == before)
            window *= 4;
    }
}

void CFunctionListMemo::Parse(const std::string& text)
{
    m_bodies.clear();
    m_states.assign(1, CFunctionWalkState());
    m_walked = 0;
    // Window by window, as a walk around a change goes: the classes and
    // records of one window at a time are made, not those of the whole
    // text at once.
    std::vector<Body> bodies;
    // Room for as many bodies as sources hold (a function in some hundred
    // bytes), so that the list is not moved as it grows; room not used is
    // never touched.
    bodies.reserve(text.size() / 256 + 16);
    std::vector<CFunctionWalkState> states;
    const int walked = Walk(text, 0, 0, bodies, states, [](const CFunctionBody&) { return false; });
    for (Body& b : bodies)
        b.state += 1;
    m_states.insert(m_states.end(), states.begin(), states.end());
    m_bodies.swap(bodies);
    // A parse that stopped early (a body without its end) answers nothing
    // about the text after; a text with LF line ends counts its lines by
    // another mark than the walks around a change do.
    const bool filed = std::any_of(m_bodies.begin(), m_bodies.end(), [](const Body& b) { return b.filed; });
    m_valid = walked == 0 && filed && !std::memchr(text.data(), '\n', text.size());
}

bool CFunctionListMemo::Resync(const std::string& now, const TextChangeSpan& span)
{
    m_walked = 0;
    if (!span.Fits() || span.nowLength != now.size())
        return false;
    const size_t start = span.start, tail = span.tail;
    if (start == span.wasLength && start == now.size())
        return true;
    const size_t wasEnd = span.wasLength - tail, nowEnd = now.size() - tail;
    if (std::memchr(now.data() + start, '\n', nowEnd - start))
        return false;
    // Places behind the change move with it.
    auto moved = [&](size_t at) { return at == CFunctionWalkState::kNoPlace || at < start ? at : at - wasEnd + nowEnd; };
    // The walk starts behind the last body that ends before the change.
    const size_t kept = static_cast<size_t>(
        std::lower_bound(m_bodies.begin(), m_bodies.end(), start,
                         [](const Body& b, size_t at) { return b.close < at; }) -
        m_bodies.begin());
    std::vector<Body> fresh;
    std::vector<CFunctionWalkState> states;
    size_t met = m_bodies.size(); // the old body where the walks meet
    const int walked = Walk(now, kept, nowEnd, fresh, states, [&](const CFunctionBody& body) {
        const size_t behind = body.close + 1;
        if (behind < nowEnd)
            return false;
        // Behind the change: the old walk's body that ends here, where that
        // walk went on alike, and no function of the old text after it on
        // this line (whose filing depends on the functions before it).
        const size_t old = behind - nowEnd + wasEnd - 1;
        auto at = std::lower_bound(m_bodies.begin() + static_cast<std::ptrdiff_t>(kept), m_bodies.end(), old,
                                   [](const Body& b, size_t c) { return b.close < c; });
        if (at == m_bodies.end() || at->close != old || !m_states[at->state].WalksOnAlike(body.after))
            return false;
        if (at + 1 != m_bodies.end() && (at + 1)->nameLine == at->closeLine)
            return false;
        met = static_cast<size_t>(at - m_bodies.begin());
        return true;
    });
    if (walked < 0)
        return false; // a body without its end: the whole parse tells what stands
    // What changed for the tree: the groups of the functions taken away
    // and made, and the lines of the functions behind the meeting place.
    for (size_t k = kept; k < m_bodies.size() && k <= met; ++k)
        if (m_bodies[k].filed)
            m_changed.push_back(GroupOf(m_bodies[k]));
    for (const Body& b : fresh)
        if (b.filed)
            m_changed.push_back(GroupOf(b));
    std::sort(m_changed.begin(), m_changed.end());
    m_changed.erase(std::unique(m_changed.begin(), m_changed.end()), m_changed.end());
    // The bodies before the change, the new walk's, and the old ones
    // behind the meeting place with their places and lines moved.
    const int lines = met < m_bodies.size() ? fresh.back().closeLine - m_bodies[met].closeLine : 0;
    if (met < m_bodies.size()) {
        m_shiftFrom = m_bodies[met].closeLine + 1;
        m_shiftBy = lines;
    }
    const ptrdiff_t grown = static_cast<ptrdiff_t>(nowEnd) - static_cast<ptrdiff_t>(wasEnd);
    for (size_t k = met + 1; k < m_bodies.size(); ++k) {
        Body& b = m_bodies[k];
        b.brace += grown;
        b.close += grown;
        b.nameLine += lines;
        b.closeLine += lines;
        if (b.filed) {
            b.function.record.firstLine += lines;
            b.function.record.lastLine += lines;
        }
    }
    // The new walk's states join the kept ones; the old states behind the
    // meeting place are taken again with their places moved, once for each
    // run of bodies that shares one. A class keyword the old walk still held
    // where the walks met is the one the new walk holds there; later ones
    // moved with the text.
    const bool haveMet = met < m_bodies.size() && !fresh.empty();
    const CFunctionWalkState metOld = haveMet ? m_states[m_bodies[met].state] : CFunctionWalkState();
    const CFunctionWalkState metNew = haveMet ? states[fresh.back().state] : CFunctionWalkState();
    auto place = [&](size_t at, size_t CFunctionWalkState::*field) {
        return haveMet && at == metOld.*field ? metNew.*field : moved(at);
    };
    const uint32_t base = static_cast<uint32_t>(m_states.size());
    m_states.insert(m_states.end(), std::make_move_iterator(states.begin()), std::make_move_iterator(states.end()));
    for (Body& b : fresh)
        b.state += base;
    uint32_t lastOld = UINT32_MAX, lastNew = 0;
    for (size_t k = met + 1; k < m_bodies.size(); ++k) {
        Body& b = m_bodies[k];
        if (b.state != lastOld) {
            lastOld = b.state;
            CFunctionWalkState state = m_states[b.state];
            state.classSearch = place(state.classSearch, &CFunctionWalkState::classSearch);
            state.handledClass = place(state.handledClass, &CFunctionWalkState::handledClass);
            state.lastClass = place(state.lastClass, &CFunctionWalkState::lastClass);
            if (!(m_states.back() == state))
                m_states.push_back(std::move(state));
            lastNew = static_cast<uint32_t>(m_states.size() - 1);
        }
        b.state = lastNew;
    }
    // The new walk's bodies in place of those it walked over, in the list
    // as it stands (its room is not made again).
    const size_t removedEnd = std::min(met + 1, m_bodies.size());
    const size_t removed = removedEnd - kept;
    const size_t same = std::min(removed, fresh.size());
    std::move(fresh.begin(), fresh.begin() + static_cast<std::ptrdiff_t>(same),
              m_bodies.begin() + static_cast<std::ptrdiff_t>(kept));
    if (fresh.size() > removed)
        m_bodies.insert(m_bodies.begin() + static_cast<std::ptrdiff_t>(removedEnd),
                        std::make_move_iterator(fresh.begin() + static_cast<std::ptrdiff_t>(same)),
                        std::make_move_iterator(fresh.end()));
    else
        m_bodies.erase(m_bodies.begin() + static_cast<std::ptrdiff_t>(kept + same),
                       m_bodies.begin() + static_cast<std::ptrdiff_t>(removedEnd));
    // States no body holds any more pile up over many walks: now and then
    // the list of states is made again.
    if (m_states.size() > 2 * m_bodies.size() + 64)
        CompactStates();
    return true;
}

void CFunctionListMemo::CompactStates()
{
    std::vector<CFunctionWalkState> pool(1, CFunctionWalkState());
    uint32_t lastOld = UINT32_MAX, lastNew = 0;
    for (Body& b : m_bodies) {
        if (b.state != lastOld) {
            lastOld = b.state;
            if (!(pool.back() == m_states[b.state]))
                pool.push_back(m_states[b.state]);
            lastNew = static_cast<uint32_t>(pool.size() - 1);
        }
        b.state = lastNew;
    }
    m_states.swap(pool);
}

FunctionBranch CFunctionListMemo::PartialBranch() const
{
    // The functions of the changed groups, in the order the parser's map
    // files them: their items are the groups in full.
    // A body's group is asked only of the few changed ones: its name (or
    // its class's) compared without case, a leading "~" passed over.
    auto sameKey = [](const std::string& name, const std::string& key) {
        const size_t skip = !name.empty() && name[0] == '~' ? 1 : 0;
        if (name.size() - skip != key.size())
            return false;
        for (size_t i = 0; i < key.size(); ++i) {
            char c = name[i + skip];
            if (c >= 'A' && c <= 'Z')
                c = static_cast<char>(c - 'A' + 'a');
            if (c != key[i])
                return false;
        }
        return true;
    };
    std::vector<const Body*> filed;
    for (const Body& b : m_bodies) {
        if (!b.filed)
            continue;
        const std::optional<std::string>& className = b.function.record.className;
        const int image = className ? kImageClass : kImageFunction;
        const std::string& name = className ? *className : b.function.key;
        for (const auto& group : m_changed)
            if (group.first == image && sameKey(name, group.second)) {
                filed.push_back(&b);
                break;
            }
    }
    std::stable_sort(filed.begin(), filed.end(),
                     [](const Body* a, const Body* b) { return a->function.key < b->function.key; });
    std::vector<const FoundCFunction*> found;
    for (const Body* b : filed)
        found.push_back(&b->function);
    FunctionBranch branch = MakeCBranch(found, m_document);
    branch.partial = true;
    branch.groups = m_changed;
    branch.shiftFrom = m_shiftFrom;
    branch.shiftBy = m_shiftBy;
    return branch;
}

FunctionBranch CFunctionListMemo::Branch() const
{
    // The parser's map files records key by key, each key's in text order.
    std::vector<const Body*> filed;
    filed.reserve(m_bodies.size());
    for (const Body& b : m_bodies)
        if (b.filed)
            filed.push_back(&b);
    std::stable_sort(filed.begin(), filed.end(),
                     [](const Body* a, const Body* b) { return a->function.key < b->function.key; });
    std::vector<const FoundCFunction*> found;
    found.reserve(filed.size());
    for (const Body* b : filed)
        found.push_back(&b->function);
    return MakeCBranch(found, m_document);
}
