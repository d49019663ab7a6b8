// The stored property set of one control instance, kept by its container: keys are matched
// without regard to letter case, and a value equal to its write default is left out.
#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <initializer_list>
#include <utility>
#include <vector>

class PropertyBag {
  public:
    PropertyBag() = default;
    PropertyBag(std::initializer_list<std::pair<QString, QVariant>> values);

    // The stored value, or defaultValue when the set has no such key.
    QVariant ReadProperty(const QString& name, const QVariant& defaultValue) const;
    // Stores the value, or removes the key when the value equals defaultValue.
    void WriteProperty(const QString& name, const QVariant& value, const QVariant& defaultValue);

    bool Contains(const QString& name) const;
    // The stored keys, in the order they were first written.
    QStringList Keys() const;

  private:
    std::vector<std::pair<QString, QVariant>>::const_iterator FindKey(const QString& name) const;

    std::vector<std::pair<QString, QVariant>> values_;
};
