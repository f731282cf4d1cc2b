// Find in files on disk: walks the request's directory with the file finder
// and writes one "Search results" line per hit, then the totals. The
// window side (the output pane, the open documents, the Escape key) comes
// in through CFindInFilesOutput, so that the walk and the lines it writes
// are the same in the editor and in tests.
#pragma once

#include "editor/tools/search_request.h"

#include <cstddef>
#include <string>

class CFindInFilesOutput {
public:
    virtual ~CFindInFilesOutput() = default;
    // One line for the "Search results" pane; repaint asks for the pane to
    // be painted at once (header and closing lines).
    virtual void AppendLine(const std::string& line, bool repaint) = 0;
    // True when the user asked to stop (the Escape key is down). Asked on
    // the calling thread between files and hits, and every few kilobytes
    // while that thread searches a file itself.
    virtual bool CancelRequested() = 0;
    // When a document with exactly this path is open: search its views
    // instead of the disk copy, write their hit lines, return true and the
    // number of hits in *hits; *cancelled tells whether the user stopped
    // that search (CancelRequested is asked before each hit there too).
    virtual bool SearchOpenDocument(const std::string& path, int* hits, bool* cancelled) = 0;
    // Called once the walk is over with a summary (not after a cancel).
    virtual void SearchFinished() = 0;
};

// An output that only takes the lines: no stop request, no open
// documents, nothing to do at the end.
class CNeutralFindInFilesOutput : public CFindInFilesOutput {
public:
    bool CancelRequested() override { return false; }
    bool SearchOpenDocument(const std::string&, int*, bool*) override { return false; }
    void SearchFinished() override {}
};

// The header line: Search for "text"...
std::string SearchHeaderLine(const char* text);
// "path(line,column):text" with the text of the hit's line (HitLineText).
std::string DiskHitLine(const std::string& path, int line, int column, const char* text, size_t length);
// The line that tells of a file or folder of the walk that no name opens
// (the code page cannot hold its name and it has no short name): the path
// as the walk spells it, with "?" for what the code page lacks.
std::string PassedOverLine(const std::string& path);
// "Found %d matches." or "Not any matches found!".
std::string DocumentSummaryLine(int hits);

// The disk search of a request (scope 64): header, hit lines (and a
// PassedOverLine for each file not searched), and "Found %d
// matches in %d files.", "Not any matches found!" or "Canceled by the
// operator". suppressComments: hits inside C comments are not listed.
// Returns the number of hits listed.
//
// The lines stay on the calling thread, and so do all calls of output; with
// threads above 1 the directories are read and the files read and searched
// on that many threads (the calling one and worker threads), and each
// file's lines are written once every earlier file's are, so the lines are
// those of the walk on one thread. threads 0: one per processor
// (FindInFilesThreads).
int SearchDiskFiles(const SearchRequest& request, bool suppressComments, CFindInFilesOutput& output,
                    unsigned threads = 0);
// The processor count (at least 1).
unsigned FindInFilesThreads();
