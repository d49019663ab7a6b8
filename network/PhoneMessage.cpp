/*
 * Turns one frame into either a filled PhoneMessage or a refusal, stopping at the first check that
 * fails. Checks on the whole frame come first, then "t" picks which fields are read; keys the type
 * does not need are ignored. Numeric fields go through WholeNumber, and results are built by
 * Accept or Refuse, which keep message and reason from being set together.
 */
#include "network/PhoneMessage.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringDecoder>

#include <cmath>

namespace network {
namespace {

// The reason must not be empty, since a refusal is recognised by its text as well as by the
// missing message.
DecodedPhoneMessage Refuse(const char* why) {
    return DecodedPhoneMessage{std::nullopt, QString::fromLatin1(why)};
}

DecodedPhoneMessage Accept(const PhoneMessage& message) {
    return DecodedPhoneMessage{message, QString()};
}

// A JSON number that is a whole number within [low, high]; JSON has doubles only, so 2.5,
// 1e300 and NaN-like values must not slip through a cast.
std::optional<int> WholeNumber(const QJsonValue& value, int low, int high) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    // The range test has to precede the cast, because converting a double outside int's range is
    // undefined. With limits 1 and 8, 8.0 gives 8 and 9 gives nothing.
    if (!std::isfinite(number) || number != std::floor(number) || number < low || number > high) {
        return std::nullopt;
    }
    return static_cast<int>(number);
}

// True for an empty text, so an empty token passes as no token; upper-case digits are refused.
bool IsLowerHex(const QString& text) {
    for (const QChar c : text) {
        const bool digit = c >= QLatin1Char('0') && c <= QLatin1Char('9');
        const bool letter = c >= QLatin1Char('a') && c <= QLatin1Char('f');
        if (!digit && !letter) {
            return false;
        }
    }
    return true;
}

DecodedPhoneMessage DecodeHello(const QJsonObject& object) {
    PhoneMessage message;
    message.type = PhoneMessageType::Hello;
    // Whatever "v" holds, a page of another version must get the version refusal, not "bad".
    message.version = WholeNumber(object.value(QLatin1String("v")), 0, 1 << 30).value_or(0);
    // A missing code becomes an empty string, but an explicit null is refused, unlike a null
    // token. A code of 20 characters is not refused: its first 16 are kept.
    const QJsonValue code = object.value(QLatin1String("code"));
    if (!code.isUndefined() && !code.isString()) {
        return Refuse("code must be a string");
    }
    message.code = code.toString().left(16);
    const QJsonValue token = object.value(QLatin1String("token"));
    if (!token.isUndefined() && !token.isNull()) {
        if (!token.isString() || token.toString().size() > kMaxTokenLength ||
            !IsLowerHex(token.toString())) {
            return Refuse("bad token");
        }
        message.token = token.toString();
    }
    return Accept(message);
}

}  // namespace

DecodedPhoneMessage DecodePhoneMessage(const QByteArray& utf8) {
    // Comes before any parsing, so an oversized frame costs no more than this comparison.
    if (utf8.size() > kMaxPhoneMessageBytes) {
        return Refuse("message too long");
    }
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    (void)decoder(utf8);
    if (decoder.hasError()) {
        return Refuse("not UTF-8");
    }
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(utf8, &error);
    if (error.error != QJsonParseError::NoError) {
        return Refuse("malformed JSON");
    }
    if (!document.isObject()) {
        return Refuse("not a JSON object");
    }
    const QJsonObject object = document.object();
    // A missing key gives an undefined value, which is not a string, so it is refused here as
    // well.
    const QJsonValue type = object.value(QLatin1String("t"));
    if (!type.isString()) {
        return Refuse("no type");
    }
    const QString name = type.toString();
    if (name == QLatin1String("hello")) {
        return DecodeHello(object);
    }
    if (name == QLatin1String("ping")) {
        // A default PhoneMessage already has type Ping.
        return Accept(PhoneMessage{});
    }
    PhoneMessage message;
    if (name == QLatin1String("take")) {
        const auto seat = WholeNumber(object.value(QLatin1String("seat")), 1, kMaxSeats);
        if (!seat) {
            return Refuse("bad seat");
        }
        message.type = PhoneMessageType::Take;
        message.seat = *seat;
        return Accept(message);
    }
    // Tested before the turn, so that an unknown type is reported as such and not as "bad turn".
    // Past this point only answer and remove are left, and both need a turn.
    if (name != QLatin1String("answer") && name != QLatin1String("remove")) {
        return Refuse("unknown type");
    }
    const auto turn = WholeNumber(object.value(QLatin1String("turn")), 1, 1 << 30);
    if (!turn) {
        return Refuse("bad turn");
    }
    message.turn = *turn;
    if (name == QLatin1String("remove")) {
        message.type = PhoneMessageType::Remove;
        return Accept(message);
    }
    // With turn 3 and n 5 the turn is accepted, but 5 exceeds 4 and the whole frame is refused;
    // the half-filled message is dropped.
    const auto answer = WholeNumber(object.value(QLatin1String("n")), 1, 4);
    if (!answer) {
        return Refuse("bad answer");
    }
    message.type = PhoneMessageType::Answer;
    message.answer = *answer;
    return Accept(message);
}

}  // namespace network
