// Arbitrary bytes as the request head a phone's browser sends to the game's port: the answer is
// one of the page's three resources, the WebSocket, or a refusal; never any other file.
#include <cstdint>

#include "network/PhoneRequest.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const qsizetype length = network::RequestHeadLength(bytes);
    const network::PhoneRequest request = network::ChoosePhoneResponse(bytes.left(length));
    if (request.kind == network::PhoneRequest::Kind::File) {
        const bool known = request.resource == QStringLiteral(":/phone/index.html") ||
                           request.resource == QStringLiteral(":/phone/phone.css") ||
                           request.resource == QStringLiteral(":/phone/phone.js");
        if (!known || length == 0 || length > network::kMaxRequestHeadBytes) {
            __builtin_trap();
        }
    }
    return 0;
}
