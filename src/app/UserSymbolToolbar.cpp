#include "app/UserSymbolToolbar.h"

#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QImage>
#include <QMap>
#include <QToolButton>

namespace {
constexpr int symbolSize = 12;
}

UserSymbolToolbar::UserSymbolToolbar(QWidget *parent) : QToolBar(tr("User"), parent)
{
    setObjectName(QStringLiteral("ToolBarUser"));
    grid_ = new QWidget(this);
    layout_ = new QGridLayout(grid_);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(1);
    addWidget(grid_);
}

QString UserSymbolToolbar::hintFor(const QString &fileName)
{
    return QLatin1Char('\\') + QFileInfo(fileName).completeBaseName().toLower();
}

int UserSymbolToolbar::wrapIndex(int count)
{
    return (count - 1) / 2 + 1;
}

void UserSymbolToolbar::load(const QStringList &folders)
{
    QMap<QString, QString> files; // hint -> path, in name order
    for (const QString &folder : folders) {
        const QStringList names = QDir(folder).entryList({ QStringLiteral("*.bmp") }, QDir::Files, QDir::Name);
        for (const QString &name : names)
            files.insert(hintFor(name), folder + QLatin1Char('/') + name);
    }
    QList<QPair<QString, QPixmap>> symbols;
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QImage image(it.value());
        if (image.isNull())
            continue;
        image = image.copy(0, 0, symbolSize, symbolSize).convertToFormat(QImage::Format_RGB32);
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(image.pixel(0, 0))));
        symbols.append({ it.key(), pixmap });
    }
    const int wrap = wrapIndex(int(symbols.size()));
    for (int i = 0; i < symbols.size(); ++i) {
        auto *button = new QToolButton(grid_);
        const QString hint = symbols.at(i).first;
        button->setObjectName(QStringLiteral("btnUser") + QString::number(i));
        button->setIcon(QIcon(symbols.at(i).second));
        button->setIconSize(QSize(symbolSize, symbolSize));
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, hint] { Q_EMIT symbolClicked(hint); });
        const bool secondRow = i > wrap;
        layout_->addWidget(button, secondRow ? 1 : 0, secondRow ? i - wrap - 1 : i);
    }
}
