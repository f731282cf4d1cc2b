// A core attached to document-like storage (modified flag, 400 undo records)
// with a host that records what the window would have been told.
#pragma once

#include "testing/kit/test_kit.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "edit_core.h"

// Readable notation of the text model: '>' tab byte, '.' fill byte,
// '~' soft break, '/' CR. Other characters stand for themselves.
std::string Raw(const std::string& notation);
std::string Show(const uint8_t* bytes, int length);

class RecordingHost : public CNeutralColorEditHost {
public:
    void Recolour(int value) override { recolours.push_back(value); }
    void TextLoaded() override { ++loads; }
    void ReportOutOfMemory() override { ++outOfMemory; }
    int AskYesNo(const char* text, const char* caption) override
    {
        questions.push_back(text);
        captions.push_back(caption);
        if (answers.empty())
            return kAnswerNo;
        int a = answers.front();
        answers.pop_front();
        return a;
    }
    int SaveLineWrapSetting() override { return saveLineWrap; }
    void ReportFileRefused(const char* text, const char* path) override
    {
        refusals.push_back(std::string(path) + ": " + text);
    }
    void LoadProgress(int64_t bytesRead, int64_t total, int lines) override
    {
        progress.push_back({bytesRead, total, lines});
    }

    // What the document told (DocumentLog): "modified" as it changed, the
    // file lines each change added, and each with the file line of the
    // edit, behind which kept lines (bookmarks) move.
    std::vector<int> modified;
    std::vector<int> lineDiffs;
    std::vector<std::pair<int, int>> lineChanges;
    std::vector<int> recolours;
    int loads = 0;
    int outOfMemory = 0;
    std::vector<std::string> questions;
    std::vector<std::string> captions;
    std::deque<int> answers;
    int saveLineWrap = 0;
    std::vector<std::string> refusals;
    struct Progress {
        int64_t bytesRead, total;
        int lines;
    };
    std::vector<Progress> progress;
};

// Writes what a document tells into a host's record.
class DocumentLog : public IDocumentWatcher {
public:
    explicit DocumentLog(RecordingHost& host) : host_(host) {}
    void DocumentChanged(CTextDocument& document, const TextDocumentEvent& e) override
    {
        if (e.kind == TextDocumentEvent::kModifiedChanged) {
            host_.modified.push_back(e.modified ? 1 : 0);
        } else if (e.kind == TextDocumentEvent::kTextChanged && e.linesAdded != 0) {
            host_.lineDiffs.push_back(e.linesAdded);
            host_.lineChanges.push_back({e.linesAdded, CPlainText(document.State().store).LineOf(e.at).Value()});
        }
    }

private:
    RecordingHost& host_;
};

class EditTest : public ::testing::Test {
protected:
    EditTest()
    {
        core.AttachDocument(&doc);
        core.SetHost(&host);
        doc.AddWatcher(&log);
    }
    ~EditTest() override { doc.RemoveWatcher(&log); }

    // Puts a text (notation) with the caret, and optionally a selection end.
    void Put(const std::string& notation, int caret = -1, int selEnd = -1)
    {
        std::string raw = Raw(notation);
        ASSERT_EQ(core.SetText(raw.c_str()), 1);
        state.selStart = caret < 0 ? state.length : caret;
        state.selEnd = selEnd < 0 ? state.selStart : selEnd;
        core.EmptyUndoBuffer();
        doc.MarkSaved(true);
        host = RecordingHost();
    }

    std::string Text() const { return Show(state.Text(), state.length); }
    std::string Attrs() const;
    // Checks the invariants of the text model: zero after the text in both
    // buffers up to the capacity, and the line count.
    void ExpectModelIntact() const;

    // Whether the document's text differs from its file.
    int Modified() const { return doc.IsModified() ? 1 : 0; }

    // The document reads the save setting where the window does.
    CTextDocument doc{kUndoPoolSize, [this] { return host.saveLineWrap != 0; }};
    CUndoList& undo = doc.Undo();
    CTextState& state = doc.State();
    RecordingHost host;
    DocumentLog log{host};
    CColorEditCore core;
};

// A scratch folder for file tests, emptied per test.
std::string TempDir();
