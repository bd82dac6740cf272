/*
 * Filters and sorts shared record lists. Both load any record not yet loaded before reading its
 * class, time or key, and that load changes the record for every holder.
 */
#include "records/RecordList.h"

#include <algorithm>

namespace records {

void FilterRecords(RecordPtrs& records, std::span<const bool, kSearchSwitchCount> switches) {
    std::erase_if(records, [switches](const RecordRef& record) {
        if (!record->IsLoaded())
            record->Load();
        return !MatchesFilter(switches, record->GetAnalysisClass());
    });
}

int CompareRecords(const CECGContentsData& a, const CECGContentsData& b, int mode) {
    int result = 0;
    // Bit 0 only reverses the order, so mode 17 compares like 16 and then negates; 129 likewise
    // becomes 128.
    switch (mode & ~1) {
    case kSortByKey: {
        // Byte-wise, as the keys are file names.
        const int c = a.GetSortKey().compare(b.GetSortKey());
        // Folded to -1, 0 or 1 because compare may return any magnitude, which keeps the negation
        // below exact.
        result = c < 0 ? -1 : (c > 0 ? 1 : 0);
        break;
    }
    case kSortByTime:
        result = a.GetRecordTime() > b.GetRecordTime()   ? 1
                 : a.GetRecordTime() < b.GetRecordTime() ? -1
                                                         : 0;
        break;
    default:
        break;
    }
    return (mode & 1) != 0 ? -result : result;
}

void SortRecords(RecordPtrs& records, int mode) {
    // Every record is loaded before sorting starts, because CompareRecords needs loaded records.
    for (const auto& record : records) {
        if (!record->IsLoaded())
            record->Load();
    }
    std::stable_sort(records.begin(), records.end(), [mode](const auto& a, const auto& b) {
        return CompareRecords(*a, *b, mode) < 0;
    });
}

void SortByDescendingKey(RecordPtrs& records) {
    SortRecords(records, kSortByKeyDescending);
}

} // namespace records
