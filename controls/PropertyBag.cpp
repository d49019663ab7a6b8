/*
 * Keeps the pairs in a vector in the order they were first stored and finds a name by a linear
 * search that ignores letter case. Reading, writing and the membership test all go through
 * FindKey, which keeps two spellings of one name from becoming two entries.
 */
#include "controls/PropertyBag.h"

#include <QPixmap>
#include <algorithm>

namespace {

// Pictures have no equality of their own: two are the same when both are empty or they share
// their pixels.
bool SameValue(const QVariant& a, const QVariant& b) {
    const auto pixmapType = QMetaType::fromType<QPixmap>();
    if (a.metaType() == pixmapType || b.metaType() == pixmapType) {
        const QPixmap pa = a.value<QPixmap>();
        const QPixmap pb = b.value<QPixmap>();
        // An empty variant yields a null picture, so it equals an empty one. Two pictures loaded
        // separately have different cache keys and count as different even when their pixels
        // match.
        return pa.isNull() ? pb.isNull() : !pb.isNull() && pa.cacheKey() == pb.cacheKey();
    }
    return a == b;
}

}  // namespace

PropertyBag::PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values) {
    for (const auto& [name, value] : values) {
        // An invalid default never matches, so each pair is stored. {"Left", 1} followed by
        // {"LEFT", 2} leaves one entry, spelled "Left", holding 2.
        WriteProperty(name, value, QVariant());
    }
}

std::vector<std::pair<QString, QVariant>>::const_iterator PropertyBag::FindKey(
    const QString& name) const {
    return std::find_if(values_.begin(), values_.end(), [&](const auto& entry) {
        return entry.first.compare(name, Qt::CaseInsensitive) == 0;
    });
}

QVariant PropertyBag::ReadProperty(const QString& name, const QVariant& defaultValue) const {
    const auto it = FindKey(name);
    return it == values_.end() ? defaultValue : it->second;
}

void PropertyBag::WriteProperty(const QString& name, const QVariant& value,
                                const QVariant& defaultValue) {
    const auto found = FindKey(name);
    const bool isDefault = defaultValue.isValid() && SameValue(value, defaultValue);
    if (found == values_.end()) {
        if (!isDefault) {
            values_.emplace_back(name, value);
        }
        return;
    }
    // FindKey gives a const iterator, so its position is used to reach the entry for change.
    const auto index = found - values_.begin();
    if (isDefault) {
        values_.erase(values_.begin() + index);
    } else {
        values_[index].second = value;
    }
}

bool PropertyBag::Contains(const QString& name) const {
    return FindKey(name) != values_.end();
}

QStringList PropertyBag::Keys() const {
    QStringList keys;
    for (const auto& entry : values_) {
        keys << entry.first;
    }
    return keys;
}
