#include "formats/rtfreader.h"

#include "formats/cp932.h"

#include <QHash>
#include <algorithm>
#include <cerrno>
#include <functional>
#include <iconv.h>
#include <string_view>
#include <vector>

namespace {

constexpr int maxControlWordLetters = 32;
// Parameters are kept in this range; anything larger is absurd for every word.
constexpr qint64 parameterLimit = qint64(1) << 40;

enum class Destination : quint8 { Text, FontTable, Skipped };

// What a group inherits from its outer group and restores at its end.
struct GroupState
{
    int font = -1; // -1: the document's default font (\deff)
    int unicodeSkip = 1; // \ucN
    Destination destination = Destination::Text;

    bool operator==(const GroupState&) const = default;
};

// One run of equal saved states: 100,000 nested groups that change nothing
// cost one entry, so the stack grows only with the control words that
// change a state, never with the nesting alone.
struct SavedStates
{
    GroupState state;
    quint64 count;
};

struct Font
{
    int charset = -1;
    int codePage = 0;
};

// Code page of a font charset other than 0 and 128; 0 where none applies.
int codePageOfCharset(int charset)
{
    switch (charset) {
    case 77: return 10000;
    case 129: return 949;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 255: return 437;
    default: return 0;
    }
}

// Decodes runs of bytes by code page: 932 by its own tables, every other one
// through iconv ("CP<N>"), falling back to 1252 for a code page iconv lacks.
class CodePages
{
public:
    CodePages() = default;
    CodePages(const CodePages&) = delete;
    CodePages& operator=(const CodePages&) = delete;
    ~CodePages()
    {
        for (iconv_t converter : std::as_const(m_converters)) {
            if (converter != iconv_t(-1))
                iconv_close(converter);
        }
    }

    QString decode(int codePage, QByteArrayView bytes)
    {
        if (codePage == 932)
            return Cp932::decode(bytes);
        iconv_t converter = converterFor(codePage);
        if (converter == iconv_t(-1) && codePage != 1252)
            converter = converterFor(1252);
        if (converter == iconv_t(-1))
            return QString::fromLatin1(bytes);
        return decodeWith(converter, bytes);
    }

private:
    iconv_t converterFor(int codePage)
    {
        auto found = m_converters.constFind(codePage);
        if (found != m_converters.constEnd())
            return *found;
        QByteArray name = "CP" + QByteArray::number(codePage);
        if (codePage == 10000)
            name = "MACINTOSH";
        else if (codePage == 65001)
            name = "UTF-8";
        iconv_t converter = iconv_open("UTF-16LE", name.constData());
        m_converters.insert(codePage, converter);
        return converter;
    }

    // A byte iconv cannot convert becomes U+FFFD and the conversion goes on
    // after it; an incomplete character at the end becomes one U+FFFD.
    static QString decodeWith(iconv_t converter, QByteArrayView bytes)
    {
        std::vector<char16_t> buffer(size_t(bytes.size()) * 2 + 4);
        char* in = const_cast<char*>(bytes.data());
        size_t inLeft = size_t(bytes.size());
        char* out = reinterpret_cast<char*>(buffer.data());
        size_t outLeft = buffer.size() * sizeof(char16_t);
        iconv(converter, nullptr, nullptr, nullptr, nullptr);
        while (inLeft > 0) {
            if (iconv(converter, &in, &inLeft, &out, &outLeft) != size_t(-1))
                break;
            if (errno == E2BIG || outLeft < sizeof(char16_t))
                break;
            *reinterpret_cast<char16_t*>(out) = 0xFFFD;
            out += sizeof(char16_t);
            outLeft -= sizeof(char16_t);
            if (errno == EINVAL)
                break;
            ++in;
            --inLeft;
            iconv(converter, nullptr, nullptr, nullptr, nullptr);
        }
        const qsizetype units = qsizetype((reinterpret_cast<char16_t*>(out) - buffer.data()));
        return QString(reinterpret_cast<const QChar*>(buffer.data()), units);
    }

    QHash<int, iconv_t> m_converters;
};

// Whether lead and trail are one character of a double-byte code page; false for
// every other code page.
bool isDoubleBytePair(int codePage, quint8 lead, quint8 trail)
{
    switch (codePage) {
    case 932:
        return Cp932::isLeadByte(lead) && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0x80 && trail <= 0xFC));
    case 936:
        return lead >= 0x81 && lead <= 0xFE && trail >= 0x40 && trail <= 0xFE && trail != 0x7F;
    case 949:
        return lead >= 0x81 && lead <= 0xFE
            && ((trail >= 0x41 && trail <= 0x5A) || (trail >= 0x61 && trail <= 0x7A) || (trail >= 0x81 && trail <= 0xFE));
    case 950:
        return lead >= 0x81 && lead <= 0xFE && ((trail >= 0x40 && trail <= 0x7E) || (trail >= 0xA1 && trail <= 0xFE));
    default:
        return false;
    }
}

int clampedParameter(qint64 parameter, int highest)
{
    return int(qBound(qint64(0), parameter, qint64(highest)));
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Destinations whose content is no text of the document.
bool isSkippedDestination(std::string_view word)
{
    static const std::string_view words[] = {
        "colortbl", "stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf",
        "footer", "footerl", "footerr", "footerf", "fldinst", "pntext", "pntxta", "pntxtb",
        "listtext", "listtable", "listoverridetable", "revtbl", "rsidtbl", "filetbl", "objdata",
        "objclass", "objname", "themedata", "colorschememapping", "latentstyles", "datastore",
        "xmlnstbl", "generator", "template", "docvar", "userprops", "footnote", "ftnsep", "ftnsepc",
        "ftncn", "aftnsep", "aftnsepc", "aftncn", "annotation", "atnid", "atnauthor", "atndate",
        "atnref", "bkmkstart", "bkmkend", "xe", "tc", "txe", "rxe", "nonshppict", "shpinst",
        "falt", "panose", "fname", "pgdsctbl", "defchp", "defpap", "mmathPr", "wgrffmtfilter",
    };
    for (std::string_view skipped : words) {
        if (word == skipped)
            return true;
    }
    return false;
}

// Control words that stand for one character.
char16_t characterOfWord(std::string_view word)
{
    struct Named { std::string_view word; char16_t character; };
    static const Named named[] = {
        {"tab", u'\t'}, {"cell", u'\t'}, {"nestcell", u'\t'}, {"emdash", u'\u2014'},
        {"endash", u'\u2013'}, {"bullet", u'\u2022'}, {"lquote", u'\u2018'}, {"rquote", u'\u2019'},
        {"ldblquote", u'\u201C'}, {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'},
        {"enspace", u'\u2002'}, {"qmspace", u'\u2005'},
    };
    for (const Named& entry : named) {
        if (word == entry.word)
            return entry.character;
    }
    return 0;
}

class RtfReader
{
public:
    explicit RtfReader(QByteArrayView data) : m_data(data.data()), m_size(data.size()) {}

    // Hands the lines out as they are read, each time piece of them are there; read()
    // then hands out the last ones and gives none.
    void handOutLines(qsizetype piece, const std::function<void(QStringList&&)>& take)
    {
        m_piece = piece;
        m_take = take;
    }

    QStringList read()
    {
        while (m_pos < m_size && !m_documentEnded) {
            const char c = m_data[m_pos];
            switch (c) {
            case '{':
                ++m_pos;
                openGroup();
                break;
            case '}':
                ++m_pos;
                closeGroup();
                break;
            case '\\':
                ++m_pos;
                readControl();
                break;
            case '\r':
            case '\n':
            case '\0':
                ++m_pos;
                break;
            default:
                ++m_pos;
                rawByte(quint8(c));
                break;
            }
        }
        flushBytes();
        if (!m_line.isEmpty())
            m_lines.append(m_line);
        if (m_take) {
            m_take(std::move(m_lines));
            return {};
        }
        return std::move(m_lines);
    }

private:
    void openGroup()
    {
        m_fallbackLeft = 0;
        if (!m_saved.empty() && m_saved.back().state == m_state)
            ++m_saved.back().count;
        else
            m_saved.push_back({m_state, 1});
    }

    void closeGroup()
    {
        m_fallbackLeft = 0;
        if (m_saved.empty()) {
            m_documentEnded = true;
            return;
        }
        m_state = m_saved.back().state;
        if (--m_saved.back().count == 0)
            m_saved.pop_back();
        // The group opened by "{\rtf" has closed: the rest is no document.
        if (m_saved.empty())
            m_documentEnded = true;
    }

    // Counts one fallback character of \uN; true when the character is skipped.
    bool skipsFallback()
    {
        if (m_fallbackLeft == 0)
            return false;
        --m_fallbackLeft;
        return true;
    }

    void textByte(quint8 byte)
    {
        if (skipsFallback() || m_state.destination != Destination::Text)
            return;
        const int codePage = currentCodePage();
        if (!m_bytes.isEmpty() && codePage != m_bytesCodePage)
            flushBytes();
        m_bytesCodePage = codePage;
        m_bytes.append(char(byte));
    }

    // A byte written as itself. In a double-byte code page a lead byte takes the
    // next byte as its trail byte before any RTF syntax is looked at: an old writer
    // that put the bytes of ソ (0x83 0x5C) or ボ (0x83 0x7B) in unescaped would
    // otherwise lose characters to a control word or a group. This holds in
    // skipped destinations and the font table too, where a trail '{' or '}' would
    // change the nesting.
    void rawByte(quint8 byte)
    {
        if (byte >= 0x80 && m_pos < m_size) {
            const auto trail = quint8(m_data[m_pos]);
            if (isDoubleBytePair(rawCodePage(), byte, trail)) {
                ++m_pos;
                textByte(byte);
                textByte(trail);
                return;
            }
        }
        textByte(byte);
    }

    // The code page of raw bytes: in the font table the font being defined
    // (its name is written in its own charset), elsewhere the current font's.
    int rawCodePage()
    {
        if (m_state.destination == Destination::FontTable && m_definedFont >= 0)
            return codePageOfFont(m_definedFont);
        return currentCodePage();
    }

    // Looked up for every byte, so the last answer is kept until the font or
    // what is known about the fonts changes.
    int currentCodePage()
    {
        if (m_state.font != m_cachedFont || m_fontsChanged) {
            m_cachedFont = m_state.font;
            m_fontsChanged = false;
            m_cachedCodePage = lookUpCodePage();
        }
        return m_cachedCodePage;
    }

    int lookUpCodePage() const
    {
        return codePageOfFont(m_state.font >= 0 ? m_state.font : m_defaultFont);
    }

    int codePageOfFont(int font) const
    {
        const auto found = m_fonts.constFind(font);
        if (found == m_fonts.constEnd())
            return m_documentCodePage;
        if (found->charset == 128)
            return 932;
        if (found->charset == 0)
            return 1252;
        if (found->codePage > 0)
            return found->codePage;
        if (const int codePage = codePageOfCharset(found->charset))
            return codePage;
        return m_documentCodePage;
    }

    // The bytes of a run are decoded together: a two-byte character may come
    // as two \'hh or as \'hh and a literal trail byte.
    void flushBytes()
    {
        if (m_bytes.isEmpty())
            return;
        const QString text = m_codePages.decode(m_bytesCodePage, m_bytes);
        m_bytes.resize(0);
        appendText(text);
    }

    // Text into the current line; a CR or LF that came as \'0d, \'0a or \uN
    // ends the line (CR LF once), so that no line ever holds one.
    void appendText(QStringView text)
    {
        qsizetype start = 0;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar c = text[i];
            if (c != u'\r' && c != u'\n')
                continue;
            m_line.append(text.mid(start, i - start));
            endLine();
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
        m_line.append(text.mid(start));
    }

    void appendCharacter(char16_t character)
    {
        flushBytes();
        appendText(QStringView(&character, 1));
    }

    void endLine()
    {
        flushBytes();
        m_lines.append(m_line);
        m_line.clear();
        if (m_take && m_lines.size() >= m_piece) {
            m_take(std::move(m_lines));
            m_lines = QStringList();
        }
    }

    void readControl()
    {
        if (m_pos >= m_size)
            return;
        const char first = m_data[m_pos];
        if (!isLetter(first)) {
            ++m_pos;
            readControlSymbol(first);
            return;
        }

        const qsizetype nameStart = m_pos;
        while (m_pos < m_size && isLetter(m_data[m_pos]))
            ++m_pos;
        const qsizetype nameLength = m_pos - nameStart;

        bool hasParameter = false;
        qint64 parameter = 0;
        const bool negative = m_pos + 1 < m_size && m_data[m_pos] == '-' && isDigit(m_data[m_pos + 1]);
        if (negative)
            ++m_pos;
        // Every digit is read, so none turns into text, but the value stops
        // growing at the limit.
        while (m_pos < m_size && isDigit(m_data[m_pos])) {
            hasParameter = true;
            if (parameter < parameterLimit)
                parameter = parameter * 10 + (m_data[m_pos] - '0');
            ++m_pos;
        }
        if (negative)
            parameter = -parameter;
        if (m_pos < m_size && m_data[m_pos] == ' ')
            ++m_pos;

        if (nameLength > maxControlWordLetters) {
            skipsFallback();
            return;
        }
        controlWord(std::string_view(m_data + nameStart, size_t(nameLength)), hasParameter, parameter);
    }

    void readControlSymbol(char symbol)
    {
        switch (symbol) {
        case '\'': {
            // A damaged escape is dropped with its one hex digit; what follows
            // is read as usual.
            const int high = m_pos < m_size ? hexValue(m_data[m_pos]) : -1;
            if (high < 0)
                return;
            ++m_pos;
            const int low = m_pos < m_size ? hexValue(m_data[m_pos]) : -1;
            if (low < 0)
                return;
            ++m_pos;
            textByte(quint8(high << 4 | low));
            return;
        }
        case '\\':
        case '{':
        case '}':
            textByte(quint8(symbol));
            return;
        case '\r':
        case '\n':
            if (!skipsFallback() && m_state.destination == Destination::Text)
                endLine();
            return;
        default:
            break;
        }
        if (skipsFallback())
            return;
        if (symbol == '*') {
            m_state.destination = Destination::Skipped;
        } else if (m_state.destination == Destination::Text) {
            if (symbol == '~')
                appendCharacter(u' ');
            else if (symbol == '_')
                appendCharacter(u'-');
        }
    }

    void controlWord(std::string_view word, bool hasParameter, qint64 parameter)
    {
        // \bin data is skipped wherever it stands, so that none of it is read as RTF.
        if (word == "bin") {
            skipsFallback();
            skipBinary(hasParameter ? parameter : 0);
            return;
        }
        if (skipsFallback())
            return;

        switch (m_state.destination) {
        case Destination::Skipped:
            return;
        case Destination::FontTable:
            fontTableWord(word, hasParameter, parameter);
            return;
        case Destination::Text:
            break;
        }

        if (word == "par" || word == "line" || word == "sect" || word == "row") {
            endLine();
        } else if (word == "u") {
            if (hasParameter)
                unicodeUnit(parameter);
        } else if (word == "uc") {
            m_state.unicodeSkip = clampedParameter(parameter, 1 << 16);
        } else if (word == "f") {
            if (hasParameter)
                m_state.font = clampedParameter(parameter, 1 << 30);
        } else if (word == "plain") {
            m_state.font = -1;
        } else if (word == "fonttbl") {
            m_state.destination = Destination::FontTable;
        } else if (isSkippedDestination(word)) {
            m_state.destination = Destination::Skipped;
        } else if (const char16_t character = characterOfWord(word)) {
            appendCharacter(character);
        } else {
            documentWord(word, hasParameter, parameter);
        }
    }

    void documentWord(std::string_view word, bool hasParameter, qint64 parameter)
    {
        if (word == "deff" && hasParameter)
            m_defaultFont = clampedParameter(parameter, 1 << 30);
        else if (word == "ansicpg" && hasParameter && parameter > 0 && parameter < 100000)
            m_documentCodePage = int(parameter);
        else if (word == "mac")
            m_documentCodePage = 10000;
        else if (word == "pc")
            m_documentCodePage = 437;
        else if (word == "pca")
            m_documentCodePage = 850;
        else
            return;
        m_fontsChanged = true;
    }

    void fontTableWord(std::string_view word, bool hasParameter, qint64 parameter)
    {
        m_fontsChanged = true;
        if (!hasParameter) {
            if (isSkippedDestination(word))
                m_state.destination = Destination::Skipped;
            return;
        }
        if (word == "f") {
            m_definedFont = clampedParameter(parameter, 1 << 30);
            m_fonts.insert(m_definedFont, m_fonts.value(m_definedFont));
        } else if (word == "fcharset" && m_definedFont >= 0) {
            m_fonts[m_definedFont].charset = clampedParameter(parameter, 255);
        } else if (word == "cpg" && m_definedFont >= 0 && parameter > 0 && parameter < 100000) {
            m_fonts[m_definedFont].codePage = int(parameter);
        }
    }

    // One UTF-16 unit; a surrogate pair comes as two \u and joins in the line.
    void unicodeUnit(qint64 value)
    {
        m_fallbackLeft = m_state.unicodeSkip;
        if (value < 0)
            value += 65536;
        if (value < 0 || value > 0xFFFF)
            return;
        flushBytes();
        const char16_t unit = char16_t(value);
        appendText(QStringView(&unit, 1));
    }

    void skipBinary(qint64 count)
    {
        if (count < 0 || count > INT32_MAX)
            count = 0;
        m_pos += qMin<qint64>(count, m_size - m_pos);
    }

    const char* m_data;
    qsizetype m_size;
    qsizetype m_pos = 0;
    bool m_documentEnded = false;

    GroupState m_state;
    std::vector<SavedStates> m_saved;
    int m_fallbackLeft = 0;

    QHash<int, Font> m_fonts;
    int m_definedFont = -1;
    int m_defaultFont = 0;
    // A document that names no code page of its own (\ansi alone means the
    // system's ANSI code page) is read as the Japanese text a word book holds.
    int m_documentCodePage = 932;
    int m_cachedFont = -1;
    int m_cachedCodePage = 932;
    bool m_fontsChanged = true;

    CodePages m_codePages;
    QByteArray m_bytes;
    int m_bytesCodePage = 932;
    QString m_line;
    QStringList m_lines;
    qsizetype m_piece = 0;
    std::function<void(QStringList&&)> m_take;
};

} // namespace

bool isRtf(QByteArrayView data)
{
    return data.startsWith(QByteArrayView("{\\rtf"));
}

std::optional<QStringList> readRtf(QByteArrayView data)
{
    if (!isRtf(data))
        return std::nullopt;
    return RtfReader(data).read();
}

bool readRtfInPieces(QByteArrayView data, qsizetype piece, const std::function<void(QStringList&&)>& take)
{
    if (!isRtf(data))
        return false;
    RtfReader reader(data);
    reader.handOutLines(std::max<qsizetype>(piece, 1), take);
    reader.read();
    return true;
}
