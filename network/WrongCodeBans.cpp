/*
 * Keeps a count of wrong codes for each address and turns it into a timed refusal. CountWrongCode
 * raises the count and sets the end of a ban, IsBanned compares that end with the caller's time,
 * and Forget drops expired entries. Every now must come from the same clock.
 */
#include "network/WrongCodeBans.h"

namespace network {
namespace {

// The addresses remembered at most; beyond it the oldest harmless entries go first (see Forget).
constexpr qsizetype kMaxAddresses = 4096;

}  // namespace

void WrongCodeBans::Configure(int wrongCodesToBan, int memoryMs, int banMs) {
    wrongCodesToBan_ = wrongCodesToBan;
    memoryMs_ = memoryMs;
    banMs_ = banMs;
}

bool WrongCodeBans::IsBanned(const QString& address, qint64 now) const {
    const auto found = entries_.constFind(address);
    return found != entries_.constEnd() && found->bannedUntil > now;
}

bool WrongCodeBans::CountWrongCode(const QString& address, qint64 now) {
    if (entries_.size() >= kMaxAddresses && !entries_.contains(address)) {
        Forget(now);
    }
    Entry& entry = entries_[address];
    // A pause longer than memoryMs_ or an earlier ban starts the count afresh. A ban still running
    // is cleared too, so IsBanned must be asked first.
    if (now - entry.lastWrong > memoryMs_ || entry.bannedUntil != 0) {
        entry.wrongCodes = 0;
        entry.bannedUntil = 0;
    }
    entry.lastWrong = now;
    if (++entry.wrongCodes < wrongCodesToBan_) {
        return false;
    }
    entry.wrongCodes = 0;
    entry.bannedUntil = now + banMs_;
    return true;
}

void WrongCodeBans::Forget(qint64 now) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        const bool banned = it->bannedUntil > now;
        const bool remembered = now - it->lastWrong <= memoryMs_;
        it = banned || remembered ? std::next(it) : entries_.erase(it);
    }
}

}  // namespace network
