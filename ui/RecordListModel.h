// The records of the main window's list as a Qt model, in the list's order:
// the model shares the records of the store; items carry no text, the
// delegate paints thumbnails.
#pragma once

#include "records/RecordList.h"

#include <QAbstractListModel>

namespace ui {

class CRecordListModel : public QAbstractListModel {
    Q_OBJECT
public:
    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;

    records::CECGContentsData* Record(int row) const { return Shared(row).get(); }
    records::CECGContentsData* Record(const QModelIndex& index) const {
        return Record(index.row());
    }
    // The record of a row as a reference its holder shares; empty for a row
    // out of range.
    records::RecordRef Shared(int row) const;
    int RowOf(const records::CECGContentsData* record) const;
    const records::RecordPtrs& Records() const { return m_records; }

    // Replaces every record.
    void Reset(records::RecordPtrs records);
    // Reorders in a sort mode; selections and the current item follow
    // their records.
    void Sort(int mode);
    // The item changed its look (print mark).
    void NotifyChanged(int row);

private:
    records::RecordPtrs m_records;
};

} // namespace ui
