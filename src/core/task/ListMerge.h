#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <algorithm>
#include <functional>
#include <utility>

namespace zelvane {

// Three-way merge of a list that a screen edits as a whole and the service
// stores as a whole (a checklist, a task's labels or people). The screen took
// `base` when it opened and the user made `mine` of it; meanwhile teammates
// made `fresh`, the list the service holds now. Sending `mine` as it is would
// undo every teammate's change since `base`; the merge sends what the user
// added, removed or changed, applied to `fresh`, so both stay.
//
// Items are told apart by a key (`IdOf`; an item without an id of its own
// needs a stable stand-in, such as its text) and compared by `Same`. Where
// both changed one item (or one changed it and the other deleted it), the
// user's version wins, and the item is listed in `overruled` so the screen
// can say so.
template <typename T> class ListMerge {
public:
    using IdOf = std::function<QString(const T&)>;
    using Same = std::function<bool(const T&, const T&)>;

    struct Result {
        QList<T> list;
        // Items a teammate changed too, as the user had them (as the base had
        // them when the user deleted them).
        QList<T> overruled;
    };

    explicit ListMerge(IdOf idOf, Same same = std::equal_to<T>())
        : m_idOf(std::move(idOf)), m_same(std::move(same))
    {
    }

    Result merge(const QList<T>& base, const QList<T>& mine, const QList<T>& fresh) const
    {
        const QList<Keyed> b = keyed(base), m = keyed(mine), f = keyed(fresh);
        const QHash<Key, const T*> inBase = index(b), inMine = index(m), inFresh = index(f);
        Result result;

        // The fresh list in its order, each item as the user left it where
        // the user changed it.
        QList<Slot> kept;
        kept.reserve(f.size());
        QHash<Key, qsizetype> slotOf;
        for (const Keyed& item : f) {
            const T* was = inBase.value(item.key);
            const T* own = inMine.value(item.key);
            if (was && !own) {
                // Removed by the user: gone, even where a teammate changed it.
                if (!m_same(*item.value, *was))
                    result.overruled.append(*was);
                continue;
            }
            const T* taken = item.value;
            if (own && (!was || !m_same(*own, *was))) {
                taken = own;
                if (!m_same(*own, *item.value) && (!was || !m_same(*item.value, *was)))
                    result.overruled.append(*own);
            }
            slotOf.insert(item.key, kept.size());
            kept.append(Slot{taken, {}});
        }

        // The user's own additions, and items the user changed that a
        // teammate deleted, each after the item that comes before it in the
        // user's list.
        QList<const T*> front;
        qsizetype anchor = -1;
        for (const Keyed& item : m) {
            if (const auto at = slotOf.constFind(item.key); at != slotOf.cend()) {
                anchor = *at;
                continue;
            }
            if (inFresh.contains(item.key))
                continue; // (Only a repeat of a key the fresh list holds once.)
            const T* was = inBase.value(item.key);
            if (was && m_same(*item.value, *was))
                continue; // Deleted by a teammate, untouched by the user.
            if (was)
                result.overruled.append(*item.value);
            (anchor < 0 ? front : kept[anchor].after).append(item.value);
        }

        // Additions before every item the user kept go first; with no such
        // item at all, they follow the teammates' list.
        const bool anchored =
            std::any_of(m.cbegin(), m.cend(), [&](const Keyed& item) { return slotOf.contains(item.key); });
        result.list.reserve(front.size() + kept.size());
        if (anchored)
            for (const T* item : std::as_const(front))
                result.list.append(*item);
        for (const Slot& slot : std::as_const(kept)) {
            result.list.append(*slot.item);
            for (const T* item : slot.after)
                result.list.append(*item);
        }
        if (!anchored)
            for (const T* item : std::as_const(front))
                result.list.append(*item);
        return result;
    }

private:
    // The item's key and which of the items with that key it is, so that
    // repeats (two entries of the same text) stay apart.
    using Key = std::pair<QString, qsizetype>;
    struct Keyed {
        Key key;
        const T* value;
    };
    struct Slot {
        const T* item;
        QList<const T*> after;
    };

    QList<Keyed> keyed(const QList<T>& list) const
    {
        QList<Keyed> out;
        out.reserve(list.size());
        QHash<QString, qsizetype> seen;
        for (const T& item : list) {
            const QString id = m_idOf(item);
            out.append(Keyed{{id, seen[id]++}, &item});
        }
        return out;
    }

    static QHash<Key, const T*> index(const QList<Keyed>& list)
    {
        QHash<Key, const T*> out;
        out.reserve(list.size());
        for (const Keyed& item : list)
            out.insert(item.key, item.value);
        return out;
    }

    IdOf m_idOf;
    Same m_same;
};

} // namespace zelvane
