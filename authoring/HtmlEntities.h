// HTML character references in a text, as the trivia API leaves them in its default answers:
// named ones (&quot; &eacute; &hellip; ...) and numeric ones (&#039; &#x27;).
#pragma once

#include <string>
#include <string_view>

namespace authoring {

// text with every known character reference replaced by its character. A reference needs its
// closing ";"; unknown names stay as they are; numbers that are no character (0, surrogates,
// past U+10FFFF) become U+FFFD.
std::string DecodeHtmlEntities(std::string_view text);

}  // namespace authoring
