/*
 * Carries out the wizard's project actions on a make_model. A new makefile resets the model and
 * gives it the comment block of a new file. Loading first runs the make tool's report command,
 * then resets the model and reads the report into it. Saving checks the model, asks before
 * dropping rules the old makefile had, re-dates the sources, and writes the makefile and, when
 * asked, the workspace. Only save_project clears dirty at the end, and only after the makefile has
 * been written.
 */
#include "make/cobrel/project_actions.h"

#include "make/cobrel/lost_rules.h"
#include "make/cobrel/makefile_writer.h"
#include "make/cobrel/report_reader.h"
#include "make/cobrel/source_touch.h"
#include "make/cobrel/text_file.h"
#include "make/cobrel/wiz_paths.h"
#include "make/cobrel/workspace_writer.h"

bool is_makefile_name(const std::string& path)
{
    // The extension test comes first, so a name without one is refused outright; "A.MAK" passes
    // just as "a.mak" does.
    return has_extension(path) && equal_ignoring_case(extension_of(path), "mak");
}

void start_new_makefile(make_model& model, const std::string& path)
{
    // The path and comment block are set after reset_model, which empties makefile_path. A new
    // makefile starts with no unsaved changes.
    model.dirty = false;
    reset_model(model);
    model.makefile_path = copy_trimmed(path);
    model.comment_lines = new_makefile_comments(model.makefile_path);
}

bool load_makefile(make_model& model, const std::string& path_given, const std::string& program_dir,
                   const wiz_runner& run, wiz_messages& messages)
{
    // A copy: the caller may name the model's own makefile_path, which the
    // reset below empties.
    const std::string path = path_given;
    if (!is_makefile_name(path)) {
        messages.error_box("Invalid MAKE-Filename '%s'", path.c_str());
        return false;
    }
    const std::string command = make_report_command(program_dir, path);
    // The model is touched only once the tool has run without error. A failing or unstartable
    // command (any nonzero result, including -1) leaves the loaded project as it was.
    if (run(command) != 0) {
        messages.error_box("Error returned from '%s'\n", command.c_str());
        return false;
    }
    model.dirty = false;
    reset_model(model);
    // read_make_report sets makefile_path from path itself and counts errors from zero. Any
    // nonzero result fails the load with the model already reset; this includes -1 for an
    // unreadable report.
    if (read_make_report(model, path, messages) != 0) {
        messages.error_box("Can't process '%s'\n", path.c_str());
        return false;
    }
    return true;
}

bool select_target(make_model& model, const std::string& text)
{
    // Comparing without case means that choosing "MAIN" over "main" is no change and does not mark
    // the model dirty.
    if (text.empty() || equal_ignoring_case(text, model.target_name))
        return false;
    model.target_name = text;
    model.dirty = true;
    return true;
}

bool agree_to_lose_rules(const make_model& model, wiz_messages& messages)
{
    std::vector<std::string> old_lines;
    // An old file that cannot be read counts as nothing to lose, so the save goes on without
    // asking.
    if (!read_text_lines(model.makefile_path, &old_lines))
        return true; // a new makefile loses nothing
    // lost_rules compares the old file's lines with the text make_file_text would write now. Only
    // rule targets missing from that text are listed.
    const std::vector<std::string> lost = lost_rules(old_lines, make_file_text(model));
    if (lost.empty())
        return true;
    std::string text = "MAKE-File '" + model.makefile_path + "' has rules Cobrel cannot keep:\n";
    for (const std::string& target : lost)
        text += "    " + target + "\n";
    text += "Saving drops them: files they make are no longer made,\n"
            "while macros may still name them.\nOK to save anyway?";
    return messages.ask_box("Save MAKE-File", text);
}

bool save_project(make_model& model, const std::string& program_dir, bool with_workspace,
                  wiz_messages& messages)
{
    messages.reset_errors();
    // check_model runs only if check_make_syntax passes. Any error ends the save before the user
    // is asked or any file is touched.
    if (check_make_syntax(model, messages) != 0 || check_model(model, messages) != 0)
        return false;
    if (!agree_to_lose_rules(model, messages))
        return false;
    // Sources are dated before the write, so they stay dated even when the write then fails.
    touch_sources(model);
    if (write_make_file(model, messages) != 0) {
        messages.error_box("MAKE-File '%s' not written", model.makefile_path.c_str());
        return false;
    }
    // The save counts as done once the makefile is written; whatever write_workspace does, the
    // result and the clearing of dirty do not change.
    if (with_workspace)
        write_workspace(model, program_dir, messages);
    model.dirty = false;
    return true;
}
