// The functions bar's worker: one thread that parses copies of documents'
// texts and makes their branches of the tree (BuildFunctionBranch), so that
// the window only puts a finished branch in place.
//
// - Each request gets a generation; only the result of a document's latest
//   request is handed out. A request waiting for its turn is replaced by a
//   newer one for the same document, so that quick saves parse once (the
//   two changes told join into one).
// - Forget(document): nothing of that document is handed out any more,
//   also when its parse is running (a closed document; its id is never
//   given to another one).
// - The finished branches are handed over under a lock; ready is called on
//   the worker thread after each one and may only post to the window.
// - A C document's last text and functions are kept (CFunctionListMemo),
//   so that a save after a change walks the text again only around it;
//   they go with Forget. A request whose base is the last branch made for
//   the document gets a partial branch where the memo allows one.
// - A request may bring patches in place of the whole text (onLast): the
//   worker makes them to the document's last text, kept with its memo. A
//   waiting request that gives way to a newer one with patches hands its
//   text and patches on, the newer ones after them.
// - Stop (and the destructor) asks the thread to stop and joins it; a parse
//   that runs is finished first, its result dropped.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "editor/browser/function_branch.h"
#include "editor/browser/function_memo.h"
#include "editor/syntax/lexer.h"

struct FunctionListRequest {
    DocumentId document; // stamped on the records
    std::string path;
    std::string text; // the editor's text at the time of the copy (none with onLast)
    FunctionListMode mode = FunctionListMode::kC;
    // The generation whose branch the tree shows in full now (0: none):
    // when it is the last one made for the document, the new branch may
    // tell only what changed since (a partial branch).
    unsigned base = 0;
    // What changed since the document's previous request's text, when the
    // document's change events told it (nothing: the texts are compared).
    std::optional<TextChangeSpan> change;
    // A C document's text after its first parse comes as what changed: the
    // patches made to the text the worker parsed last (onLast) or to text,
    // in turn, rather than a copy of the whole text at each save. A request
    // on a last text the worker no longer keeps (or that the patches do not
    // fit) gets a result that asks for the whole text.
    bool onLast = false;
    std::vector<TextPatch> patches;
    // The text's classes as the document's lexical model had them when the
    // copy was taken, as far as it had come (CTextLex::Known): the parse
    // reads them and goes on with the same pass past them. Of the text the
    // request makes (after its patches); none: the parse classifies alone.
    CLexRuns classes;
};

struct FunctionListResult {
    DocumentId document;
    unsigned generation = 0;
    FunctionListMode mode = FunctionListMode::kC;
    FunctionBranch branch;
    unsigned base = 0; // a partial branch: the generation whose branch it changes
    bool wantsWhole = false; // no branch: the next request must bring the whole text
};

class CFunctionListWorker {
public:
    // What makes a request's branch: BuildFunctionBranch (with the memo of
    // the document's last C parse) when not given.
    using Parser = std::function<FunctionBranch(const FunctionListRequest&)>;

    explicit CFunctionListWorker(std::function<void()> ready, Parser parse = Parser());
    ~CFunctionListWorker();
    CFunctionListWorker(const CFunctionListWorker&) = delete;
    CFunctionListWorker& operator=(const CFunctionListWorker&) = delete;

    // Queues a parse (the thread starts with the first); its generation.
    unsigned Request(FunctionListRequest request);
    // The document's latest generation, 0 when none is wanted.
    unsigned Latest(DocumentId document) const;
    void Forget(DocumentId document);
    void ForgetAll();
    // The results of latest requests finished since the last call, in the
    // order they finished.
    std::vector<FunctionListResult> TakeResults();
    // True when nothing is queued, parsed or waiting to be taken.
    bool IsIdle() const;
    // The room of the last text parsed, for the next copy (its pages are
    // in memory already; a large text is copied after every save), or an
    // empty string (a C document's last text stays with its memo). The room
    // goes with its document (Forget).
    std::string TakeSpareText();
    void Stop();

private:
    void Run();
    void DropSpare(); // with the lock held

    std::function<void()> m_ready;
    Parser m_parse;
    mutable std::mutex m_lock;
    std::condition_variable m_wake;
    std::deque<std::pair<unsigned, FunctionListRequest>> m_queue;
    std::map<DocumentId, unsigned> m_latest;
    std::vector<FunctionListResult> m_results;
    std::string m_spare;
    DocumentId m_spareOf;
    std::map<DocumentId, CFunctionListMemo> m_memos; // the last C parse of each document
    std::map<DocumentId, unsigned> m_made;           // the generation of each memo's last branch
    unsigned m_generation = 0;
    bool m_busy = false;
    bool m_stop = false;
    std::thread m_thread;
};
