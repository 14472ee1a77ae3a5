#include "app/TypingListSource.h"

#include "app/OptionsController.h"
#include "config/Topt.h"
#include "editor/DocumentManager.h"

#include <algorithm>

TypingListSource::TypingListSource(OptionsController *options, DocumentManager *documents,
    std::function<void(const QString &)> lookup)
    : options_(options), documents_(documents), lookup_(std::move(lookup))
{
}

QStringList TypingListSource::commandList()
{
    const QStringList &keywords = options_->dialog()->keywords();
    if (keywords != keywordsSeen_) {
        keywordsSeen_ = keywords;
        sortedKeywords_ = keywords;
        std::sort(sortedKeywords_.begin(), sortedKeywords_.end());
        sortedKeywords_.erase(std::unique(sortedKeywords_.begin(), sortedKeywords_.end()), sortedKeywords_.end());
    }
    return sortedKeywords_;
}

QStringList TypingListSource::shortcutNames()
{
    QStringList names;
    for (const TextShortcut &shortcut : options_->dialog()->shortcuts())
        names.append(shortcut.name);
    return names;
}

std::optional<QStringList> TypingListSource::shortcutCode(const QString &name)
{
    for (const TextShortcut &shortcut : options_->dialog()->shortcuts())
        if (shortcut.name == name)
            return shortcut.code;
    return std::nullopt;
}

QStringList TypingListSource::citationKeys()
{
    return documents_->CitationKeys();
}

void TypingListSource::lookupCommand(const QString &command)
{
    if (lookup_)
        lookup_(command);
}
