#include "editor/shell/option_set_part.h"
#include "editor/editctl/current_folder.h"

#include "editor/shell/document_registry.h"
#include "editor/shell/font_settings.h"
#include "editor/shell/frame_services.h"
#include "editor/shell/settings_place.h"
#include "editor/shell/settings_profile.h"
#include "editor/shell/shell_text.h"
#include "editor/shell/view_hints.h"

#include <string>

// Changes to a directory option: the option is replaced by fallback when
// the directory cannot be entered.
static void enter_directory(std::string& dir, const std::string& fallback, bool emptyFails)
{
    if (dir.empty()) {
        if (emptyFails)
            dir = fallback;
        return;
    }
    if (!EnterFolder(dir, FolderChange::kOptionsLoaded))
        dir = fallback;
}

void COptionSetPart::EnterDirectories(bool workspace)
{
    // "DefaultDir" that cannot be entered is dropped; "LastDir" falls back
    // to the profile's place. The last folder worked in is entered last:
    // the current folder is it, where it is set.
    enter_directory(options_.defaultDir, std::string(), workspace);
    if (!options_.lastDir.empty() || workspace)
        enter_directory(options_.lastDir, DirectoryOf(settings_.ProfilePath()), workspace);
}

void COptionSetPart::LoadState(StateStore store)
{
    const bool workspace = store == StateStore::Workspace;
    CPlaceSettingsStore source(settings_);
    HFONT oldFont = nullptr;
    if (workspace) {
        const FontValues font = options_.font;
        ReadSettings(source, options_, kWorkspaceRead, kGroupOptions | kGroupFont);
        if (options_.font.faceName.empty())
            options_.font = font;
        else
            oldFont = host_.SwapEditFont(CreateEditFont(options_.font));
    } else {
        ReadSettings(source, options_, kProfileRead);
        oldFont = host_.SwapEditFont(CreateEditFont(options_.font));
    }
    EnterDirectories(workspace);
    ApplyBackColor(colors_, options_);
    if (options_.autoSaveTime == 0)
        host_.StopAutoSave();
    bars_.PlaceBars(options_);
    documents_.UpdateAllDocuments(kHintFont);
    documents_.UpdateAllDocuments(kHintRecolour);
    // The printer font, once the editor font stands (its copy without a face).
    if (!workspace)
        printing_.LoadPrintFont(options_.printFont, host_.EditFont());
    if (oldFont)
        ::DeleteObject(oldFont);
}

void COptionSetPart::SaveState(StateStore store)
{
    FontValuesOf(host_.EditFont(), options_.font);
    if (store == StateStore::Settings)
        printing_.StorePrintFont(options_.printFont);
    bars_.CollectBarCodes(options_);
    // A value from a hand-edited file, or set by a command, never goes out
    // of its range into a file.
    ClampSettings(options_);
    CPlaceSettingsStore sink(settings_);
    if (store == StateStore::Settings)
        WriteSettings(sink, options_, kProfileWrite);
    else
        WriteSettings(sink, options_, kWorkspaceWrite, kGroupOptions | kGroupFont);
}
