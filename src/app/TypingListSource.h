#pragma once

#include "editor/TypingAids.h"

#include <functional>

class DocumentManager;
class OptionsController;

// The typing aids' lists as the main window has them: the TeX command
// list and the text shortcuts of the options dialog (made on first use, the
// one place that reads and edits them), and the citation keys of the open
// windows.
class TypingListSource : public TypingLists {
public:
    TypingListSource(OptionsController *options, DocumentManager *documents,
        std::function<void(const QString &)> lookup);

    QStringList commandList() override;
    QStringList shortcutNames() override;
    std::optional<QStringList> shortcutCode(const QString &name) override;
    QStringList citationKeys() override;
    void lookupCommand(const QString &command) override;

private:
    OptionsController *options_;
    DocumentManager *documents_;
    std::function<void(const QString &)> lookup_;
    // The command list sorted once per change of the options' list.
    QStringList keywordsSeen_;
    QStringList sortedKeywords_;
};
