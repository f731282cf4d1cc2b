#include "editor/browser/function_list_worker.h"

#include <algorithm>

CFunctionListWorker::CFunctionListWorker(std::function<void()> ready, Parser parse)
    : m_ready(std::move(ready)), m_parse(std::move(parse))
{
}

CFunctionListWorker::~CFunctionListWorker()
{
    Stop();
}

unsigned CFunctionListWorker::Request(FunctionListRequest request)
{
    std::lock_guard<std::mutex> hold(m_lock);
    const unsigned generation = ++m_generation;
    DocumentId doc = request.document;
    m_latest[doc] = generation;
    // A waiting request of the document gives way to this one.
    auto waiting = std::find_if(m_queue.begin(), m_queue.end(),
                                [doc](const auto& queued) { return queued.second.document == doc; });
    if (waiting != m_queue.end()) {
        // The waiting copy is never parsed: the change is told from the one
        // before it.
        request.change = ChainChanges(waiting->second.change, request.change);
        FunctionListRequest& was = waiting->second;
        if (request.onLast) {
            // Patches are made to the waiting text (or the last one) after
            // the waiting patches.
            request.onLast = was.onLast;
            request.text.swap(was.text);
            was.patches.insert(was.patches.end(), std::make_move_iterator(request.patches.begin()),
                               std::make_move_iterator(request.patches.end()));
            request.patches.swap(was.patches);
        }
        *waiting = {generation, std::move(request)};
    } else {
        m_queue.emplace_back(generation, std::move(request));
    }
    // A branch made for an earlier request is out of date.
    m_results.erase(std::remove_if(m_results.begin(), m_results.end(),
                                   [doc](const FunctionListResult& r) { return r.document == doc; }),
                    m_results.end());
    if (!m_thread.joinable())
        m_thread = std::thread(&CFunctionListWorker::Run, this);
    m_wake.notify_one();
    return generation;
}

unsigned CFunctionListWorker::Latest(DocumentId document) const
{
    std::lock_guard<std::mutex> hold(m_lock);
    auto it = m_latest.find(document);
    return it == m_latest.end() ? 0 : it->second;
}

void CFunctionListWorker::Forget(DocumentId document)
{
    std::lock_guard<std::mutex> hold(m_lock);
    m_latest.erase(document);
    m_memos.erase(document);
    m_made.erase(document);
    if (m_spareOf == document)
        DropSpare();
    m_queue.erase(std::remove_if(m_queue.begin(), m_queue.end(),
                                 [document](const auto& queued) { return queued.second.document == document; }),
                  m_queue.end());
    m_results.erase(std::remove_if(m_results.begin(), m_results.end(),
                                   [document](const FunctionListResult& r) { return r.document == document; }),
                    m_results.end());
}

void CFunctionListWorker::ForgetAll()
{
    std::lock_guard<std::mutex> hold(m_lock);
    DropSpare();
    m_memos.clear();
    m_made.clear();
    m_latest.clear();
    m_queue.clear();
    m_results.clear();
}

std::vector<FunctionListResult> CFunctionListWorker::TakeResults()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::vector<FunctionListResult> out;
    out.swap(m_results);
    return out;
}

void CFunctionListWorker::DropSpare()
{
    // The room itself goes: an assignment of an empty string keeps it.
    std::string().swap(m_spare);
}

std::string CFunctionListWorker::TakeSpareText()
{
    std::lock_guard<std::mutex> hold(m_lock);
    std::string spare;
    spare.swap(m_spare);
    spare.clear();
    return spare;
}

bool CFunctionListWorker::IsIdle() const
{
    std::lock_guard<std::mutex> hold(m_lock);
    return m_queue.empty() && !m_busy && m_results.empty();
}

void CFunctionListWorker::Stop()
{
    {
        std::lock_guard<std::mutex> hold(m_lock);
        m_stop = true;
        m_queue.clear();
        DropSpare();
        m_memos.clear();
        m_made.clear();
    }
    m_wake.notify_one();
    if (m_thread.joinable())
        m_thread.join();
    std::lock_guard<std::mutex> hold(m_lock);
    m_stop = false;
    m_results.clear();
    m_latest.clear();
}

void CFunctionListWorker::Run()
{
    std::unique_lock<std::mutex> hold(m_lock);
    for (;;) {
        m_wake.wait(hold, [this] { return m_stop || !m_queue.empty(); });
        if (m_stop)
            return;
        // Named copies, not structured bindings: a lambda below uses them.
        const auto generation = m_queue.front().first;
        auto request = std::move(m_queue.front().second);
        m_queue.pop_front();
        auto wanted = [&] {
            auto it = m_latest.find(request.document);
            return !m_stop && it != m_latest.end() && it->second == generation;
        };
        if (!wanted()) {
            // The next change told counts from this copy, which the memo
            // never sees.
            m_memos.erase(request.document);
            m_made.erase(request.document);
            continue;
        }
        m_busy = true;
        // A C text is compared with the document's last one (the memo keeps
        // it in place of a spare room), so that a change inside a body
        // parses nothing again.
        const bool memo = !m_parse && request.mode == FunctionListMode::kC;
        CFunctionListMemo last;
        bool partial = false;
        if (memo || request.onLast) {
            auto it = m_memos.find(request.document);
            if (it != m_memos.end()) {
                last = std::move(it->second);
                m_memos.erase(it);
                auto made = m_made.find(request.document);
                partial = request.base != 0 && made != m_made.end() && made->second == request.base;
            }
        }
        hold.unlock();
        // Classes that reach nowhere are none: the parse classifies alone.
        CLexRuns* classes = request.classes.Length() > 0 ? &request.classes : nullptr;
        FunctionListResult result;
        result.document = request.document;
        result.generation = generation;
        result.mode = request.mode;
        // Patches to the text the request brings (it gave way to newer ones).
        bool fits = true;
        if (!request.onLast)
            for (const TextPatch& patch : request.patches)
                fits = fits && ApplyPatch(request.text, patch);
        if (!fits || (request.onLast && !memo)) {
            // Only a C document's memo keeps its last text.
            result.wantsWhole = true;
            last = CFunctionListMemo();
        } else if (request.onLast) {
            std::optional<FunctionBranch> branch =
                last.Update(request.patches, request.document, request.path, partial, classes);
            result.wantsWhole = !branch;
            if (branch) {
                result.branch = std::move(*branch);
                if (result.branch.partial)
                    result.base = request.base;
            }
        } else if (memo) {
            result.branch =
                last.Update(request.text, request.document, request.path, partial, request.change, classes);
            if (result.branch.partial)
                result.base = request.base;
            std::string().swap(request.text); // the last text's room: the memo holds the copy now
        } else if (m_parse) {
            result.branch = m_parse(request);
        } else {
            result.branch = BuildFunctionBranch(request.mode, request.text.c_str(), request.text.size(),
                                                request.document, request.path, classes);
        }
        hold.lock();
        m_busy = false;
        if (memo) {
            // Also when a newer copy waits: it is compared with this one.
            if (!m_stop && m_latest.count(request.document) && last.HasText()) {
                m_memos[request.document] = std::move(last);
                m_made[request.document] = generation;
            }
        } else {
            // A memo of the document's earlier C text is older than the
            // change the next copy tells.
            m_memos.erase(request.document);
            m_made.erase(request.document);
            // The copy's room serves the next copy.
            request.text.clear();
            m_spare = std::move(request.text);
            m_spareOf = request.document;
        }
        const bool keep = wanted();
        if (keep)
            m_results.push_back(std::move(result));
        hold.unlock();
        if (keep && m_ready)
            m_ready();
        result = FunctionListResult(); // a branch nobody wants is freed outside the lock
        hold.lock();
    }
}
