#include "macros/MacroDialogs.h"

#include <QInputDialog>
#include <QMessageBox>

namespace {

// VBScript's answers.
enum Answer {
    vbOK = 1,
    vbCancel = 2,
    vbAbort = 3,
    vbRetry = 4,
    vbIgnore = 5,
    vbYes = 6,
    vbNo = 7
};

QString titleOr(const QString &title)
{
    return title.isEmpty() ? QStringLiteral("Tavrel") : title;
}

} // namespace

int MacroDialogs::msgBox(const QString &prompt, int buttons, const QString &title)
{
    using B = QMessageBox::StandardButton;
    static const QList<QList<B>> sets = { { B::Ok }, { B::Ok, B::Cancel }, { B::Abort, B::Retry, B::Ignore },
        { B::Yes, B::No, B::Cancel }, { B::Yes, B::No }, { B::Retry, B::Cancel } };
    const QList<B> &set = sets.value(buttons & 0x7, sets.front());
    QMessageBox box(parent_);
    box.setWindowTitle(titleOr(title));
    box.setText(prompt);
    switch (buttons & 0x70) {
    case 16:
        box.setIcon(QMessageBox::Critical);
        break;
    case 32:
        box.setIcon(QMessageBox::Question);
        break;
    case 48:
        box.setIcon(QMessageBox::Warning);
        break;
    case 64:
        box.setIcon(QMessageBox::Information);
        break;
    default:
        break;
    }
    for (const B button : set)
        box.addButton(button);
    // vbDefaultButton2 and 3 pick the second or third button.
    const int defaultIndex = (buttons & 0x300) >> 8;
    if (defaultIndex < set.size())
        box.setDefaultButton(set.at(defaultIndex));
    box.exec();
    switch (box.standardButton(box.clickedButton())) {
    case B::Ok:
        return vbOK;
    case B::Abort:
        return vbAbort;
    case B::Retry:
        return vbRetry;
    case B::Ignore:
        return vbIgnore;
    case B::Yes:
        return vbYes;
    case B::No:
        return vbNo;
    default:
        return set.contains(B::Cancel) ? vbCancel : vbOK;
    }
}

std::optional<QString> MacroDialogs::inputBox(const QString &prompt, const QString &title, const QString &defaultText)
{
    bool ok = false;
    const QString text
        = QInputDialog::getText(parent_, titleOr(title), prompt, QLineEdit::Normal, defaultText, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}
