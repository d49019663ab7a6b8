// Wrong room codes counted per address: after a few in a row an address is refused for a while,
// so that the 10 000 codes cannot be tried one after another.
#pragma once

#include <QHash>
#include <QString>

namespace network {

class WrongCodeBans {
  public:
    void Configure(int wrongCodesToBan, int memoryMs, int banMs);
    bool IsBanned(const QString& address, qint64 now) const;
    // Counts one wrong code; true when it bans the address.
    bool CountWrongCode(const QString& address, qint64 now);
    void Forget(qint64 now);  // drops what has expired
    void Clear() { entries_.clear(); }

  private:
    struct Entry {
        int wrongCodes = 0;
        qint64 lastWrong = 0;
        qint64 bannedUntil = 0;
    };
    int wrongCodesToBan_ = 5;
    int memoryMs_ = 60000;
    int banMs_ = 30000;
    QHash<QString, Entry> entries_;
};

}  // namespace network
