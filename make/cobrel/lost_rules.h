// lost_rules: which rules of a makefile the wizard's own text would drop.
// The wizard writes one target and its sources; a makefile read from
// elsewhere may hold more (a library and its members, a second image),
// whose rules a save would lose although macros may still name their files.
#pragma once

#include <string>
#include <vector>

// The targets of the explicit rules in a makefile's lines, in order, each
// once: the names before the ':' of a line that is not a command (begins
// with a blank or tab), a comment, a macro definition or an implicit rule
// (".s51.obj:"). A ':' that follows a drive letter is part of the name.
std::vector<std::string> rule_targets(const std::vector<std::string>& lines);

// The targets with a rule in the old lines and none in the new text,
// compared without regard to case.
std::vector<std::string> lost_rules(const std::vector<std::string>& old_lines, const std::string& new_text);
