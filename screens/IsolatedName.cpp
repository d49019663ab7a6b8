#include "screens/IsolatedName.h"

#include <algorithm>
#include <vector>

namespace screens {
namespace {

constexpr char16_t kLre = 0x202A, kRle = 0x202B, kPdf = 0x202C, kLro = 0x202D, kRlo = 0x202E;
constexpr char16_t kLri = 0x2066, kRli = 0x2067, kFsi = 0x2068, kPdi = 0x2069;

bool OpensEmbedding(char16_t c) {
    return c == kLre || c == kRle || c == kLro || c == kRlo;
}

bool OpensIsolate(char16_t c) {
    return c == kLri || c == kRli || c == kFsi;
}

// The characters of bidirectional class B.
bool EndsParagraph(char16_t c) {
    return c == u'\n' || c == u'\r' || (c >= 0x1C && c <= 0x1E) || c == 0x85 || c == 0x2029;
}

}  // namespace

QString IsolatedName(const QString& name) {
    enum class Open { Embedding, Isolate };
    std::vector<Open> open;
    QString shown;
    shown.reserve(name.size() + 2);
    shown += QChar(kFsi);
    for (const QChar ch : name) {
        const char16_t c = ch.unicode();
        if (OpensEmbedding(c)) {
            open.push_back(Open::Embedding);
        } else if (OpensIsolate(c)) {
            open.push_back(Open::Isolate);
        } else if (c == kPdf) {
            // Inside an isolate a pop closes only an embedding opened after it.
            if (open.empty() || open.back() != Open::Embedding) {
                continue;
            }
            open.pop_back();
        } else if (c == kPdi) {
            // One that matches no isolate of the name's own would close the name's isolate.
            if (std::find(open.begin(), open.end(), Open::Isolate) == open.end()) {
                continue;
            }
            // A pop of an isolate closes the embeddings opened inside it too.
            while (open.back() == Open::Embedding) {
                open.pop_back();
            }
            open.pop_back();
        } else if (EndsParagraph(c)) {
            shown += QLatin1Char(' ');
            continue;
        }
        shown += ch;
    }
    for (auto it = open.rbegin(); it != open.rend(); ++it) {
        shown += QChar(*it == Open::Embedding ? kPdf : kPdi);
    }
    shown += QChar(kPdi);
    return shown;
}

}  // namespace screens
