// system_input: a user's mouse and keys through the system input queue
// (SendInput), for tests of windows that must see real input: capture,
// WM_SETCURSOR, the key state while a button is held, WindowFromPoint.
//
// The input is played from a second thread while the calling thread keeps
// handling its messages, so windows of the calling thread see it arrive as
// they would from a user. Points are screen pixels.
//
// Keys held with Shift, Ctrl or Alt are played as a Chord, not as a
// KeyDown of the modifier, a pause and the key. The keys played here are
// known to Wine only, not to the display: whenever a window of a program
// gets the display's focus or its pointer, Wine sets the key state from
// the display's key map, and a modifier held at that moment counts as
// released, for the program's thread too. The program handles that event
// when it comes to it (late, on a loaded machine); between a modifier and
// its key it takes the modifier away and the key arrives plain. A chord
// presses and releases its keys in one call: no modifier stays held from
// one call to the next, and the program reads the modifiers of its own
// key messages.
#pragma once

#include <windows.h>

#include <functional>
#include <initializer_list>
#include <vector>

struct InputStep {
    enum Kind { Move, LeftDown, LeftUp, KeyDown, KeyUp, Chord, Wait };
    Kind kind;
    POINT at;               // Move, LeftDown, LeftUp
    std::vector<WORD> keys; // KeyDown, KeyUp: the key; Chord: pressed in this order, released in the reverse
    DWORD ms;               // pause after the step
};

// One absolute move of the pointer to at (screen pixels) with the button
// flags (MOUSEEVENTF_LEFTDOWN, ...; 0: a move only), through the system
// queue; returns at once.
void SendAbsoluteMouse(DWORD flags, POINT at);

InputStep MoveTo(POINT at, DWORD ms = 40);
InputStep LeftDown(POINT at, DWORD ms = 80);
InputStep LeftUp(POINT at, DWORD ms = 80);
InputStep KeyDown(WORD key, DWORD ms = 40);
InputStep KeyUp(WORD key, DWORD ms = 40);
// The keys held together and let go, as one input: Chord({VK_SHIFT, VK_TAB}).
InputStep Chord(std::initializer_list<WORD> keys, DWORD ms = 40);
InputStep WaitFor(DWORD ms);

// Plays the steps and handles the calling thread's messages meanwhile;
// each time messages were handled, whileRunning (when given) is called.
// Afterwards messages are handled for settleMs more.
void PlayInput(const std::vector<InputStep>& steps, const std::function<void()>& whileRunning = nullptr,
               DWORD settleMs = 200);

// A press at from, a move in a few steps to to and the release there; with
// a key (0: none) pressed after the last move and released after the
// button: the window sees the key held during the drag for a moment (the
// copy cursor) and at the release. (Wine takes the modifier keys from each
// pointer event of the display, so a key pressed before the moves would
// count as released.)
std::vector<InputStep> DragSteps(POINT from, POINT to, WORD heldKey = 0, int moves = 6);

// The one plain top-level window of the test process that in-process
// window tests put their controls in: shown, 700 by 400 pixels, made on
// first use and kept until the process ends. (A frame of a test's own
// class, made for one test, is hosted by frame_host.h.)
HWND TestHostWindow();

// Handles the messages waiting for the calling thread, and returns.
void DispatchWaitingMessages();
// Handles only the waiting messages first..last of a window (null: any of
// the thread's), leaving the others queued.
void DispatchWaitingMessages(HWND window, UINT first, UINT last);
// Takes the waiting messages first..last of a window (null: any of the
// thread's) off the queue without handling them, in their order: posted
// notices a test reads, or a WM_QUIT a closed program left.
std::vector<MSG> TakeWaitingMessages(HWND window, UINT first, UINT last);
// Handles the calling thread's messages for ms milliseconds.
void PumpMessages(DWORD ms);
// Handles the calling thread's messages until done() holds or timeoutMs
// have passed (a loaded display delivers pointer moves late); returns done().
bool PumpMessagesUntil(const std::function<bool()>& done, DWORD timeoutMs = 3000);
