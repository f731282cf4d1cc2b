// The name of the profile section that holds the editor's options: the
// option table reads and writes it, the syntax dialogs read the active
// template from it, and no template may take its name.
#pragma once

inline constexpr char kOptionsSection[] = "DefaultSettings";
