/*
 * Copies the shell's options into a SyntaxEditSettings field by field, placing the mouse and
 * clipboard options under its control member.
 */
#include "editor/shell/control_settings.h"

#include "editor/shell/settings_store.h"

SyntaxEditSettings EditorSettingsOf(const SettingsValues& o)
{
    SyntaxEditSettings s;
    s.syntax = o.syntax;
    s.autoIndent = o.autoIndent;
    s.extMovTxt = o.extMovTxt;
    s.multiClick = o.multiClick;
    s.extContextMenu = o.extContextMenu;
    s.supressComments = o.supressComments;
    s.control.noClicks = o.noClicks;
    s.control.autoCopy = o.autoCopy;
    s.control.selAfterPaste = o.selAfterPaste;
    return s;
}
