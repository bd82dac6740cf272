// Keeps a record's samples in memory while a view draws from them: a
// record loaded as a summary reads them when the first hold begins and
// forgets them when the last one ends.
//
//     const records::CSampleHold hold(record);
//     if (hold)
//         paper.SetData(&record);   // GetSample works until the hold ends
#pragma once

#include "records/ECGContentsData.h"

namespace records {

class CSampleHold {
public:
    explicit CSampleHold(const CECGContentsData& record) : m_record(record) {
        ++m_record.m_nSampleHolds;
        m_bHeld = m_record.LoadSamples();
    }
    ~CSampleHold() {
        --m_record.m_nSampleHolds;
        m_record.DropSamples();
    }
    CSampleHold(const CSampleHold&) = delete;
    CSampleHold& operator=(const CSampleHold&) = delete;

    // False when the samples could not be read (the file went or changed).
    explicit operator bool() const { return m_bHeld; }

private:
    const CECGContentsData& m_record;
    bool m_bHeld;
};

} // namespace records
