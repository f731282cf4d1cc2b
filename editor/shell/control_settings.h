// What Ovanta's editor controls and output panes read of the option set:
// the colouring switch, the editing behaviour and the mouse and clipboard
// settings of the edit control below. The shells answer from the options
// they are given, each time a control asks, so that an option changed by a
// command reaches every open view and pane at once.
#pragma once

#include "editor/syntax/window/editor_shell.h"

struct SettingsValues;

SyntaxEditSettings EditorSettingsOf(const SettingsValues& options);
