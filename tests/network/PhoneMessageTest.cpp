// The decoder of phone frames: what it accepts and what each kind of bad frame becomes.
#include <gtest/gtest.h>

#include <vector>

#include "network/PhoneMessage.h"

using network::DecodePhoneMessage;
using network::PhoneMessageType;

namespace {

TEST(PhoneMessage, TheFiveMessagesAreReadWithTheirFields) {
    // An unknown key is skipped whatever it holds, here an array with an object inside. The code
    // stays text, since as a number "0427" would lose its leading zero.
    const auto hello = DecodePhoneMessage(
        R"({"t":"hello","v":1,"code":"0427","token":"00ff","extra":[1,{"x":2}]})");
    ASSERT_TRUE(hello.message);
    EXPECT_EQ(hello.message->type, PhoneMessageType::Hello);
    EXPECT_EQ(hello.message->version, 1);
    EXPECT_EQ(hello.message->code, QStringLiteral("0427"));
    EXPECT_EQ(hello.message->token, QStringLiteral("00ff"));

    const auto take = DecodePhoneMessage(R"({"t":"take","seat":8})");
    ASSERT_TRUE(take.message);
    EXPECT_EQ(take.message->type, PhoneMessageType::Take);
    EXPECT_EQ(take.message->seat, 8);

    // The keys come in another order with "t" last, so reading a field must not depend on the type
    // having come first.
    const auto answer = DecodePhoneMessage(R"({"n":4,"turn":12,"t":"answer"})");
    ASSERT_TRUE(answer.message);
    EXPECT_EQ(answer.message->type, PhoneMessageType::Answer);
    EXPECT_EQ(answer.message->turn, 12);
    EXPECT_EQ(answer.message->answer, 4);

    // JSON has a single number type, so 3.0 counts as the whole number 3, while a real fraction
    // such as 1.5 is refused in the last test.
    const auto remove = DecodePhoneMessage(R"({"t":"remove","turn":3.0})");
    ASSERT_TRUE(remove.message);
    EXPECT_EQ(remove.message->type, PhoneMessageType::Remove);
    EXPECT_EQ(remove.message->turn, 3);

    const auto ping = DecodePhoneMessage(R"({"t":"ping"})");
    ASSERT_TRUE(ping.message);
    EXPECT_EQ(ping.message->type, PhoneMessageType::Ping);
}

TEST(PhoneMessage, AHelloOfAnotherVersionIsReadSoThatItCanBeToldSo) {
    // A version that is missing, text, fractional or negative becomes 0 and the frame still counts
    // as a message. If it were refused here, the table could not answer it with its "version"
    // refusal.
    for (const char* text : {R"({"t":"hello","code":"1"})", R"({"t":"hello","v":"1"})",
                             R"({"t":"hello","v":2.5})", R"({"t":"hello","v":-1})"}) {
        const auto decoded = DecodePhoneMessage(text);
        ASSERT_TRUE(decoded.message) << text;
        EXPECT_EQ(decoded.message->version, 0) << text;
    }
    EXPECT_EQ(DecodePhoneMessage(R"({"t":"hello","v":2})").message->version, 2);
}

TEST(PhoneMessage, BadFramesAreRefusedWithAReason) {
    // The near misses mark the limits: seat 1 to 8, answer 1 to 4, turn from 1. The 65 letters are
    // proper hex digits, so only their number is wrong. The entry with a zero byte gives its
    // length, 13 for 12 characters and the zero, because the literal alone would end before it.
    const std::vector<QByteArray> frames{
        "",
        "ping",
        "{\"t\":\"ping\"",
        "[{\"t\":\"ping\"}]",
        "\"ping\"",
        "null",
        "{}",
        R"({"t":1})",
        R"({"t":"Ping"})",
        R"({"t":"score","seat":1})",
        R"({"t":"take"})",
        R"({"t":"take","seat":0})",
        R"({"t":"take","seat":9})",
        R"({"t":"take","seat":"1"})",
        R"({"t":"take","seat":1.5})",
        R"({"t":"take","seat":true})",
        R"({"t":"answer","turn":1})",
        R"({"t":"answer","turn":1,"n":0})",
        R"({"t":"answer","turn":1,"n":5})",
        R"({"t":"answer","turn":0,"n":1})",
        R"({"t":"answer","turn":1e300,"n":1})",
        R"({"t":"answer","turn":-1,"n":1})",
        R"({"t":"remove"})",
        R"({"t":"remove","turn":null})",
        R"({"t":"hello","v":1,"code":1234})",
        R"({"t":"hello","v":1,"code":"1234","token":5})",
        R"({"t":"hello","v":1,"code":"1234","token":"<img src=x>"})",
        R"({"t":"hello","v":1,"code":"1234","token":"ABCDEF"})",
        "{\"t\":\"hello\",\"v\":1,\"code\":\"1234\",\"token\":\"" + QByteArray(65, 'a') + "\"}",
        "{\"t\":\"ping\",\"x\":\"" + QByteArray(4100, 'a') + "\"}",
        "{\"t\":\"ping\",\"x\":\"\xff\xfe\"}",
        QByteArray("{\"t\":\"ping\"}\0", 13),
        "{\"t\":\"ping\"} {\"t\":\"ping\"}",
    };
    for (const QByteArray& frame : frames) {
        const auto decoded = DecodePhoneMessage(frame);
        // Only the first 80 bytes go into the failure text, as one frame is over 4 KiB.
        EXPECT_FALSE(decoded.message) << frame.left(80).constData();
        EXPECT_FALSE(decoded.refusal.isEmpty()) << frame.left(80).constData();
    }
}

}  // namespace
