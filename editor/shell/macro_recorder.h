// The keyboard macro recorder: the program owns one and hands it to its
// frame and views. The editor's key, character and command paths and the
// search dialog report events to it; they are kept only while a recording
// runs. The recorder bar holds the Start, Pause and Finish buttons.
#pragma once

#include "winui/toolbar.h"

#include <cstdint>
#include <vector>

class CMacroRecorder {
public:
    // Events are appended only while a recording runs.
    bool Recording() const { return recording_; }
    // Starts a new recording, or resumes the paused one.
    void Start(bool resume);
    // Stops appending; the events stay.
    void Pause() { recording_ = false; }
    // Appends an event to the recording; nothing unless recording.
    // modifiers -1: the keys held now (Shift 0x1000, Alt 0x2000, Ctrl 0x4000).
    void Record(uintptr_t value, int modifiers, uint32_t flags);
    // The words of the recording (keyboard_macro.h), empty when there is
    // none.
    const std::vector<uint32_t>& Events() const { return events_; }
    // Ends the recording and drops its events.
    void Discard();

private:
    bool recording_ = false;
    std::vector<uint32_t> events_;
};

class CMacroRecorderBar : public winui::CToolBar {
public:
    // A bar that closes ends the recording.
    explicit CMacroRecorderBar(CMacroRecorder& recorder) : recorder_(recorder) {}

    // Created in the frame with its three buttons, captioned "MacroRec".
    BOOL Create(winui::CFrameWnd* frame);

    // The recording is paused: Start resumes it.
    bool Paused() const { return m_bPaused; }
    void SetPaused(bool paused) { m_bPaused = paused; }

protected:
    void OnDestroy();
    DECLARE_MESSAGE_MAP()

private:
    CMacroRecorder& recorder_;
    bool m_bPaused = false;
};
