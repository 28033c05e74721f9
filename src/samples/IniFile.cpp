#include "samples/IniFile.h"

#include "files/WholeFile.h"
#include "platform/AppError.h"
#include "platform/TextCodec.h"

#include <QString>

#include <cerrno>
#include <langinfo.h>
#include <string_view>
#include <vector>

namespace samples {
namespace {

// How the file's text is stored. A byte-order mark decides it; without one the text is in the
// codeset of a new file.
enum class Encoding { Codeset, Utf8Marked, Utf16LE, Utf16BE };

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LEMark = "\xFF\xFE";
constexpr std::string_view kUtf16BEMark = "\xFE\xFF";

QString DecodeCodeset(std::string_view bytes, const std::string& codeset) {
  if (platform::IsUtf8Codeset(codeset))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  try {
    return QString::fromStdString(platform::DecodeFileText(std::string(bytes), codeset));
  } catch (const platform::AppError&) {
    return QString(); // not text in the codeset: it matches no name
  }
}

// A character that the codeset lacks becomes "?", as the Windows conversion to an ANSI code page
// does by default. Under a UTF-8 codeset the text goes as it is: the mark that starts a new data
// file has no place in the middle of this one, and a new settings file holds just its lines.
std::string EncodeCodeset(const QString& text, const std::string& codeset) {
  const std::string utf8 = text.toStdString();
  if (platform::IsUtf8Codeset(codeset))
    return utf8;
  return platform::EncodeFileText(utf8, codeset);
}

struct Line {
  std::string raw; // the line's bytes, its line break included
  QString text;    // the line without its line break, decoded
};

class Text {
public:
  Text(Encoding encoding, std::string codeset)
      : encoding_(encoding), codeset_(std::move(codeset)) {}

  size_t UnitSize() const {
    return encoding_ == Encoding::Utf16LE || encoding_ == Encoding::Utf16BE ? 2 : 1;
  }

  char16_t UnitAt(std::string_view bytes, size_t i) const {
    const auto b0 = static_cast<unsigned char>(bytes[i]);
    if (UnitSize() == 1)
      return b0;
    const auto b1 = static_cast<unsigned char>(bytes[i + 1]);
    return encoding_ == Encoding::Utf16LE ? char16_t(b0 | b1 << 8) : char16_t(b1 | b0 << 8);
  }

  QString Decode(std::string_view bytes) const {
    switch (encoding_) {
    case Encoding::Codeset:
      return DecodeCodeset(bytes, codeset_);
    case Encoding::Utf8Marked:
      return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
      QString text;
      for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.append(QChar(UnitAt(bytes, i)));
      return text;
    }
    }
    return {};
  }

  std::string Encode(const QString& text) const {
    switch (encoding_) {
    case Encoding::Codeset:
      return EncodeCodeset(text, codeset_);
    case Encoding::Utf8Marked:
      return text.toUtf8().toStdString();
    case Encoding::Utf16LE:
    case Encoding::Utf16BE: {
      std::string bytes;
      for (const QChar ch : text) {
        const char lo = static_cast<char>(ch.unicode() & 0xFF);
        const char hi = static_cast<char>(ch.unicode() >> 8);
        bytes += encoding_ == Encoding::Utf16LE ? std::string{lo, hi} : std::string{hi, lo};
      }
      return bytes;
    }
    }
    return {};
  }

  // Splits at every line feed; a carriage return before it belongs to the line break. An odd byte
  // at the end of a UTF-16 file stays with the last line.
  std::vector<Line> Split(std::string_view body) const {
    std::vector<Line> lines;
    const size_t unit = UnitSize();
    size_t start = 0;
    size_t i = 0;
    auto finish = [&](size_t end, size_t contentEnd) {
      const std::string_view content = body.substr(start, contentEnd - start);
      lines.push_back({std::string(body.substr(start, end - start)), Decode(content)});
      start = end;
    };
    for (; i + unit <= body.size(); i += unit) {
      if (UnitAt(body, i) != u'\n')
        continue;
      size_t contentEnd = i;
      if (contentEnd >= start + unit && UnitAt(body, contentEnd - unit) == u'\r')
        contentEnd -= unit;
      finish(i + unit, contentEnd);
    }
    if (start < body.size())
      finish(body.size(), std::min(i, body.size()));
    return lines;
  }

  bool EndsWithBreak(const Line& line) const {
    const size_t unit = UnitSize();
    return line.raw.size() >= unit && line.raw.size() % unit == 0
           && UnitAt(line.raw, line.raw.size() - unit) == u'\n';
  }

private:
  Encoding encoding_;
  std::string codeset_;
};

bool SameName(const QString& a, const QString& b) {
  return a.compare(b, Qt::CaseInsensitive) == 0;
}

// A line whose first non-blank character is "[" opens a section; its name runs to the first "]".
bool SectionName(const QString& text, QString* name) {
  const QString trimmed = text.trimmed();
  if (!trimmed.startsWith(QLatin1Char('[')))
    return false;
  qsizetype close = trimmed.indexOf(QLatin1Char(']'));
  if (close < 0)
    close = trimmed.size();
  *name = trimmed.mid(1, close - 1).trimmed();
  return true;
}

QString KeyName(const QString& text) {
  const qsizetype equals = text.indexOf(QLatin1Char('='));
  return (equals < 0 ? text : text.left(equals)).trimmed();
}

// Control characters (C0, DEL, C1) would break the value's line or hide in it; each becomes a
// blank, so the file keeps one line per key.
QString Printable(const std::string& value) {
  QString text = QString::fromStdString(value);
  for (QChar& ch : text) {
    const char16_t c = ch.unicode();
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F))
      ch = QLatin1Char(' ');
  }
  return text;
}

// The new content of the file: body (after its mark) with key in section set to value.
std::string Edited(std::string_view body, const Text& text, const QString& section,
                   const QString& key, const QString& value) {
  std::vector<Line> lines = text.Split(body);
  const std::string lineBreak = text.Encode(QStringLiteral("\r\n"));
  auto breakIfOpen = [&](Line& line) {
    if (!text.EndsWithBreak(line))
      line.raw += lineBreak;
  };

  size_t header = lines.size();
  QString name;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (SectionName(lines[i].text, &name) && SameName(name, section)) {
      header = i;
      break;
    }
  }

  if (header == lines.size()) {
    if (!lines.empty())
      breakIfOpen(lines.back());
    lines.push_back({text.Encode(QLatin1Char('[') + section + QLatin1Char(']')) + lineBreak, {}});
    lines.push_back({text.Encode(key + QLatin1Char('=') + value) + lineBreak, {}});
  } else {
    size_t last = header; // the section's last line that isn't blank
    bool replaced = false;
    for (size_t i = header + 1; i < lines.size(); ++i) {
      if (SectionName(lines[i].text, &name))
        break;
      if (lines[i].text.trimmed().isEmpty())
        continue;
      last = i;
      const QString spelling = KeyName(lines[i].text);
      if (SameName(spelling, key)) {
        const bool hadBreak = text.EndsWithBreak(lines[i]);
        std::string raw = text.Encode(spelling + QLatin1Char('=') + value);
        if (hadBreak) {
          // Keep the line's own break (CR LF or a lone LF) as it was.
          const size_t unit = text.UnitSize();
          size_t breakStart = lines[i].raw.size() - unit;
          if (breakStart >= unit && text.UnitAt(lines[i].raw, breakStart - unit) == u'\r')
            breakStart -= unit;
          raw += lines[i].raw.substr(breakStart);
        }
        lines[i].raw = raw;
        replaced = true;
        break;
      }
    }
    if (!replaced) {
      breakIfOpen(lines[last]);
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(last) + 1,
                   Line{text.Encode(key + QLatin1Char('=') + value) + lineBreak, {}});
    }
  }

  std::string out;
  for (const Line& line : lines)
    out += line.raw;
  return out;
}

[[noreturn]] void Fail(const std::string& path) {
  throw platform::AppError("Unable to write to " + path);
}

} // namespace

void IniFile::WriteString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value) {
  WriteString(path, section, key, value, nl_langinfo(CODESET));
}

void IniFile::WriteString(const std::string& path, const std::string& section,
                          const std::string& key, const std::string& value,
                          const std::string& codeset) {
  std::string existing;
  if (const auto failure = files::WholeFile::Read(path, existing)) {
    // A file we can't read is never replaced: its other lines would be lost.
    if (failure->error != ENOENT)
      Fail(path);
    existing.clear();
  }

  std::string_view body = existing;
  std::string mark;
  Encoding encoding = Encoding::Codeset;
  for (const auto& [bom, kind] :
       {std::pair{kUtf8Mark, Encoding::Utf8Marked}, std::pair{kUtf16LEMark, Encoding::Utf16LE},
        std::pair{kUtf16BEMark, Encoding::Utf16BE}}) {
    if (body.starts_with(bom)) {
      encoding = kind;
      mark = bom;
      body.remove_prefix(bom.size());
      break;
    }
  }

  const Text text(encoding, codeset);
  const std::string content = mark
                              + Edited(body, text, QString::fromStdString(section),
                                       QString::fromStdString(key), Printable(value));

  // A settings file the user may write in a folder he may not is written in place, as the
  // profile functions would.
  if (files::WholeFile::Replace(path, content))
    Fail(path);
}

} // namespace samples
