// The records of the data folder that the windows list. The store owns the
// list and shares each record with whoever holds it (a window showing it, a
// print job), so a refill never pulls a record away from under anyone; the
// views register as observers and are told when the list is replaced or a
// record changes, as a document tells its views.
//
//     class CMyView : public records::IRecordObserver { ... };
//     store.Attach(view);          // the view now follows the store
//     store.Refill(folder, switches);  // -> view.RecordsReplaced()
//     store.ToggleMark(record);        // -> view.RecordChanged(record)
//     store.Detach(view);          // before the view goes
#pragma once

#include "records/RecordFolder.h"
#include "records/RecordList.h"

#include <span>
#include <string>
#include <vector>

namespace records {

class IRecordObserver {
public:
    // The store holds a new list. Records of the old list stay valid for
    // whoever still holds them.
    virtual void RecordsReplaced() = 0;
    // A listed record changed what it shows: its memo or its print mark.
    virtual void RecordChanged(const CECGContentsData& record) = 0;

protected:
    ~IRecordObserver() = default;
};

class CRecordStore {
public:
    CRecordStore() = default;
    CRecordStore(const CRecordStore&) = delete;
    CRecordStore& operator=(const CRecordStore&) = delete;

    // Where the summaries are kept between runs (see SummaryCache.h); none
    // by default.
    void SetSummaryCache(std::string file) { m_strCacheFile = std::move(file); }

    // Gathers the folder's records as summaries (a file unchanged since the
    // last refill, or since the cache was written, is not read again),
    // keeps those the search switches let through in the folder's order,
    // and carries each print mark over to the new record of the same path.
    // No folder lists nothing.
    void Refill(const std::string& folder, std::span<const bool, kSearchSwitchCount> switches);
    // Writes the summaries last gathered to the cache when they differ from
    // what it holds. Separate from Refill so that a window can show the list
    // first; false only when a write failed (the next start reads the folder).
    bool SaveSummaryCache();
    // Applies other search switches to the records last gathered, without
    // going to the folder.
    void Filter(std::span<const bool, kSearchSwitchCount> switches);
    // The listed records in the folder's order.
    const RecordPtrs& Records() const { return m_records; }
    int Count() const { return static_cast<int>(m_records.size()); }
    // The listed record at that address; empty for any other.
    RecordRef Find(const CECGContentsData* record) const;
    bool AnyMarked() const;

    void ToggleMark(CECGContentsData& record);
    // Tells the views that a record's memo changed.
    void NotifyChanged(const CECGContentsData& record);

    // An observer must detach before it goes; it may detach while told.
    void Attach(IRecordObserver& observer);
    void Detach(IRecordObserver& observer);

private:
    void TellReplaced();

    // Every record the folder held at the last refill, and those listed.
    RecordPtrs m_gathered;
    RecordPtrs m_records;
    CFolderSummaries m_summaries;
    std::string m_strCacheFile;
    std::vector<IRecordObserver*> m_observers;
};

} // namespace records
