// What a phone may send, checked: one text frame holding one JSON object with a known "t" and
// fields of the right types and ranges. Anything else is a refusal with a short reason, which
// the server sends as the close reason.
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace network {

inline constexpr int kPhoneProtocolVersion = 1;
inline constexpr qsizetype kMaxPhoneMessageBytes = 4096;
inline constexpr qsizetype kMaxTokenLength = 64;
inline constexpr int kMaxSeats = 8;

enum class PhoneMessageType { Hello, Take, Answer, Remove, Ping };

struct PhoneMessage {
    PhoneMessageType type = PhoneMessageType::Ping;
    int version = 0;  // hello: 0 when "v" is missing or no whole number (an older page)
    QString code;     // hello: as sent, checked against the room's code by the table
    QString token;    // hello: empty, or lower-case hex of at most kMaxTokenLength
    int seat = 0;     // take: 1..kMaxSeats
    int turn = 0;     // answer, remove: >= 1
    int answer = 0;   // answer: 1..4
};

struct DecodedPhoneMessage {
    std::optional<PhoneMessage> message;
    QString refusal;  // set when message is empty: why the frame was refused (ASCII, short)
};

// The one decoder of phone frames; total on any bytes.
DecodedPhoneMessage DecodePhoneMessage(const QByteArray& utf8);

}  // namespace network
