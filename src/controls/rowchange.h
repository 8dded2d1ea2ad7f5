#pragma once

// Internal to the project controller: the row notifications of one structural change.

#include "models/structuretree.h"

#include <QList>
#include <QModelIndex>

namespace tervalis::detail {

// The row notifications of one structural change on every tree that shows it. Everything is
// looked up before the first bracket opens; when the change does not reach close(), the open
// brackets are closed as promised and their trees reset.
class RowChange {
public:
    explicit RowChange(bool insert) : insert_(insert) {}
    RowChange(const RowChange&) = delete;
    RowChange& operator=(const RowChange&) = delete;

    ~RowChange()
    {
        if (closed_)
            return;
        for (int i = 0; i < opened_; ++i) {
            entries_[i].model->abandon_rows();
            entries_[i].model->reset();
        }
    }

    void add(StructureTreeModel* model, const QModelIndex& parent, int row) { add(model, parent, row, row); }
    void add(StructureTreeModel* model, const QModelIndex& parent, int first, int last)
    {
        entries_.append({model, parent, first, last});
    }

    void open()
    {
        for (const Entry& entry : entries_) {
            if (insert_)
                entry.model->begin_insert_rows(entry.parent, entry.first, entry.last);
            else
                entry.model->begin_remove_rows(entry.parent, entry.first, entry.last);
            ++opened_;
        }
    }

    void close()
    {
        for (const Entry& entry : entries_) {
            if (insert_)
                entry.model->end_insert_rows();
            else
                entry.model->end_remove_rows();
        }
        closed_ = true;
    }

private:
    struct Entry {
        StructureTreeModel* model;
        QModelIndex parent;
        int first;
        int last;
    };

    bool insert_;
    QList<Entry> entries_;
    int opened_ = 0;
    bool closed_ = false;
};

}  // namespace tervalis::detail
