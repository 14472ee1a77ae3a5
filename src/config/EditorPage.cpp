#include "config/EditorPage.h"

#include "base/Options.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

QCheckBox *makeCheck(QWidget *parent, const char *name, const QString &caption, bool &option)
{
    auto *check = new QCheckBox(caption, parent);
    check->setObjectName(QLatin1String(name));
    QObject::connect(check, &QCheckBox::toggled, parent, [&option](bool on) { option = on; });
    return check;
}

QIcon swatch(quint32 rgb)
{
    QPixmap pixmap(16, 12);
    pixmap.fill(QColor::fromRgb(QRgb(rgb)));
    return QIcon(pixmap);
}

} // namespace

EditorPage::EditorPage(Options &options, QWidget *parent) : QWidget(parent), options_(options)
{
    setObjectName(QStringLiteral("TabEditor"));
    message_ = [this](const QString &text) { QMessageBox::warning(this, tr("Options"), text); };

    CheckBrace = makeCheck(this, "CheckBrace", tr("Show corresponding brace"), options_.braces);
    CheckBrace->setToolTip(tr("Enable/disable the jump to the corresponding '{', if you press '}'."));
    EditDelay = new QLineEdit(this);
    EditDelay->setObjectName(QStringLiteral("EditDelay"));
    EditDelay->setToolTip(tr("How long should I stay at the corresponding brace?"));
    // Digits only; an emptied box keeps the last delay it had.
    EditDelay->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,6}")), this));
    EditDelay->setMinimumWidth(60);
    EditDelay->setMaximumWidth(80);
    connect(EditDelay, &QLineEdit::textChanged, this, [this](const QString &text) {
        if (!text.isEmpty())
            options_.braceDelay = text;
    });
    connect(CheckBrace, &QCheckBox::toggled, this, &EditorPage::updateEnabling);

    CheckCompBrace = makeCheck(this, "CheckCompBrace", tr("Complete '{' with '}'"), options_.compBrace);
    CheckCompPar = makeCheck(this, "CheckCompPar", tr("Complete '(' with ')'"), options_.compPar);
    CheckCompBracket = makeCheck(this, "CheckCompBracket", tr("Complete '[' with ']'"), options_.compBracket);
    CheckCompMath = makeCheck(this, "CheckCompMath", tr("Complete '$' with '$'"), options_.compMath);

    ColorBox1 = new QComboBox(this);
    ColorBox1->setObjectName(QStringLiteral("ColorBox1"));
    for (const SpellColors::Named &named : SpellColors::all())
        ColorBox1->addItem(swatch(named.rgb), QLatin1String(named.id).mid(2), QLatin1String(named.id));
    connect(ColorBox1, &QComboBox::currentIndexChanged, this,
        [this](int index) { options_.spellColor = SpellColors::normalized(ColorBox1->itemData(index).toString()); });

    GridKeys = new QTableWidget(0, 2, this);
    GridKeys->setObjectName(QStringLiteral("GridKeys"));
    GridKeys->setHorizontalHeaderLabels({ tr("Key"), tr("Replace with") });
    GridKeys->horizontalHeader()->setStretchLastSection(true);
    GridKeys->verticalHeader()->hide();
    GridKeys->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridKeys->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridKeys->setSelectionMode(QAbstractItemView::SingleSelection);
    GridKeys->installEventFilter(this);
    EditKey = new QLineEdit(this);
    EditKey->setObjectName(QStringLiteral("EditKey"));
    EditKey->setMaxLength(1);
    EditKey->setMaximumWidth(40);
    EditKeyReplace = new QLineEdit(this);
    EditKeyReplace->setObjectName(QStringLiteral("EditKeyReplace"));
    Button1 = new QPushButton(tr("Add"), this);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setAutoDefault(false);
    connect(Button1, &QPushButton::clicked, this, &EditorPage::Button1Click);
    CheckConvert = makeCheck(this, "CheckConvert", tr("Use key conversion"), options_.convertKeys);
    CheckConvert->setToolTip(tr("Use table above to replace certain keys."));

    auto *left = new QVBoxLayout;
    auto *delay = new QHBoxLayout;
    delay->addWidget(CheckBrace);
    delay->addWidget(new QLabel(tr("Delay"), this));
    delay->addWidget(EditDelay);
    delay->addWidget(new QLabel(tr("ms"), this));
    delay->addStretch();
    left->addLayout(delay);
    auto *parentheses = new QGroupBox(tr("Parentheses"), this);
    auto *group = new QVBoxLayout(parentheses);
    for (QCheckBox *check : { CheckCompBrace, CheckCompPar, CheckCompBracket, CheckCompMath })
        group->addWidget(check);
    left->addWidget(parentheses);
    left->addWidget(new QLabel(tr("Color for AutoSpell"), this));
    left->addWidget(ColorBox1);
    left->addStretch();

    auto *right = new QVBoxLayout;
    right->addWidget(GridKeys);
    auto *add = new QHBoxLayout;
    add->addWidget(EditKey);
    add->addWidget(EditKeyReplace);
    add->addWidget(Button1);
    right->addLayout(add);
    right->addWidget(CheckConvert);

    auto *layout = new QHBoxLayout(this);
    layout->addLayout(left, 2);
    layout->addLayout(right, 3);
    load();
}

void EditorPage::load()
{
    const QList<QWidget *> controls
        = { CheckBrace, EditDelay, CheckCompBrace, CheckCompPar, CheckCompBracket, CheckCompMath, ColorBox1, CheckConvert };
    for (QWidget *control : controls)
        control->blockSignals(true);
    CheckBrace->setChecked(options_.braces);
    EditDelay->setText(options_.braceDelay);
    CheckCompBrace->setChecked(options_.compBrace);
    CheckCompPar->setChecked(options_.compPar);
    CheckCompBracket->setChecked(options_.compBracket);
    CheckCompMath->setChecked(options_.compMath);
    ColorBox1->setCurrentIndex(std::max(0, ColorBox1->findData(SpellColors::normalized(options_.spellColor))));
    CheckConvert->setChecked(options_.convertKeys);
    for (QWidget *control : controls)
        control->blockSignals(false);
    fillKeys();
    updateEnabling();
}

void EditorPage::updateEnabling()
{
    EditDelay->setEnabled(CheckBrace->isChecked());
}

void EditorPage::fillKeys()
{
    GridKeys->setRowCount(int(options_.keyConversions.size()));
    for (int row = 0; row < options_.keyConversions.size(); ++row) {
        GridKeys->setItem(row, 0, new QTableWidgetItem(options_.keyConversions.at(row).key));
        GridKeys->setItem(row, 1, new QTableWidgetItem(options_.keyConversions.at(row).replacement));
    }
}

void EditorPage::Button1Click()
{
    const QString key = EditKey->text();
    if (key.size() != 1) {
        message_(tr("Type the one character to replace into the key box."));
        return;
    }
    int row = 0;
    while (row < options_.keyConversions.size() && options_.keyConversions.at(row).key != key)
        ++row;
    if (row == options_.keyConversions.size())
        options_.keyConversions.append({ key, EditKeyReplace->text() });
    else
        options_.keyConversions[row].replacement = EditKeyReplace->text();
    fillKeys();
    GridKeys->selectRow(row);
    EditKey->clear();
    EditKeyReplace->clear();
}

void EditorPage::deleteSelectedKey()
{
    const int row = GridKeys->currentRow();
    if (row < 0 || row >= options_.keyConversions.size())
        return;
    options_.keyConversions.removeAt(row);
    fillKeys();
    if (GridKeys->rowCount() > 0)
        GridKeys->selectRow(std::min(row, GridKeys->rowCount() - 1));
}

bool EditorPage::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == GridKeys && event->type() == QEvent::KeyPress
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Delete) {
        deleteSelectedKey();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
