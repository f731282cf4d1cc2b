// The parts that follow a toggled option at once: the text macros, read
// when the extended context menu that offers them is switched on, and the
// search, which skips comments while "Suppress comments" is on.
#pragma once

class ITextMacroLoader {
public:
    // Reads "macro.txt" unless its macros are read already.
    virtual void EnsureTextMacros() = 0;

protected:
    ~ITextMacroLoader() = default;
};

class ICommentSearchOption {
public:
    virtual void SetSuppressComments(bool on) = 0;

protected:
    ~ICommentSearchOption() = default;
};
