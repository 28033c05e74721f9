#include "samples/IniFile.h"

#include "platform/AppError.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QString>

#include <cerrno>
#include <iconv.h>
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

bool IsUtf8Name(const std::string& codeset) {
  return QString::fromStdString(codeset).compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0
         || QString::fromStdString(codeset).compare(QLatin1String("UTF8"), Qt::CaseInsensitive)
                == 0;
}

// iconv converts between the locale's codeset and UTF-8 (Qt 6 takes every Unix system to be
// UTF-8 and has no other codecs without ICU). One descriptor per conversion; closed on scope exit.
class Iconv {
public:
  Iconv(const std::string& to, const std::string& from)
      : cd_(iconv_open(to.c_str(), from.c_str())) {}
  ~Iconv() {
    if (ok())
      iconv_close(cd_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  // Converts in, calling onBad(in, remaining) for a sequence that the target can't take or the
  // source doesn't form; onBad appends its stand-in and returns how many bytes to skip.
  template <typename OnBad> std::string Convert(std::string_view in, OnBad onBad) {
    std::string out;
    char buffer[256];
    char* src = const_cast<char*>(in.data());
    size_t left = in.size();
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    while (true) {
      char* dst = buffer;
      size_t room = sizeof buffer;
      const size_t rc = left == 0 ? iconv(cd_, nullptr, nullptr, &dst, &room)
                                  : iconv(cd_, &src, &left, &dst, &room);
      out.append(buffer, dst - buffer);
      if (rc != static_cast<size_t>(-1)) {
        if (left == 0)
          break;
        continue;
      }
      if (errno == E2BIG)
        continue;
      // EILSEQ or EINVAL: a character that doesn't convert, or a sequence cut short.
      const size_t skip = std::min(left, onBad(out, std::string_view(src, left)));
      src += skip;
      left -= skip;
    }
    return out;
  }

private:
  iconv_t cd_;
};

size_t Utf8Length(unsigned char lead) {
  if (lead >= 0xF0)
    return 4;
  if (lead >= 0xE0)
    return 3;
  if (lead >= 0xC0)
    return 2;
  return 1;
}

QString DecodeCodeset(std::string_view bytes, const std::string& codeset) {
  if (IsUtf8Name(codeset))
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  Iconv cd("UTF-8", codeset);
  if (!cd.ok())
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
  const std::string utf8 = cd.Convert(bytes, [](std::string& out, std::string_view) -> size_t {
    out += "\xEF\xBF\xBD"; // U+FFFD: a byte that isn't text in the codeset matches no name
    return 1;
  });
  return QString::fromStdString(utf8);
}

// A character that the codeset lacks becomes "?", as the Windows conversion to an ANSI code
// page does by default.
std::string EncodeCodeset(const QString& text, const std::string& codeset) {
  const QByteArray utf8 = text.toUtf8();
  if (IsUtf8Name(codeset))
    return utf8.toStdString();
  Iconv cd(codeset, "UTF-8");
  if (!cd.ok())
    return utf8.toStdString();
  return cd.Convert(std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())),
                    [](std::string& out, std::string_view rest) -> size_t {
                      out += '?';
                      return Utf8Length(static_cast<unsigned char>(rest.front()));
                    });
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
  const QString fileName = QString::fromStdString(path);

  std::string existing;
  if (QFileInfo::exists(fileName)) {
    // A file we can't read is never replaced: its other lines would be lost.
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
      Fail(path);
    existing = file.readAll().toStdString();
    if (file.error() != QFileDevice::NoError)
      Fail(path);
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

  QSaveFile file(fileName);
  // A settings file the user may write in a folder he may not: write it in place, as the profile
  // functions would, rather than fail for want of a temporary file beside it.
  file.setDirectWriteFallback(true);
  if (!file.open(QIODevice::WriteOnly))
    Fail(path);
  if (file.write(content.data(), static_cast<qint64>(content.size()))
      != static_cast<qint64>(content.size()))
    Fail(path);
  if (!file.commit())
    Fail(path);
}

} // namespace samples
