#include "base/Options.h"

#include "base/SettingsStore.h"

#include <algorithm>

int Options::braceDelayMs() const
{
    bool ok = false;
    const int ms = braceDelay.toInt(&ok, 10);
    return ok && ms >= 0 ? ms : Settings::BraceDelay.defaultValue.toInt();
}

void Options::load(const SettingsStore &store)
{
    const SettingsValues values = store.readAll();
    useBibEdit = values.read(Settings::UseBIBEdit);
    scanStructure = values.read(Settings::ScanStructure);
    autoSave = values.read(Settings::AutoSave);
    autoSaveInterval = values.read(Settings::AutoSaveInterval);
    if (autoSaveInterval < 1 || autoSaveInterval > 60)
        autoSaveInterval = Settings::AutoSaveInterval.defaultValue;
    backups = values.read(Settings::Backups);
    reopen = values.read(Settings::Reopen);
    reclaimFileExt = values.read(Settings::ReclaimFileExt);

    braces = values.read(Settings::Braces);
    braceDelay = values.read(Settings::BraceDelay);
    // The box takes digits only; anything else stored by hand reads as the default.
    if (braceDelay.isEmpty() || !std::all_of(braceDelay.cbegin(), braceDelay.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        braceDelay = Settings::BraceDelay.defaultValue;
    compBrace = values.read(Settings::CompBrace);
    compPar = values.read(Settings::CompPar);
    compBracket = values.read(Settings::CompBracket);
    compMath = values.read(Settings::CompMath);
    spellColor = SpellColors::normalized(values.read(Settings::SpellColor));
    convertKeys = values.read(Settings::ConvertKeys);
    keyConversions.clear();
    const QStringList keys = values.read(Settings::KeysName);
    for (int i = 1; i <= keys.size(); ++i)
        keyConversions.append({ keys.at(i - 1), values.read(Settings::KeysCommand.at(i)) });
    cleanExtensions = values.read(Settings::CleanExt);
    cleanFolders = values.read(Settings::CleanDir);
}

namespace {

// An empty line would end the stored list there and hide the lines after
// it at the next start, so it is left out.
QStringList withoutEmptyLines(const QStringList &lines)
{
    QStringList kept;
    for (const QString &line : lines)
        if (!line.trimmed().isEmpty())
            kept.append(line.trimmed());
    return kept;
}

} // namespace

void Options::save(const SettingsStore &store) const
{
    SettingsBatch batch;
    batch.write(Settings::Braces, braces);
    batch.write(Settings::BraceDelay, braceDelay);
    // A row without a key would end the table there at the next start and
    // hide every row after it, so such rows are not written.
    QStringList keys;
    for (const KeyConversion &conversion : keyConversions) {
        if (conversion.key.isEmpty())
            continue;
        keys.append(conversion.key);
        batch.write(Settings::KeysCommand.at(int(keys.size())), conversion.replacement);
    }
    batch.write(Settings::KeysName, keys);
    batch.write(Settings::UseBIBEdit, useBibEdit);
    batch.write(Settings::ConvertKeys, convertKeys);
    batch.write(Settings::Backups, backups);
    batch.write(Settings::Reopen, reopen);
    batch.write(Settings::SpellColor, SpellColors::normalized(spellColor));
    batch.write(Settings::CompBrace, compBrace);
    batch.write(Settings::CompBracket, compBracket);
    batch.write(Settings::CompPar, compPar);
    batch.write(Settings::CompMath, compMath);
    batch.write(Settings::AutoSave, autoSave);
    batch.write(Settings::AutoSaveInterval, autoSaveInterval);
    batch.write(Settings::ScanStructure, scanStructure);
    batch.write(Settings::ReclaimFileExt, reclaimFileExt);
    batch.write(Settings::CleanExt, withoutEmptyLines(cleanExtensions));
    batch.write(Settings::CleanDir, withoutEmptyLines(cleanFolders));
    store.write(batch);
}

namespace SpellColors {

const QList<Named> &all()
{
    static const QList<Named> colours = {
        { "clBlack", 0x000000 },
        { "clMaroon", 0x800000 },
        { "clGreen", 0x008000 },
        { "clOlive", 0x808000 },
        { "clNavy", 0x000080 },
        { "clPurple", 0x800080 },
        { "clTeal", 0x008080 },
        { "clGray", 0x808080 },
        { "clSilver", 0xC0C0C0 },
        { "clRed", 0xFF0000 },
        { "clLime", 0x00FF00 },
        { "clYellow", 0xFFFF00 },
        { "clBlue", 0x0000FF },
        { "clFuchsia", 0xFF00FF },
        { "clAqua", 0x00FFFF },
        { "clWhite", 0xFFFFFF },
        { "clMoneyGreen", 0xC0DCC0 },
        { "clSkyBlue", 0xA6CAF0 },
        { "clCream", 0xFFFBF0 },
        { "clMedGray", 0xA0A0A4 },
    };
    return colours;
}

QString normalized(const QString &id)
{
    for (const Named &named : all())
        if (id.compare(QLatin1String(named.id), Qt::CaseInsensitive) == 0)
            return QLatin1String(named.id);
    return QStringLiteral("clRed");
}

quint32 rgb(const QString &id)
{
    const QString known = normalized(id);
    for (const Named &named : all())
        if (known == QLatin1String(named.id))
            return named.rgb;
    return 0xFF0000;
}

} // namespace SpellColors
