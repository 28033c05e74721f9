/*
 * Converts between UTF-8 text and a file's bytes: EncodeFileText and DecodeFileText choose a path
 * from the codeset and the byte-order mark, using hand-written UTF-8 validation and UTF-16
 * decoding where these suffice and an iconv converter for other codesets. Utf8SequenceLength is
 * the single rule for well-formed UTF-8 shared by validation, repair and the encoder's skip rule.
 * Each Iconv object owns one conversion descriptor for one call and closes it when it leaves
 * scope, also when Convert throws.
 */
#include "platform/TextCodec.h"

#include "platform/AppError.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <iconv.h>

namespace platform {

namespace {

const char kInvalidUtf8Message[] =
    "No mapping for the Unicode character exists in the target multi-byte code page";
// Written in place of each byte or UTF-16 unit that cannot be decoded.
const char kReplacement[] = "\xEF\xBF\xBD"; // U+FFFD

// Length of the well-formed UTF-8 sequence at p, or 0 when it is not well-formed.
size_t Utf8SequenceLength(const unsigned char* p, const unsigned char* end) {
  const unsigned char c = p[0];
  if (c < 0x80)
    return 1;
  size_t n = 0;
  // Only the lead bytes E0, ED, F0 and F4 narrow this range; e.g. E0 80 80 fails because E0 needs
  // a second byte of at least A0, which rejects a three-byte form of a code point below U+0800.
  unsigned char lo = 0x80, hi = 0xBF; // allowed range of the second byte
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0)
      lo = 0xA0; // overlong
    else if (c == 0xED)
      hi = 0x9F; // surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0)
      lo = 0x90; // overlong
    else if (c == 0xF4)
      hi = 0x8F; // past U+10FFFF
  } else {
    // C0, C1 and F5 to FF never start a sequence, and neither does a bare continuation byte 80 to
    // BF.
    return 0;
  }
  // A sequence cut off by the end of the text counts as malformed, so callers replace or reject
  // its lead byte alone.
  if (static_cast<size_t>(end - p) < n || p[1] < lo || p[1] > hi)
    return 0;
  for (size_t i = 2; i < n; ++i) {
    if (p[i] < 0x80 || p[i] > 0xBF)
      return 0;
  }
  return n;
}

bool IsAscii(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80)
      return false;
  }
  return true;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// UTF-16 to UTF-8 by hand: a few lines, and a lone surrogate becomes U+FFFD instead of failing.
std::string DecodeUtf16(std::string_view bytes, bool bigEndian) {
  std::string out;
  out.reserve(bytes.size());
  const size_t units = bytes.size() / 2; // an odd last byte is no character
  auto unitAt = [&](size_t i) -> char32_t {
    const auto a = static_cast<unsigned char>(bytes[2 * i]);
    const auto b = static_cast<unsigned char>(bytes[2 * i + 1]);
    return bigEndian ? (char32_t(a) << 8 | b) : (char32_t(b) << 8 | a);
  };
  for (size_t i = 0; i < units; ++i) {
    const char32_t u = unitAt(i);
    // A high surrogate combines only with a low one right after it; e.g. D83D DE00 gives 0x10000 +
    // (0x3D << 10) + 0x200 = U+1F600.
    if (u >= 0xD800 && u <= 0xDBFF && i + 1 < units) {
      const char32_t v = unitAt(i + 1);
      if (v >= 0xDC00 && v <= 0xDFFF) {
        AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00));
        ++i;
        continue;
      }
    }
    // A lone low surrogate, or a high one not followed by a low one, becomes U+FFFD, and decoding
    // goes on with the next unit.
    if (u >= 0xD800 && u <= 0xDFFF)
      out += kReplacement;
    else
      AppendUtf8(out, u);
  }
  return out;
}

std::string ReplaceInvalidUtf8(std::string bytes) {
  // Valid input, the usual case, is returned without the byte-by-byte rebuild.
  if (IsValidUtf8(bytes))
    return bytes;
  std::string out;
  out.reserve(bytes.size() + 16);
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    const size_t n = Utf8SequenceLength(p, end);
    // One replacement per bad byte; the scan restarts at the next byte, so valid sequences after
    // it survive.
    if (n == 0) {
      out += kReplacement;
      ++p;
    } else {
      out.append(reinterpret_cast<const char*>(p), n);
      p += n;
    }
  }
  return out;
}

class Iconv {
public:
  Iconv(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {
    // The message names whichever side of the pair is not UTF-8.
    if (cd_ == reinterpret_cast<iconv_t>(-1))
      throw AppError("Unsupported character set " + (to == "UTF-8" ? from : to));
  }
  ~Iconv() { iconv_close(cd_); }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // Converts all of `in`; where a character cannot be converted, `skip(in)` tells how many input
  // bytes to drop and `substitute` is written in its place.
  template <typename Skip>
  std::string Convert(std::string_view in, std::string_view substitute, Skip skip) {
    std::string out;
    // A first guess of four output bytes per input byte plus slack; 10 input bytes start with 56
    // bytes of room, and E2BIG doubles it.
    out.resize(in.size() * 4 + 16);
    char* inPtr = const_cast<char*>(in.data());
    size_t inLeft = in.size();
    size_t written = 0;
    while (inLeft > 0) {
      char* outPtr = out.data() + written;
      size_t outLeft = out.size() - written;
      const size_t r = iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft);
      // iconv lowers outLeft as it writes, so the count written follows from what is left; it must
      // be taken before any resize.
      written = out.size() - outLeft;
      if (r != static_cast<size_t>(-1))
        break;
      if (errno == E2BIG) {
        out.resize(out.size() * 2);
        continue;
      }
      // EILSEQ or EINVAL: an input character this conversion cannot take.
      const size_t drop = std::min(inLeft, skip(std::string_view(inPtr, inLeft)));
      inPtr += drop;
      inLeft -= drop;
      if (out.size() - written < substitute.size())
        out.resize(out.size() * 2 + substitute.size());
      std::memcpy(out.data() + written, substitute.data(), substitute.size());
      written += substitute.size();
      // Returns the descriptor to its initial shift state after the dropped character.
      iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    }
    out.resize(written);
    return out;
  }

private:
  iconv_t cd_;
};

} // namespace

bool IsUtf8Codeset(std::string_view codeset) {
  // Case, '-' and '_' are ignored: "utf-8", "UTF_8" and "Utf8" match, "UTF-16" does not.
  std::string upper;
  for (const char c : codeset) {
    if (c != '-' && c != '_')
      upper += static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
  }
  return upper == "UTF8";
}

bool IsValidUtf8(std::string_view bytes) {
  const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
  const auto* end = p + bytes.size();
  while (p < end) {
    // Eight ASCII bytes at a time: data files are nearly all ASCII.
    while (end - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, 8);
      // A byte with its top bit set stops the fast scan; the byte-wise check then starts at the
      // first of those eight bytes.
      if (word & 0x8080808080808080ULL)
        break;
      p += 8;
    }
    if (p == end)
      break;
    const size_t n = Utf8SequenceLength(p, end);
    if (n == 0)
      return false;
    p += n;
  }
  return true;
}

std::string EncodeFileText(std::string_view utf8, std::string_view codeset) {
  if (IsUtf8Codeset(codeset)) {
    std::string out;
    out.reserve(utf8.size() + 3);
    // A UTF-8 codeset always gets the mark, even for ASCII text, so DecodeFileText reads the file
    // back as strict UTF-8.
    out += kUtf8Mark;
    out += utf8;
    return out;
  }
  // Pure ASCII text is written as it is without opening iconv, so an unknown codeset throws only
  // for text with other characters.
  if (IsAscii(utf8))
    return std::string(utf8);
  Iconv converter{std::string(codeset), "UTF-8"};
  // A character the codeset lacks is dropped with its whole UTF-8 sequence and becomes one "?"; a
  // malformed byte is dropped alone.
  return converter.Convert(utf8, "?", [](std::string_view rest) {
    const auto* p = reinterpret_cast<const unsigned char*>(rest.data());
    const size_t n = Utf8SequenceLength(p, p + rest.size());
    return n == 0 ? size_t{1} : n;
  });
}

std::string DecodeFileText(std::string bytes, std::string_view codeset) {
  const std::string_view view(bytes);
  // The mark is tested before the codeset, so a marked file is strict UTF-8 under any locale.
  if (view.substr(0, 3) == kUtf8Mark) {
    if (!IsValidUtf8(view.substr(3)))
      throw AppError(kInvalidUtf8Message);
    bytes.erase(0, 3);
    return bytes;
  }
  if (view.substr(0, 2) == "\xFF\xFE")
    return DecodeUtf16(view.substr(2), false);
  if (view.substr(0, 2) == "\xFE\xFF")
    return DecodeUtf16(view.substr(2), true);
  // Under a UTF-8 codeset, or when every byte is ASCII, bad bytes become U+FFFD without iconv.
  if (IsUtf8Codeset(codeset) || IsAscii(view))
    return ReplaceInvalidUtf8(std::move(bytes));
  Iconv converter{"UTF-8", std::string(codeset)};
  // Each byte iconv refuses is replaced on its own, so bad content is replaced instead of failing
  // the text.
  return converter.Convert(view, kReplacement, [](std::string_view) { return size_t{1}; });
}

std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  // The views point into text, so each line is copied into its own string.
  ForEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
  return lines;
}

} // namespace platform
