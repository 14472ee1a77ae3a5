/*
 * Builds the text that one start of the program hands to a running instance, and reads that text
 * back on the receiving side. build() wraps each argument in double quotes after a fixed prefix.
 * withAbsoluteFiles() runs first, so that file arguments survive the change of folder. parse()
 * walks the text with TokenReader and turns it into an ordered list of steps, and withCleanPaths()
 * then normalises the file names in them. titleTakesHandOver() compares a window title with the
 * application title.
 */
#include "app/ForwardedCommandLine.h"

#include "base/TextHelpers.h"
#include "platform/FileNames.h"

#include <QDir>

namespace ForwardedCommandLine {

namespace {

const QString applicationTitle = QStringLiteral("Tavrel XP");

// Reads tokens the way the receiving side always has: blanks separate
// them; a token that starts with quotes runs to the next quote.
class TokenReader {
public:
    // Holds a reference to the text, not a copy, so the text must outlive the reader; parse()
    // passes its own argument, which does.
    explicit TokenReader(const QString &text, qsizetype start) : text_(text), pos_(start) { }

    bool atEnd() const { return pos_ >= text_.size(); }

    QString next()
    {
        while (pos_ < text_.size() && text_.at(pos_) == QLatin1Char(' '))
            ++pos_;
        qsizetype start = pos_;
        QChar stop = QLatin1Char(' ');
        // A token opening with quotes skips every leading quote and then runs to the next quote,
        // so it may hold blanks. For example, in `"a b" -l 5` the first token is `a b`.
        if (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('"')) {
            while (pos_ < text_.size() && text_.at(pos_) == QLatin1Char('"'))
                ++pos_;
            start = pos_;
            stop = QLatin1Char('"');
        }
        while (pos_ < text_.size() && text_.at(pos_) != stop)
            ++pos_;
        const QString token = text_.mid(start, pos_ - start).trimmed();
        // At the end of the text this moves pos_ one past size(); atEnd() tests with >=, so that
        // still counts as the end.
        ++pos_; // past the quote or blank that ended it
        return token;
    }

private:
    const QString &text_;
    qsizetype pos_;
};

} // namespace

QString build(const QStringList &arguments)
{
    QString text = QStringLiteral("Tavrel ");
    // Only a "-1" in first place is dropped. For example, {"-1", "a.tex"} gives `Tavrel "a.tex" `
    // with a trailing blank.
    const qsizetype first = !arguments.isEmpty() && arguments.first() == QLatin1String("-1") ? 1 : 0;
    for (qsizetype i = first; i < arguments.size(); ++i)
        text += QLatin1Char('"') + arguments.at(i) + QStringLiteral("\" ");
    return text;
}

QStringList withAbsoluteFiles(const QStringList &arguments, const QString &currentFolder)
{
    QStringList result;
    const QDir folder(currentFolder);
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString &argument = arguments.at(i);
        const bool option = argument == QLatin1String("-f") || argument == QLatin1String("-l")
            || argument == QLatin1String("-1");
        // The value after "-l" is a line number and is passed on unchanged. The value after "-f"
        // is not an option itself, so it is made absolute like any file.
        const bool lineNumber = i > 0 && arguments.at(i - 1) == QLatin1String("-l");
        if (option || lineNumber || argument.isEmpty())
            result.append(argument);
        else
            result.append(FileNames::clean(argument, currentFolder));
    }
    return result;
}

bool titleTakesHandOver(const QString &title)
{
    // The title must be strictly longer than the application title, so an exact match returns
    // false.
    return title.size() > applicationTitle.size() && title.startsWith(applicationTitle);
}

Request parse(const QString &text)
{
    Request request;
    // Reading starts at index 7, just past "Tavrel" and its blank. Texts of six characters or
    // fewer leave recognised false.
    if (text.size() <= 6 || !text.startsWith(QLatin1String("Tavrel")))
        return request;
    request.recognised = true;
    TokenReader reader(text, 7);
    while (!reader.atEnd()) {
        const QString token = reader.next();
        // Each "-f" or "-l" takes the next token as its value. A later one overwrites request.file
        // or request.line, but each is still recorded as its own step, in order.
        if (token == QLatin1String("-f")) {
            request.file = reader.next();
            request.steps.append({ Step::SetFile, request.file });
        } else if (token == QLatin1String("-l")) {
            request.line = DigitsToInt(reader.next());
            request.steps.append({ Step::SetLine, QString(), request.line });
        } else if (!token.isEmpty()) {
            request.steps.append({ Step::OpenFile, token });
        }
    }
    return request;
}

Request withCleanPaths(Request request)
{
    request.file = FileNames::clean(request.file);
    for (Step &step : request.steps)
        if (step.kind == Step::OpenFile)
            step.text = FileNames::clean(step.text);
    return request;
}

} // namespace ForwardedCommandLine
