#include "app/UserSymbolToolbar.h"

#include "app/SymbolTables.h"

#include <QApplication>
#include <QBitmap>
#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMap>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>

namespace {
constexpr int symbolSize = 12;
}

UserSymbolToolbar::UserSymbolToolbar(QWidget *parent)
    : UserSymbolToolbar(tr("User"), QStringLiteral("ToolBarUser"), parent)
{
}

UserSymbolToolbar::UserSymbolToolbar(const QString &caption, const QString &objectName, QWidget *parent)
    : QToolBar(caption, parent)
{
    setObjectName(objectName);
    setToolTip(tr("Click on a caption to maximize toolbar."));
    // The band's caption before its buttons.
    auto *title = new QLabel(caption, this);
    title->setObjectName(objectName + QStringLiteral("Caption"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    title->setContentsMargins(4, 0, 4, 0);
    addWidget(title);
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
    bitmaps_.clear();
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    for (auto it = files.cbegin(); it != files.cend(); ++it) {
        QImage image(it.value());
        if (image.isNull())
            continue;
        image = image.copy(0, 0, symbolSize, symbolSize).convertToFormat(QImage::Format_RGB32);
        bitmaps_.append(image);
        symbols.append({ it.key(), bitmapPicture(image, ink) });
    }
    setSymbols(symbols);
}

void UserSymbolToolbar::inkBitmaps(const QColor &ink)
{
    const QString buttonPrefix = QStringLiteral("btn") + objectName().mid(int(qstrlen("ToolBar")));
    for (int i = 0; i < bitmaps_.size(); ++i)
        if (auto *button = findChild<QToolButton *>(buttonPrefix + QString::number(i)))
            button->setIcon(QIcon(bitmapPicture(bitmaps_.at(i), ink)));
}

QPixmap UserSymbolToolbar::bitmapPicture(const QImage &bitmap, const QColor &ink)
{
    const QImage image = bitmap.convertToFormat(QImage::Format_RGB32);
    const QRgb corner = image.pixel(0, 0);
    bool grey = true;
    for (int y = 0; y < image.height() && grey; ++y)
        for (int x = 0; x < image.width() && grey; ++x) {
            const QRgb pixel = image.pixel(x, y);
            grey = qRed(pixel) == qGreen(pixel) && qGreen(pixel) == qBlue(pixel);
        }
    const int paper = qRed(corner);
    if (!grey || paper == 0) {
        QPixmap pixmap = QPixmap::fromImage(image);
        pixmap.setMask(QBitmap::fromImage(image.createMaskFromColor(corner)));
        return pixmap;
    }
    QImage inked(image.size(), QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const int shade = qRed(image.pixel(x, y));
            const int alpha = qBound(0, (paper - shade) * 255 / paper, 255);
            inked.setPixel(x, y, qRgba(ink.red(), ink.green(), ink.blue(), alpha));
        }
    return QPixmap::fromImage(inked);
}

void UserSymbolToolbar::setSymbols(const QList<QPair<QString, QPixmap>> &symbols)
{
    // "ToolBarGreek" names its buttons "btnGreek0", "btnGreek1", ...
    const QString buttonPrefix = QStringLiteral("btn") + objectName().mid(int(qstrlen("ToolBar")));
    const int wrap = wrapIndex(int(symbols.size()));
    for (int i = 0; i < symbols.size(); ++i) {
        auto *button = new QToolButton(grid_);
        const QString hint = symbols.at(i).first;
        button->setObjectName(buttonPrefix + QString::number(i));
        button->setIcon(QIcon(symbols.at(i).second));
        button->setIconSize(QSize(symbolSize, symbolSize));
        button->setFixedSize(symbolSize + 6, symbolSize + 6);
        button->setToolTip(hint);
        button->setStatusTip(hint);
        button->setAutoRaise(true);
        connect(button, &QToolButton::clicked, this, [this, hint] { Q_EMIT symbolClicked(hint); });
        const bool secondRow = i > wrap;
        layout_->addWidget(button, secondRow ? 1 : 0, secondRow ? i - wrap - 1 : i);
    }
}

QFont UserSymbolToolbar::mathFont()
{
    static const QString family = [] {
        const QString files[] = {
            QStringLiteral("/usr/share/texmf/fonts/opentype/public/lm-math/latinmodern-math.otf"),
            QStringLiteral("/usr/share/texlive/texmf-dist/fonts/opentype/public/lm-math/latinmodern-math.otf"),
            QStringLiteral("/usr/share/fonts/opentype/lm-math/latinmodern-math.otf"),
        };
        for (const QString &file : files) {
            if (!QFileInfo::exists(file))
                continue;
            const QStringList families = QFontDatabase::applicationFontFamilies(QFontDatabase::addApplicationFont(file));
            if (!families.isEmpty())
                return families.first();
        }
        const QStringList installed = QFontDatabase::families();
        for (const QString &name : { QStringLiteral("Latin Modern Math"), QStringLiteral("DejaVu Math TeX Gyre"),
                 QStringLiteral("STIX Two Math"), QStringLiteral("DejaVu Sans") })
            if (installed.contains(name))
                return name;
        return QString();
    }();
    QFont font(family);
    font.setPixelSize(48);
    return font;
}

QPixmap UserSymbolToolbar::symbolPicture(char32_t character, const QFont &font, const QColor &ink)
{
    constexpr int scale = 2; // drawn at twice the size for sharp screens
    QPixmap pixmap(symbolSize * scale, symbolSize * scale);
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    if (character == 0)
        return pixmap;
    QPainterPath glyph;
    glyph.addText(0, 0, font, QString::fromUcs4(&character, 1));
    const QRectF bounds = glyph.boundingRect();
    if (bounds.isEmpty())
        return pixmap;
    // The glyph fills the square as far as its longer side allows, centred.
    const qreal box = symbolSize - 1;
    // Small symbols keep their size beside the others rather than growing
    // to fill the square.
    const qreal em = font.pixelSize() > 0 ? font.pixelSize() : QFontMetricsF(font).height();
    const qreal factor = box / qMax(qMax(bounds.width(), bounds.height()), em * 0.75);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(symbolSize / 2.0, symbolSize / 2.0);
    painter.scale(factor, factor);
    painter.translate(-bounds.center());
    painter.fillPath(glyph, ink);
    return pixmap;
}

void UserSymbolToolbar::inkSymbolButtons(QWidget *window)
{
    const QFont font = mathFont();
    const QColor ink = QApplication::palette().color(QPalette::WindowText);
    for (const SymbolTables::Bar &bar : SymbolTables::bars()) {
        auto *toolbar = window->findChild<UserSymbolToolbar *>(QLatin1String(bar.objectName));
        if (!toolbar)
            continue;
        const QString prefix = QStringLiteral("btn") + QLatin1String(bar.objectName).mid(int(qstrlen("ToolBar")));
        for (size_t i = 0; i < bar.symbols.size(); ++i) {
            auto *button = toolbar->findChild<QToolButton *>(prefix + QString::number(i));
            if (button && bar.symbols[i].character != 0)
                button->setIcon(QIcon(symbolPicture(bar.symbols[i].character, font, ink)));
        }
    }
    if (auto *user = window->findChild<UserSymbolToolbar *>(QStringLiteral("ToolBarUser")))
        user->inkBitmaps(ink);
}
