#include "authoring/SimilarQuestions.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <unordered_map>

#include "authoring/WordStems.h"

namespace authoring {
namespace {

// A word used by at most this many questions of the folder tells what a question is about.
constexpr int32_t kFewQuestions = 3;
// The digits a number needs to name something (a year, not a count).
constexpr size_t kNamingDigits = 3;
constexpr size_t kShortestContentWord = 3;
constexpr size_t kWordsQuoted = 3;

size_t Letters(const std::string& utf8) {
    return static_cast<size_t>(std::count_if(utf8.begin(), utf8.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

bool IsContent(const TextWord& word) {
    return !word.function && (word.number || Letters(word.lower) >= kShortestContentWord);
}

struct Prepared {
    std::vector<TextWord> words;   // of the question
    std::vector<TextWord> answer;  // of the right answer, without function words
    std::vector<std::string> key;  // the stems of answer
    std::set<std::string> terms;   // the stems of the question's content words and the key
    std::set<std::string> named;   // the stems the question writes with a capital, and numbers
};

Prepared Prepare(const PlacedQuestion& question) {
    Prepared p;
    p.words = SplitWords(question.question);
    for (TextWord& word : SplitWords(question.rightAnswer)) {
        if (!word.function) {
            p.key.push_back(word.stem);
            p.answer.push_back(std::move(word));
        }
    }
    for (const TextWord& word : p.words) {
        if (IsContent(word)) {
            p.terms.insert(word.stem);
        }
        if (word.capital || word.number) {
            p.named.insert(word.stem);
        }
    }
    p.terms.insert(p.key.begin(), p.key.end());
    return p;
}

// Where asker's question names the other question's right answer as a whole, starting at word
// at: its words in a row (function words between them skipped), one of them a name or all of
// them a year, and no name joined to it before or after, so that «Грозный» is not found in
// «Ивана Грозного». Gives the words as the question writes them.
std::optional<std::string> NamedAt(const PlacedQuestion& askerText, const Prepared& asker,
                                   size_t at, const Prepared& owner) {
    const std::vector<TextWord>& words = asker.words;
    std::vector<size_t> found;
    for (size_t k = at; k < words.size() && found.size() < owner.key.size(); ++k) {
        if (words[k].function && !found.empty()) {
            continue;
        }
        if (words[k].function || words[k].stem != owner.key[found.size()]) {
            return std::nullopt;
        }
        found.push_back(k);
    }
    if (found.size() != owner.key.size()) {
        return std::nullopt;
    }
    bool name = false;
    bool allNumbers = true;
    size_t digits = 0;
    for (const size_t k : found) {
        name = name || words[k].capital;
        allNumbers = allNumbers && words[k].number;
        digits += words[k].text.size();
    }
    if (!name && !(allNumbers && digits >= kNamingDigits)) {
        return std::nullopt;
    }
    const bool nameBefore = found.front() > 0 && words[found.front() - 1].capital;
    const bool nameAfter = found.back() + 1 < words.size() && words[found.back() + 1].capital;
    if (nameBefore || nameAfter) {
        return std::nullopt;
    }
    const TextWord& first = words[found.front()];
    const TextWord& last = words[found.back()];
    return askerText.question.substr(first.offset, last.offset + last.text.size() - first.offset);
}

struct Link {
    bool sameAnswer = false;
    std::optional<std::string> earlierNamedInLater;  // the words of the later question
    std::optional<std::string> laterNamedInEarlier;  // the words of the earlier question
};

std::string Quoted(const std::string& text) {
    return "«" + text + "»";
}

// The shared telling words as the later question writes them, else as the earlier one does.
std::string CommonWords(const std::set<std::string>& stems, const Prepared& later,
                        const Prepared& earlier) {
    std::vector<std::string> quoted;
    std::set<std::string> left = stems;
    for (const std::vector<TextWord>* words : {&later.words, &later.answer, &earlier.words}) {
        for (const TextWord& word : *words) {
            if (left.erase(word.stem) > 0) {
                quoted.push_back(Quoted(word.text));
            }
        }
    }
    std::string out;
    for (size_t i = 0; i < std::min(quoted.size(), kWordsQuoted); ++i) {
        out += (i == 0 ? "" : ", ") + quoted[i];
    }
    return quoted.size() > kWordsQuoted ? out + "…" : out;
}

std::string Why(const Link& link, const PlacedQuestion& later, const std::string& common) {
    std::string why;
    if (link.earlierNamedInLater && link.laterNamedInEarlier) {
        why = "вопросы называют верные ответы друг друга (" + Quoted(*link.earlierNamedInLater) +
              " здесь, " + Quoted(*link.laterNamedInEarlier) + " там)";
    } else if (link.sameAnswer) {
        why = "тот же верный ответ " + Quoted(later.rightAnswer);
    } else if (link.earlierNamedInLater) {
        why = "здесь назван его верный ответ " + Quoted(*link.earlierNamedInLater);
    } else {
        why = "там назван верный ответ этого вопроса " + Quoted(*link.laterNamedInEarlier);
    }
    return common.empty() ? why : why + ", общие слова: " + common;
}

std::string Joined(const std::vector<std::string>& stems) {
    std::string out;
    for (const std::string& stem : stems) {
        out += stem + ' ';
    }
    return out;
}

bool InAnswer(const Prepared& p, const std::string& stem) {
    return std::find(p.key.begin(), p.key.end(), stem) != p.key.end();
}

// The stems two questions share besides their answers that tell what they are about.
std::set<std::string> TellingWords(const Prepared& a, const Prepared& b,
                                   const std::unordered_map<std::string, int32_t>& questionsUsing) {
    std::set<std::string> telling;
    for (const std::string& term : a.terms) {
        if (!b.terms.contains(term) || InAnswer(a, term) || InAnswer(b, term)) {
            continue;
        }
        if (questionsUsing.at(term) <= kFewQuestions || a.named.contains(term) ||
            b.named.contains(term)) {
            telling.insert(term);
        }
    }
    return telling;
}

// The pairs (earlier, later) of questions with one answer that share a telling word, found
// through the words rather than pair by pair, so that thousands of questions answered «Да» that
// have nothing else in common cost little.
std::set<std::pair<size_t, size_t>> PairsSharingATellingWord(
    const std::vector<size_t>& same, const std::vector<Prepared>& prepared,
    const std::unordered_map<std::string, int32_t>& questionsUsing) {
    std::unordered_map<std::string, std::vector<size_t>> having;
    for (const size_t question : same) {
        for (const std::string& term : prepared[question].terms) {
            if (!InAnswer(prepared[question], term)) {
                having[term].push_back(question);
            }
        }
    }
    std::set<std::pair<size_t, size_t>> pairs;
    for (const auto& [term, questions] : having) {
        const bool rare = questionsUsing.at(term) <= kFewQuestions;
        for (const size_t a : questions) {
            if (!rare && !prepared[a].named.contains(term)) {
                continue;  // a common word tells only where one of the two writes it as a name
            }
            for (const size_t b : questions) {
                if (a != b) {
                    pairs.insert({std::min(a, b), std::max(a, b)});
                }
            }
        }
    }
    return pairs;
}

}  // namespace

std::vector<SimilarQuestion> FindSimilarAcrossBases(const std::vector<PlacedQuestion>& questions) {
    std::vector<Prepared> prepared;
    prepared.reserve(questions.size());
    std::unordered_map<std::string, int32_t> questionsUsing;
    std::unordered_map<std::string, std::vector<size_t>> byAnswer;
    std::unordered_map<std::string, std::vector<size_t>> byAnswerStart;
    for (size_t i = 0; i < questions.size(); ++i) {
        prepared.push_back(Prepare(questions[i]));
        const Prepared& p = prepared.back();
        for (const std::string& term : p.terms) {
            ++questionsUsing[term];
        }
        if (!p.key.empty()) {
            byAnswer[Joined(p.key)].push_back(i);
            byAnswerStart[p.key.front()].push_back(i);
        }
    }

    std::map<std::pair<size_t, size_t>, Link> links;  // (earlier, later)
    for (const auto& [key, same] : byAnswer) {
        for (const auto& [a, b] : PairsSharingATellingWord(same, prepared, questionsUsing)) {
            if (questions[a].base != questions[b].base) {
                links[{a, b}].sameAnswer = true;
            }
        }
    }
    for (size_t asker = 0; asker < questions.size(); ++asker) {
        const std::vector<TextWord>& words = prepared[asker].words;
        for (size_t at = 0; at < words.size(); ++at) {
            const auto owners = byAnswerStart.find(words[at].stem);
            if (owners == byAnswerStart.end()) {
                continue;
            }
            for (const size_t owner : owners->second) {
                if (questions[owner].base == questions[asker].base) {
                    continue;
                }
                std::optional<std::string> named =
                    NamedAt(questions[asker], prepared[asker], at, prepared[owner]);
                if (!named) {
                    continue;
                }
                Link& link = links[{std::min(asker, owner), std::max(asker, owner)}];
                std::optional<std::string>& place =
                    asker > owner ? link.earlierNamedInLater : link.laterNamedInEarlier;
                if (!place) {
                    place = std::move(named);
                }
            }
        }
    }

    std::vector<SimilarQuestion> similar;
    for (const auto& [pair, link] : links) {
        const auto [earlier, later] = pair;
        const Prepared& e = prepared[earlier];
        const Prepared& l = prepared[later];
        const std::set<std::string> telling = TellingWords(e, l, questionsUsing);
        const bool eachNamesTheOther = link.earlierNamedInLater && link.laterNamedInEarlier;
        if (telling.empty() && !eachNamesTheOther) {
            continue;
        }
        similar.push_back(
            {later, earlier, Why(link, questions[later], CommonWords(telling, l, e))});
    }
    std::stable_sort(
        similar.begin(), similar.end(),
        [](const SimilarQuestion& a, const SimilarQuestion& b) { return a.later < b.later; });
    return similar;
}

}  // namespace authoring
