#pragma once

// What the diagrams and routes trees share: below a unit one kind of item (diagrams, routes), and
// below each item its entries (fields, route connections). An entry's row shows the name of the
// object it stands for; an item's tool tip is its description.
//
// Levels names the two kinds and how to reach them:
//   using Item, Entry;                          the model classes of the two levels
//   static QList<std::shared_ptr<Item>> items(const BaseUnit&);
//   static QList<std::shared_ptr<Entry>> entries(const Item&);
//   static QString entry_name(const Entry&);
//   static constexpr const char* item_icon, entry_icon;   icon resources

#include "api/database/base/base.h"
#include "models/structuretree.h"

#include <QIcon>

namespace tervalis {

template <class Levels>
class UnitItemsTreeModel : public StructureTreeModel {
protected:
    using Item = typename Levels::Item;
    using Entry = typename Levels::Entry;

    UnitItemsTreeModel(std::shared_ptr<BaseProject> project, QObject* parent)
        : StructureTreeModel(std::move(project), parent)
    {
    }

    QList<std::shared_ptr<BaseObject>> unit_children(const BaseUnit& unit) const override
    {
        return as_objects(Levels::items(unit));
    }

    std::optional<QList<std::shared_ptr<BaseObject>>> lower_children(const BaseObject& object) const override
    {
        if (const auto* item = dynamic_cast<const Item*>(&object))
            return as_objects(Levels::entries(*item));
        if (dynamic_cast<const Entry*>(&object))
            return QList<std::shared_ptr<BaseObject>>();
        return std::nullopt;
    }

    std::optional<std::shared_ptr<BaseObject>> lower_owner(const BaseObject& object) const override
    {
        if (const auto* item = dynamic_cast<const Item*>(&object))
            return std::shared_ptr<BaseObject>(item->parent());
        if (const auto* entry = dynamic_cast<const Entry*>(&object))
            return std::shared_ptr<BaseObject>(entry->parent());
        return std::nullopt;
    }

    QVariant object_data(const BaseObject& object, int role) const override
    {
        const auto* item = dynamic_cast<const Item*>(&object);
        const auto* entry = dynamic_cast<const Entry*>(&object);
        switch (role) {
        case Qt::DisplayRole:
            if (entry)
                return Levels::entry_name(*entry);
            return shown_name(object);
        case Qt::DecorationRole:
            if (dynamic_cast<const BaseDatabase*>(&object))
                return QIcon(QStringLiteral("icon:database.svg"));
            if (dynamic_cast<const BaseUnit*>(&object))
                return QIcon(QStringLiteral("icon:precision_manufacturing.svg"));
            if (item)
                return QIcon(QString::fromLatin1(Levels::item_icon));
            if (entry)
                return QIcon(QString::fromLatin1(Levels::entry_icon));
            return {};
        case Qt::ToolTipRole:
            if (item)
                return item->description();
            return {};
        default:
            return {};
        }
    }
};

}  // namespace tervalis
