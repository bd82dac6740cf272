/*
 * Holds the store's gathered and listed records, the folder summaries that spare rereading
 * unchanged files, and the views to tell. Refill reads the summaries from the cache file, when one
 * is set, only if the folder changed or none are held. It then gathers, restores print marks by
 * path, filters and tells the views. Filter repeats only the last two steps.
 */
#include "records/RecordStore.h"

#include "records/SummaryCache.h"

#include <algorithm>
#include <set>

namespace records {

void CRecordStore::Refill(const std::string& folder,
                          std::span<const bool, kSearchSwitchCount> switches) {
    // Marks are remembered by path across the whole gathered set, so a record hidden by the
    // switches keeps its mark too.
    std::set<std::string> marked;
    for (const RecordRef& record : m_gathered) {
        if (record->IsChecked())
            marked.insert(record->GetPath());
    }
    if (m_summaries.Folder() != folder || m_summaries.Entries().empty()) {
        if (m_strCacheFile.empty() || folder.empty() ||
            !ReadSummaryCache(m_strCacheFile, folder, m_summaries))
            m_summaries.Reset(folder);
    }
    m_gathered = GatherRecordFolder(folder, &m_summaries);
    for (const RecordRef& record : m_gathered) {
        // A record reused unchanged from the summaries is the same object and is still checked;
        // toggling it again would clear its mark.
        if (!record->IsChecked() && marked.contains(record->GetPath()))
            record->ToggleChecked();
    }
    m_records = m_gathered;
    FilterRecords(m_records, switches);
    TellReplaced();
}

bool CRecordStore::SaveSummaryCache() {
    if (m_strCacheFile.empty() || m_summaries.Folder().empty() || !m_summaries.Changed())
        return true;
    if (!WriteSummaryCache(m_strCacheFile, m_summaries))
        return false;
    m_summaries.MarkSaved();
    return true;
}

void CRecordStore::Filter(std::span<const bool, kSearchSwitchCount> switches) {
    // Starts from every gathered record, so loosening the switches brings back records that the
    // previous filter dropped.
    m_records = m_gathered;
    FilterRecords(m_records, switches);
    TellReplaced();
}

void CRecordStore::TellReplaced() {
    // A copy: an observer may detach while it is told.
    for (IRecordObserver* observer : std::vector(m_observers))
        observer->RecordsReplaced();
}

RecordRef CRecordStore::Find(const CECGContentsData* record) const {
    const auto found =
        std::find_if(m_records.begin(), m_records.end(),
                     [record](const RecordRef& held) { return held.get() == record; });
    return found == m_records.end() ? nullptr : *found;
}

bool CRecordStore::AnyMarked() const {
    return std::any_of(m_records.begin(), m_records.end(),
                       [](const RecordRef& record) { return record->IsChecked(); });
}

void CRecordStore::ToggleMark(CECGContentsData& record) {
    record.ToggleChecked();
    NotifyChanged(record);
}

void CRecordStore::NotifyChanged(const CECGContentsData& record) {
    for (IRecordObserver* observer : std::vector(m_observers))
        observer->RecordChanged(record);
}

void CRecordStore::Attach(IRecordObserver& observer) {
    // A second attach is ignored, so a view is told once per event.
    if (std::find(m_observers.begin(), m_observers.end(), &observer) == m_observers.end())
        m_observers.push_back(&observer);
}

void CRecordStore::Detach(IRecordObserver& observer) {
    std::erase(m_observers, &observer);
}

} // namespace records
