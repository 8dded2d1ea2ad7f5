#pragma once

// An ordered list of project objects shared between an editor and its tick model. Objects are
// matched by identity; an object may stand more than once (each occurrence counts), and
// membership, counting and removal of the first occurrence take constant time.

#include <QList>

#include <deque>
#include <list>
#include <memory>
#include <unordered_map>

namespace tervalis {

template <class T>
class ObjectList {
public:
    using Item = std::shared_ptr<T>;

    ObjectList() = default;
    explicit ObjectList(const QList<Item>& items)
    {
        for (const Item& item : items)
            append(item);
    }
    ObjectList(const ObjectList&) = delete;
    ObjectList& operator=(const ObjectList&) = delete;

    // Adds the object at the end, also when it is there already.
    void append(const Item& item)
    {
        const auto it = items_.insert(items_.end(), item);
        positions_[item.get()].push_back(it);
    }
    // Removes the first occurrence; false when the object is not in the list.
    bool remove_one(const T* object)
    {
        const auto found = positions_.find(object);
        if (found == positions_.end())
            return false;
        items_.erase(found->second.front());
        found->second.pop_front();
        if (found->second.empty())
            positions_.erase(found);
        return true;
    }
    // Removes every occurrence.
    void remove_all(const T* object)
    {
        while (remove_one(object)) {
        }
    }
    void clear()
    {
        items_.clear();
        positions_.clear();
    }

    bool contains(const T* object) const { return positions_.count(object) != 0; }
    int count(const T* object) const
    {
        const auto found = positions_.find(object);
        return found == positions_.end() ? 0 : static_cast<int>(found->second.size());
    }
    int size() const { return static_cast<int>(items_.size()); }
    bool empty() const { return items_.empty(); }

    // The objects in list order.
    QList<Item> items() const { return QList<Item>(items_.begin(), items_.end()); }
    auto begin() const { return items_.cbegin(); }
    auto end() const { return items_.cend(); }

private:
    std::list<Item> items_;
    std::unordered_map<const T*, std::deque<typename std::list<Item>::iterator>> positions_;
};

}  // namespace tervalis
