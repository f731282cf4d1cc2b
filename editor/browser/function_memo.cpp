#include "editor/browser/function_memo.h"

#include <algorithm>
#include <cstring>
#include <functional>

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

FunctionBranch CFunctionListMemo::Update(std::string& text, DocumentId document, const std::string& path)
{
    m_reused = m_valid && document == m_document && path == m_path;
    m_document = document;
    m_path = path;
    if (m_reused)
        m_reused = Resync(text);
    if (!m_reused)
        Parse(text);
    m_text.swap(text);
    return Branch();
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

void CFunctionListMemo::Parse(const std::string& text)
{
    m_bodies.clear();
    m_states.assign(1, CFunctionWalkState());
    m_walked = text.size();
    CSymbolMap map;
    const std::function<bool(const CFunctionBody&)> told = [this](const CFunctionBody& body) {
        m_bodies.push_back(Keep(body, m_states));
        return true;
    };
    const int count = ParseCFunctions(text.c_str(), text.size(), map, m_document, m_path, nullptr, nullptr, nullptr,
                                      &told);
    // A parse that stopped early (a body without its end) answers nothing
    // about the text after; a text with LF line ends counts its lines by
    // another mark than the walks around a change do.
    m_valid = count > 0 && !std::memchr(text.data(), '\n', text.size());
}

bool CFunctionListMemo::Resync(const std::string& now)
{
    const std::string& was = m_text;
    m_walked = 0;
    const size_t shorter = std::min(was.size(), now.size());
    const size_t start = CommonRun(was.data(), now.data(), shorter, false);
    if (start == was.size() && start == now.size())
        return true;
    const size_t tail = CommonRun(was.data() + was.size() - (shorter - start),
                                  now.data() + now.size() - (shorter - start), shorter - start, true);
    const size_t wasEnd = was.size() - tail, nowEnd = now.size() - tail;
    if (std::memchr(now.data() + start, '\n', nowEnd - start))
        return false;
    // Places behind the change move with it.
    auto moved = [&](size_t at) { return at == CFunctionWalkState::kNoPlace || at < start ? at : at - wasEnd + nowEnd; };
    // The walk starts behind the last body that ends before the change.
    const size_t kept = static_cast<size_t>(
        std::lower_bound(m_bodies.begin(), m_bodies.end(), start,
                         [](const Body& b, size_t at) { return b.close < at; }) -
        m_bodies.begin());
    const size_t from = kept ? m_bodies[kept - 1].close + 1 : 0;
    const int fromLine = kept ? m_bodies[kept - 1].closeLine : 0;
    const CFunctionWalkState state = kept ? m_states[m_bodies[kept - 1].state] : CFunctionWalkState();
    for (size_t window = std::max<size_t>(m_firstWindow, 1);; window *= 4) {
        const size_t to = std::min(now.size(), std::max(nowEnd, from) + window);
        m_walked += to - from;
        std::vector<Body> fresh;
        std::vector<CFunctionWalkState> states;
        size_t met = m_bodies.size(); // the old body where the walks meet
        // A function of the new walk on the line where the kept ones end is
        // filed only when the key has no record on that line yet (the whole
        // walk would have filed the kept one first).
        CSymbolMap map;
        for (size_t k = kept; k > 0 && m_bodies[k - 1].nameLine == fromLine; --k)
            if (m_bodies[k - 1].filed)
                map.AddSymbol(m_bodies[k - 1].function.key, m_bodies[k - 1].function.record);
        const std::function<bool(const CFunctionBody&)> told = [&](const CFunctionBody& body) {
            fresh.push_back(Keep(body, states));
            const size_t behind = body.close + 1;
            if (behind < nowEnd)
                return true;
            // Behind the change: the old walk's body that ends here, with
            // the same state behind it, and no function of the old text
            // after it on this line (whose filing depends on the functions
            // of the line before it).
            const size_t old = behind - nowEnd + wasEnd - 1;
            auto at = std::lower_bound(m_bodies.begin() + static_cast<std::ptrdiff_t>(kept), m_bodies.end(), old,
                                       [](const Body& b, size_t c) { return b.close < c; });
            if (at == m_bodies.end() || at->close != old || !m_states[at->state].WalksOnAlike(body.after))
                return true;
            if (at + 1 != m_bodies.end() && (at + 1)->nameLine == at->closeLine)
                return true;
            met = static_cast<size_t>(at - m_bodies.begin());
            return false;
        };
        const bool whole =
            ResumeCFunctions(now.c_str(), now.size(), from, to, fromLine, state, map, m_document, m_path, told);
        if (met == m_bodies.size() && to < now.size())
            continue; // the window ended (or cut a body) before the walks met
        if (!whole)
            return false; // a body without its end: the whole parse tells what stands
        // The bodies before the change, the new walk's, and the old ones
        // behind the meeting place with their places and lines moved.
        const int lines = met < m_bodies.size() ? fresh.back().closeLine - m_bodies[met].closeLine : 0;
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
        // The states again, each kept once: the new walk's, and the old
        // ones behind the meeting place with their places moved.
        std::vector<CFunctionWalkState> pool(m_states.begin(), m_states.begin() + 1);
        std::vector<Body> bodies;
        bodies.reserve(kept + fresh.size() + m_bodies.size() - std::min(m_bodies.size(), met + 1));
        // A class keyword the old walk still held where the walks met is
        // the one the new walk holds there; later ones moved with the text.
        const CFunctionWalkState* metOld = met < m_bodies.size() ? &m_states[m_bodies[met].state] : nullptr;
        const CFunctionWalkState* metNew = fresh.empty() ? nullptr : &states[fresh.back().state];
        auto place = [&](size_t at, size_t CFunctionWalkState::*field) {
            return metOld && metNew && at == metOld->*field ? metNew->*field : moved(at);
        };
        auto take = [&](Body& b, const CFunctionWalkState& s, bool move) {
            CFunctionWalkState state = s;
            if (move) {
                state.classSearch = place(state.classSearch, &CFunctionWalkState::classSearch);
                state.handledClass = place(state.handledClass, &CFunctionWalkState::handledClass);
                state.lastClass = place(state.lastClass, &CFunctionWalkState::lastClass);
            }
            if (!(pool.back() == state))
                pool.push_back(std::move(state));
            b.state = static_cast<uint32_t>(pool.size() - 1);
            bodies.push_back(std::move(b));
        };
        for (size_t k = 0; k < kept; ++k)
            take(m_bodies[k], m_states[m_bodies[k].state], false);
        for (Body& b : fresh)
            take(b, states[b.state], false);
        for (size_t k = met + 1; k < m_bodies.size(); ++k)
            take(m_bodies[k], m_states[m_bodies[k].state], true);
        m_bodies.swap(bodies);
        m_states.swap(pool);
        return true;
    }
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
    std::vector<FoundCFunction> found;
    found.reserve(filed.size());
    for (const Body* b : filed)
        found.push_back(b->function);
    return MakeCBranch(std::move(found), m_document);
}
