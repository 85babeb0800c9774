// Strict UTF-8: what the JSON files, the log and the text fields accept. Overlong forms,
// surrogates, code points above U+10FFFF and cut-off sequences are malformed.
#pragma once

#include <cstddef>
#include <string_view>

namespace engine {

// Decodes the code point at `i` and moves `i` past it; for a malformed sequence returns -1
// and moves `i` one byte on.
long NextUtf8(std::string_view text, size_t& i);
// The whole text is well-formed UTF-8.
bool IsUtf8(std::string_view text);

// Unicode's format characters: invisible marks that only steer how text around them is shown
// (zero-width spaces and joiners, direction marks, embeddings, overrides and isolates, the
// byte-order mark, the soft hyphen, tags...). A name made with them can look like another.
bool IsFormatCharacter(long codepoint);
// Drawn as nothing at all: the format characters and the variation selectors (which pick the
// emoji or the text look of the letter before them).
bool IsInvisible(long codepoint);

}  // namespace engine
