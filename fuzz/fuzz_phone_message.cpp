// Arbitrary bytes as one WebSocket text frame from a phone: the decoder gives either a message
// with every field in its range or a refusal with a reason, never both; an accepted message,
// written out again, decodes to the same message.
#include <QJsonDocument>
#include <QJsonObject>
#include <cstdint>

#include "network/PhoneMessage.h"

namespace {

using network::PhoneMessage;
using network::PhoneMessageType;

// Writes only the fields that belong to the message's type, under the keys DecodePhoneMessage
// looks up. The remaining fields must hold their defaults already, because the second decoding
// leaves them there and Same compares them too.
QByteArray Encode(const PhoneMessage& message) {
    QJsonObject object;
    switch (message.type) {
        case PhoneMessageType::Hello:
            object = {{QStringLiteral("t"), QStringLiteral("hello")},
                      {QStringLiteral("v"), message.version},
                      {QStringLiteral("code"), message.code}};
            // A hello without the key and one with an empty string both decode to an empty token,
            // so leaving the key out loses nothing.
            if (!message.token.isEmpty()) {
                object.insert(QStringLiteral("token"), message.token);
            }
            break;
        case PhoneMessageType::Take:
            object = {{QStringLiteral("t"), QStringLiteral("take")},
                      {QStringLiteral("seat"), message.seat}};
            break;
        case PhoneMessageType::Answer:
            object = {{QStringLiteral("t"), QStringLiteral("answer")},
                      {QStringLiteral("turn"), message.turn},
                      {QStringLiteral("n"), message.answer}};
            break;
        case PhoneMessageType::Remove:
            object = {{QStringLiteral("t"), QStringLiteral("remove")},
                      {QStringLiteral("turn"), message.turn}};
            break;
        case PhoneMessageType::Ping:
            object = {{QStringLiteral("t"), QStringLiteral("ping")}};
            break;
    }
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// States the limits a second time, apart from the decoder's own checks, so that loosening one
// there by mistake traps here. Version 0 is in range: the decoder gives it for an unusable "v".
bool InRange(const PhoneMessage& m) {
    switch (m.type) {
        case PhoneMessageType::Hello:
            return m.version >= 0 && m.token.size() <= network::kMaxTokenLength;
        case PhoneMessageType::Take:
            return m.seat >= 1 && m.seat <= network::kMaxSeats;
        case PhoneMessageType::Answer:
            return m.turn >= 1 && m.answer >= 1 && m.answer <= 4;
        case PhoneMessageType::Remove:
            return m.turn >= 1;
        case PhoneMessageType::Ping:
            return true;
    }
    return false;
}

// Compares every field whatever the type, so a value left behind in a field the type does not use
// also counts as a difference.
bool Same(const PhoneMessage& a, const PhoneMessage& b) {
    return a.type == b.type && a.version == b.version && a.code == b.code && a.token == b.token &&
           a.seat == b.seat && a.turn == b.turn && a.answer == b.answer;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray frame(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const network::DecodedPhoneMessage decoded = network::DecodePhoneMessage(frame);
    // Equal sides mean both or neither: a message with a reason gives true == true and traps, and
    // so does no message without a reason.
    if (decoded.message.has_value() == !decoded.refusal.isEmpty()) {
        __builtin_trap();
    }
    if (!decoded.message) {
        return 0;
    }
    if (frame.size() > network::kMaxPhoneMessageBytes || !InRange(*decoded.message)) {
        __builtin_trap();
    }
    // The messages are compared, not the bytes: decoding drops unknown keys and cuts a long code,
    // so the second frame may differ from the first.
    const network::DecodedPhoneMessage again =
        network::DecodePhoneMessage(Encode(*decoded.message));
    if (!again.message || !Same(*again.message, *decoded.message)) {
        __builtin_trap();
    }
    return 0;
}
