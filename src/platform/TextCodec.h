#pragma once
// Text files in the locale's character set.
//
// Writing: UTF-8 text becomes the file's bytes. Under a UTF-8 codeset the bytes are the text
// after the UTF-8 byte-order mark EF BB BF; under another codeset they are converted with iconv,
// a character the codeset cannot hold becoming "?"; ASCII text stays ASCII without a mark.
//
// Reading: the first bytes choose the encoding. EF BB BF is strict UTF-8 (an invalid sequence
// fails the whole text), FF FE UTF-16 little-endian, FE FF UTF-16 big-endian; the mark is
// dropped. Without a mark the bytes are in the locale's codeset and every byte decodes: under a
// UTF-8 codeset valid UTF-8 is taken as it is and each invalid byte becomes U+FFFD, so a file
// from another tool never fails as a whole and a bad line reports itself.
//
// Pure functions, safe on any thread.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr char kUtf8Mark[] = "\xEF\xBB\xBF";

bool IsUtf8Codeset(std::string_view codeset);

// Throws AppError when the codeset is unknown to iconv.
std::string EncodeFileText(std::string_view utf8, std::string_view codeset);

// The decoded text in UTF-8. Throws AppError("No mapping for the Unicode character exists in the
// target multi-byte code page") for invalid UTF-8 after a UTF-8 mark.
std::string DecodeFileText(std::string bytes, std::string_view codeset);

// True when the bytes are well-formed UTF-8 (no overlong forms, surrogates or values past
// U+10FFFF).
bool IsValidUtf8(std::string_view bytes);

// Calls onLine(std::string_view) for each line of the text: lines end at CR LF, CR or LF; a NUL
// ends the text; the text after the last line end is a line when it is not empty. The views
// point into `text`.
template <typename OnLine> void ForEachLine(std::string_view text, OnLine&& onLine) {
  const size_t nul = text.find('\0');
  if (nul != std::string_view::npos)
    text = text.substr(0, nul);
  const char* p = text.data();
  const char* const end = p + text.size();
  while (p < end) {
    const char* q = p;
    while (q < end && *q != '\r' && *q != '\n')
      ++q;
    onLine(std::string_view(p, static_cast<size_t>(q - p)));
    if (q == end)
      break;
    p = (*q == '\r' && q + 1 < end && q[1] == '\n') ? q + 2 : q + 1;
  }
}

std::vector<std::string> SplitLines(std::string_view text);

} // namespace platform
