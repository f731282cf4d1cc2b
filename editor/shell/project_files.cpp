/*
 * Keeps the workspace's project files and, among them, the ones that are not open, both in stored
 * form, comparing names through the rule pointer (the spelling rule until SetRule). Add,
 * TrackClosed and Renamed check files_ first, so closed_ only gains names the project lists;
 * Remove and Rebase act on both lists.
 */
#include "editor/shell/project_files.h"

#include "editor/shell/shell_text.h"

void CProjectFiles::Clear()
{
    files_.clear();
    closed_.clear();
}

bool CProjectFiles::Contains(const std::string& stored) const
{
    return ContainsPath(files_, stored, *rule_);
}

void CProjectFiles::Add(const std::string& stored)
{
    if (!ContainsPath(files_, stored, *rule_))
        files_.push_back(stored);
}

void CProjectFiles::Remove(const std::string& stored)
{
    ErasePath(files_, stored, *rule_);
    ErasePath(closed_, stored, *rule_);
}

void CProjectFiles::ForgetClosed(const std::string& stored)
{
    ErasePath(closed_, stored, *rule_);
}

void CProjectFiles::TrackClosed(const std::string& stored, bool closing)
{
    if (!ContainsPath(files_, stored, *rule_))
        return;
    if (!closing) {
        ErasePath(closed_, stored, *rule_);
        return;
    }
    if (!ContainsPath(closed_, stored, *rule_))
        closed_.push_back(stored);
}

bool CProjectFiles::Renamed(const std::string& oldStored, const std::string& newStored)
{
    // The old name is put in a one-name list to compare it with the new one by the rule. Add comes
    // first so that TrackClosed finds the new name among the project files and takes it off the
    // closed list.
    if (!ContainsPath(files_, oldStored, *rule_) || ContainsPath({oldStored}, newStored, *rule_))
        return false;
    Add(newStored);
    TrackClosed(newStored, false);
    TrackClosed(oldStored, true);
    return true;
}

void CProjectFiles::Rebase(const std::string& fromDir, const std::string& toDir)
{
    for (std::vector<std::string>* list : {&files_, &closed_})
        for (std::string& stored : *list)
            stored = MakeRelativePath(toDir, ExpandStoredPath(fromDir, stored));
}
