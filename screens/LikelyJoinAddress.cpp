/*
 * Builds the URL from the first address that passes, in the order Qt lists the interfaces and
 * their entries.
 */
#include "screens/LikelyJoinAddress.h"

#include <QHostAddress>
#include <QNetworkInterface>

namespace screens {

QString LikelyJoinAddress() {
    QString host = QStringLiteral("127.0.0.1");
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface& item : interfaces) {
        const auto flags = item.flags();
        // An interface can be up yet not running, as with an unplugged cable, so both flags are
        // asked for.
        if (!(flags & QNetworkInterface::IsUp) || !(flags & QNetworkInterface::IsRunning) ||
            (flags & QNetworkInterface::IsLoopBack)) {
            continue;
        }
        for (const QNetworkAddressEntry& entry : item.addressEntries()) {
            const QHostAddress address = entry.ip();
            if (address.protocol() == QAbstractSocket::IPv4Protocol && !address.isLoopback()) {
                return QStringLiteral("http://%1:%2/").arg(address.toString()).arg(kPhonePort);
            }
        }
    }
    // Reached when no entry passed, so host is still loopback.
    return QStringLiteral("http://%1:%2/").arg(host).arg(kPhonePort);
}

}  // namespace screens
