/*
 * Keeps a ring of visited places for the back and forward commands. Recording writes at the write
 * slot and leaves the walk slot after it. GoBack and GoForward step the walk slot and report
 * whether the slot they reach holds an entry.
 */
#include "editor/shell/position_history.h"

CPositionHistory::CPositionHistory(int entries) : m_entries(static_cast<size_t>(entries < 3 ? 3 : entries)) {}

void CPositionHistory::Reset()
{
    for (PositionEntry& e : m_entries)
        e = PositionEntry{};
    m_nWrite = 0;
    m_nWalk = 0;
    m_last = PositionEntry{nullptr, FileLine(-1), FilePlace{}};
}

int CPositionHistory::RecordPosition(const PositionEntry& entry)
{
    if (!m_bEnabled || !entry.hWnd || !::IsWindow(entry.hWnd))
        return -1;
    const bool merges = m_pMergesRepeats ? m_pMergesRepeats(entry.hWnd) : true;
    if (merges && entry.hWnd == m_last.hWnd && entry.top == m_last.top)
        return m_nWrite;
    m_last = entry;
    m_entries[static_cast<size_t>(m_nWrite)] = entry;
    ++m_nWrite;
    m_nWalk = m_nWrite;
    // With 3 slots, writes go to slots 0 and 1, and then the write position wraps to 1. Slot 0
    // keeps its first entry and slot 2 is never written.
    if (m_nWrite >= static_cast<int>(m_entries.size()) - 1)
        m_nWrite = 1;
    return m_nWrite;
}

int CPositionHistory::GoBack(PositionEntry& entry)
{
    if (m_nWalk > 0)
        --m_nWalk;
    entry = m_entries[static_cast<size_t>(m_nWalk)];
    return entry.Empty() ? 0 : 1;
}

int CPositionHistory::GoForward(PositionEntry& entry)
{
    m_nWalk = static_cast<int>(Next(m_nWalk));
    entry = m_entries[static_cast<size_t>(m_nWalk)];
    return entry.Empty() ? 0 : 1;
}
