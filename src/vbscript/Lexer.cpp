#include "vbscript/Lexer.h"

#include "vbscript/ScriptError.h"

#include <QHash>

#include <charconv>
#include <cmath>

namespace vbs {

namespace {

const QHash<QString, Kw> &keywordTable()
{
    static const QHash<QString, Kw> table = {
        { QStringLiteral("and"), Kw::And },
        { QStringLiteral("byref"), Kw::ByRef },
        { QStringLiteral("byval"), Kw::ByVal },
        { QStringLiteral("call"), Kw::Call },
        { QStringLiteral("case"), Kw::Case },
        { QStringLiteral("class"), Kw::Class },
        { QStringLiteral("const"), Kw::Const },
        { QStringLiteral("dim"), Kw::Dim },
        { QStringLiteral("do"), Kw::Do },
        { QStringLiteral("each"), Kw::Each },
        { QStringLiteral("else"), Kw::Else },
        { QStringLiteral("elseif"), Kw::ElseIf },
        { QStringLiteral("empty"), Kw::Empty },
        { QStringLiteral("end"), Kw::End },
        { QStringLiteral("eqv"), Kw::Eqv },
        { QStringLiteral("erase"), Kw::Erase },
        { QStringLiteral("exit"), Kw::Exit },
        { QStringLiteral("false"), Kw::False },
        { QStringLiteral("for"), Kw::For },
        { QStringLiteral("function"), Kw::Function },
        { QStringLiteral("goto"), Kw::GoTo },
        { QStringLiteral("if"), Kw::If },
        { QStringLiteral("imp"), Kw::Imp },
        { QStringLiteral("in"), Kw::In },
        { QStringLiteral("is"), Kw::Is },
        { QStringLiteral("loop"), Kw::Loop },
        { QStringLiteral("me"), Kw::Me },
        { QStringLiteral("mod"), Kw::Mod },
        { QStringLiteral("new"), Kw::New },
        { QStringLiteral("next"), Kw::Next },
        { QStringLiteral("not"), Kw::Not },
        { QStringLiteral("nothing"), Kw::Nothing },
        { QStringLiteral("null"), Kw::Null },
        { QStringLiteral("on"), Kw::On },
        { QStringLiteral("option"), Kw::Option },
        { QStringLiteral("or"), Kw::Or },
        { QStringLiteral("private"), Kw::Private },
        { QStringLiteral("public"), Kw::Public },
        { QStringLiteral("redim"), Kw::ReDim },
        { QStringLiteral("select"), Kw::Select },
        { QStringLiteral("set"), Kw::Set },
        { QStringLiteral("stop"), Kw::Stop },
        { QStringLiteral("sub"), Kw::Sub },
        { QStringLiteral("then"), Kw::Then },
        { QStringLiteral("to"), Kw::To },
        { QStringLiteral("true"), Kw::True },
        { QStringLiteral("until"), Kw::Until },
        { QStringLiteral("wend"), Kw::Wend },
        { QStringLiteral("while"), Kw::While },
        { QStringLiteral("with"), Kw::With },
        { QStringLiteral("xor"), Kw::Xor },
    };
    return table;
}

[[noreturn]] void compileError(int number, int line, int column)
{
    ScriptError e { number, standardErrorText(number), compilationErrorSource(), line, column, true };
    throw e;
}

bool isIdentStart(QChar c)
{
    return c.isLetter();
}

bool isIdentChar(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QChar(0xA0) || c == QChar(0xFEFF);
}

class Lexer {
public:
    Lexer(const QString &source, int firstLine) : m_src(source), m_line(firstLine) { }

    std::vector<Token> run()
    {
        std::vector<Token> tokens;
        bool space = true;
        while (m_pos < m_src.size()) {
            const QChar c = m_src[m_pos];
            if (isBlank(c)) {
                ++m_pos;
                space = true;
                continue;
            }
            if (c == QLatin1Char('\'')) {
                skipComment();
                continue;
            }
            if (c == QLatin1Char('_') && continuationFollows()) {
                space = true;
                continue;
            }
            Token t;
            t.line = m_line;
            t.column = int(m_pos - m_lineStart) + 1;
            t.spaceBefore = space;
            space = false;
            if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
                if (c == QLatin1Char('\r') && m_pos + 1 < m_src.size()
                    && m_src[m_pos + 1] == QLatin1Char('\n'))
                    ++m_pos;
                ++m_pos;
                newLine();
                t.kind = Tok::Newline;
                space = true;
            } else if (isIdentStart(c)) {
                readWord(t);
                if (t.kind == Tok::Identifier && sameWord(t.text, "rem")) {
                    skipComment();
                    continue;
                }
            } else if (c == QLatin1Char('[')) {
                readBracketName(t);
            } else if (c.isDigit()
                || (c == QLatin1Char('.') && m_pos + 1 < m_src.size() && m_src[m_pos + 1].isDigit()
                    && !afterOperand(tokens, t))) {
                readNumber(t);
            } else if (c == QLatin1Char('&') && m_pos + 1 < m_src.size()
                && (m_src[m_pos + 1].toUpper() == QLatin1Char('H')
                    || m_src[m_pos + 1].toUpper() == QLatin1Char('O'))
                && m_pos + 2 < m_src.size()
                && isRadixDigit(
                    m_src[m_pos + 2], m_src[m_pos + 1].toUpper() == QLatin1Char('H') ? 16 : 8)) {
                readRadixNumber(t);
            } else if (c == QLatin1Char('"')) {
                readString(t);
            } else if (c == QLatin1Char('#')) {
                readDate(t);
            } else {
                readOperator(t);
            }
            tokens.push_back(std::move(t));
        }
        Token end;
        end.kind = Tok::End;
        end.line = m_line;
        end.column = int(m_pos - m_lineStart) + 1;
        tokens.push_back(std::move(end));
        return tokens;
    }

private:
    void newLine()
    {
        ++m_line;
        m_lineStart = m_pos;
    }

    void skipComment()
    {
        while (m_pos < m_src.size() && m_src[m_pos] != QLatin1Char('\n')
            && m_src[m_pos] != QLatin1Char('\r'))
            ++m_pos;
    }

    // "_" followed by blanks and a line end joins the next line to this one.
    bool continuationFollows()
    {
        qsizetype p = m_pos + 1;
        while (p < m_src.size() && isBlank(m_src[p]))
            ++p;
        if (p < m_src.size() && m_src[p] != QLatin1Char('\r') && m_src[p] != QLatin1Char('\n'))
            return false;
        if (p < m_src.size() && m_src[p] == QLatin1Char('\r'))
            ++p;
        if (p < m_src.size() && m_src[p] == QLatin1Char('\n'))
            ++p;
        m_pos = p;
        newLine();
        return true;
    }

    // A '.' right after a name, ')' or literal is member access, not a number.
    static bool afterOperand(const std::vector<Token> &tokens, const Token &t)
    {
        if (tokens.empty() || t.spaceBefore)
            return false;
        const Tok k = tokens.back().kind;
        return k == Tok::Identifier || k == Tok::RParen
            || (k == Tok::Keyword && tokens.back().keyword == Kw::Me);
    }

    void readWord(Token &t)
    {
        const qsizetype start = m_pos;
        while (m_pos < m_src.size() && isIdentChar(m_src[m_pos]))
            ++m_pos;
        t.text = m_src.mid(start, m_pos - start);
        if (t.text.size() > 255)
            compileError(1030, t.line, t.column);
        const auto &table = keywordTable();
        const auto it = table.constFind(t.text.toLower());
        if (it != table.constEnd()) {
            t.kind = Tok::Keyword;
            t.keyword = *it;
        } else {
            t.kind = Tok::Identifier;
        }
    }

    void readBracketName(Token &t)
    {
        const qsizetype start = ++m_pos;
        while (m_pos < m_src.size() && m_src[m_pos] != QLatin1Char(']')
            && m_src[m_pos] != QLatin1Char('\n') && m_src[m_pos] != QLatin1Char('\r'))
            ++m_pos;
        if (m_pos >= m_src.size() || m_src[m_pos] != QLatin1Char(']'))
            compileError(1007, t.line, t.column);
        t.kind = Tok::Identifier;
        t.text = m_src.mid(start, m_pos - start);
        ++m_pos;
    }

    static int digitValue(QChar c)
    {
        const char16_t u = c.unicode();
        return u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10;
    }

    static bool isRadixDigit(QChar c, int radix)
    {
        const char16_t u = c.unicode();
        if (u >= '0' && u <= '7')
            return true;
        if (radix == 8)
            return false;
        return (u >= '8' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
    }

    void readRadixNumber(Token &t)
    {
        const int radix = m_src[m_pos + 1].toUpper() == QLatin1Char('H') ? 16 : 8;
        m_pos += 2;
        std::uint64_t n = 0;
        bool tooBig = false;
        while (m_pos < m_src.size() && isRadixDigit(m_src[m_pos], radix)) {
            n = n * std::uint64_t(radix) + std::uint64_t(digitValue(m_src[m_pos]));
            if (n > 0xFFFFFFFFull)
                tooBig = true;
            ++m_pos;
        }
        const bool longSuffix = m_pos < m_src.size() && m_src[m_pos] == QLatin1Char('&');
        if (longSuffix)
            ++m_pos;
        if (tooBig)
            compileError(1031, t.line, t.column);
        t.kind = Tok::Number;
        // Up to four hex digits make a (signed) Integer unless "&" asks for a Long.
        if (!longSuffix && n <= 0xFFFF)
            t.value = Variant::fromInteger(std::int16_t(std::uint16_t(n)));
        else
            t.value = Variant::fromLong(std::int32_t(std::uint32_t(n)));
    }

    // Whether a decimal literal's magnitude is below 1 (so out of range
    // means underflow): its first significant digit comes after the point.
    static bool tooSmall(const QByteArray &text)
    {
        long long position = 0; // decimal exponent of the first significant digit, plus one
        bool seenPoint = false;
        bool seenDigit = false;
        qsizetype i = 0;
        for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
            if (text[i] == '.') {
                seenPoint = true;
            } else if (text[i] != '0' || seenDigit) {
                if (!seenDigit && seenPoint)
                    break;
                seenDigit = true;
                if (!seenPoint)
                    ++position;
            } else if (seenPoint) {
                --position;
            }
        }
        const qsizetype e = text.indexOf('e') >= 0 ? text.indexOf('e') : text.indexOf('E');
        long long exponent = 0;
        if (e >= 0) {
            const QByteArray digits = text.mid(e + 1);
            bool ok = false;
            exponent = digits.toLongLong(&ok);
            if (!ok) // more exponent digits than a 64-bit number holds
                exponent = digits.startsWith('-') ? -(1LL << 62) : (1LL << 62);
        }
        return position + exponent < 0;
    }

    void readNumber(Token &t)
    {
        const qsizetype start = m_pos;
        bool isFloat = false;
        while (m_pos < m_src.size() && m_src[m_pos].isDigit())
            ++m_pos;
        if (m_pos < m_src.size() && m_src[m_pos] == QLatin1Char('.')) {
            isFloat = true;
            ++m_pos;
            while (m_pos < m_src.size() && m_src[m_pos].isDigit())
                ++m_pos;
        }
        if (m_pos < m_src.size()
            && (m_src[m_pos] == QLatin1Char('e') || m_src[m_pos] == QLatin1Char('E'))) {
            qsizetype p = m_pos + 1;
            if (p < m_src.size() && (m_src[p] == QLatin1Char('+') || m_src[p] == QLatin1Char('-')))
                ++p;
            if (p < m_src.size() && m_src[p].isDigit()) {
                isFloat = true;
                m_pos = p;
                while (m_pos < m_src.size() && m_src[m_pos].isDigit())
                    ++m_pos;
            }
        }
        const QString text = m_src.mid(start, m_pos - start);
        if (m_pos < m_src.size() && isIdentChar(m_src[m_pos]))
            compileError(1031, t.line, t.column);
        t.kind = Tok::Number;
        // A literal too small to represent (1e-400) is 0; only one too
        // large is an invalid number.
        const QByteArray latin = text.toLatin1();
        double d = 0;
        const auto [end, ec] = std::from_chars(latin.constData(), latin.constData() + latin.size(), d);
        (void)end;
        if (ec == std::errc::result_out_of_range && tooSmall(latin))
            d = 0;
        else if (ec != std::errc() || !std::isfinite(d))
            compileError(1031, t.line, t.column);
        // Whole numbers are Integer or Long when they fit, else Double.
        if (!isFloat && d <= 2147483647.0)
            t.value = Variant::fromWholeNumber(std::int64_t(d));
        else
            t.value = Variant::fromDouble(d);
    }

    void readString(Token &t)
    {
        ++m_pos;
        QString text;
        for (;;) {
            if (m_pos >= m_src.size() || m_src[m_pos] == QLatin1Char('\n')
                || m_src[m_pos] == QLatin1Char('\r'))
                compileError(1033, t.line, t.column);
            const QChar c = m_src[m_pos++];
            if (c == QLatin1Char('"')) {
                if (m_pos < m_src.size() && m_src[m_pos] == QLatin1Char('"')) {
                    text += c;
                    ++m_pos;
                    continue;
                }
                break;
            }
            text += c;
        }
        t.kind = Tok::String;
        t.text = text;
    }

    void readDate(Token &t)
    {
        const qsizetype start = ++m_pos;
        while (m_pos < m_src.size() && m_src[m_pos] != QLatin1Char('#')
            && m_src[m_pos] != QLatin1Char('\n') && m_src[m_pos] != QLatin1Char('\r'))
            ++m_pos;
        if (m_pos >= m_src.size() || m_src[m_pos] != QLatin1Char('#'))
            compileError(1032, t.line, t.column);
        const QString text = m_src.mid(start, m_pos - start);
        ++m_pos;
        double date = 0;
        if (!parseDate(text, date))
            compileError(1002, t.line, t.column);
        t.kind = Tok::Date;
        t.value = Variant::fromDate(date);
    }

    void readOperator(Token &t)
    {
        const QChar c = m_src[m_pos++];
        const QChar next = m_pos < m_src.size() ? m_src[m_pos] : QChar();
        switch (c.unicode()) {
        case ':':
            t.kind = Tok::Colon;
            break;
        case '.':
            t.kind = Tok::Dot;
            break;
        case ',':
            t.kind = Tok::Comma;
            break;
        case '(':
            t.kind = Tok::LParen;
            break;
        case ')':
            t.kind = Tok::RParen;
            break;
        case '+':
            t.kind = Tok::Plus;
            break;
        case '-':
            t.kind = Tok::Minus;
            break;
        case '*':
            t.kind = Tok::Star;
            break;
        case '/':
            t.kind = Tok::Slash;
            break;
        case '\\':
            t.kind = Tok::Backslash;
            break;
        case '^':
            t.kind = Tok::Caret;
            break;
        case '&':
            t.kind = Tok::Ampersand;
            break;
        case '=':
            // "=>" and "=<" are accepted spellings of ">=" and "<=".
            if (next == QLatin1Char('>')) {
                t.kind = Tok::GreaterEqual;
                ++m_pos;
            } else if (next == QLatin1Char('<')) {
                t.kind = Tok::LessEqual;
                ++m_pos;
            } else {
                t.kind = Tok::Equal;
            }
            break;
        case '<':
            if (next == QLatin1Char('>')) {
                t.kind = Tok::NotEqual;
                ++m_pos;
            } else if (next == QLatin1Char('=')) {
                t.kind = Tok::LessEqual;
                ++m_pos;
            } else {
                t.kind = Tok::Less;
            }
            break;
        case '>':
            if (next == QLatin1Char('=')) {
                t.kind = Tok::GreaterEqual;
                ++m_pos;
            } else if (next == QLatin1Char('<')) {
                t.kind = Tok::NotEqual; // "><" is "<>"
                ++m_pos;
            } else {
                t.kind = Tok::Greater;
            }
            break;
        default:
            compileError(1032, t.line, t.column);
        }
        t.text = c;
    }

    const QString &m_src;
    qsizetype m_pos = 0;
    qsizetype m_lineStart = 0;
    int m_line;
};

} // namespace

bool sameWord(const QString &text, const char *word)
{
    return text.compare(QLatin1String(word), Qt::CaseInsensitive) == 0;
}

std::vector<Token> tokenize(const QString &source, int firstLine)
{
    return Lexer(source, firstLine).run();
}

} // namespace vbs
