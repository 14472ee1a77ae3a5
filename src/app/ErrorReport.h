#pragma once

#include <QString>

#include <functional>

class QObject;

// The report of an error that no code caught: a line in the error file and
// the dialog that lets the user ignore it, restart or exit the program.
class ErrorReport {
public:
    enum class Choice {
        Ignore,
        Restart,
        Exit
    };
    // Asks the user; the default shows TfrmExtendedError.
    using Chooser = std::function<Choice(const QString &message, const QString &fileLine)>;
    // Runs before restart and exit: closes the documents (asking to save
    // them) and stops taking hand-overs. It returns false when a document
    // stayed because its save failed: the program then goes on instead of
    // ending. Its errors are ignored (the program ends).
    using Closer = std::function<bool()>;
    // Ends the program; the default leaves the event loop, or marks the
    // start-up to end when no loop runs yet.
    using Ender = std::function<void(bool restart)>;

    static ErrorReport &instance();

    void setChooser(Chooser chooser) { chooser_ = std::move(chooser); }
    void setCloser(Closer closer) { closer_ = std::move(closer); }
    void setEnder(Ender ender) { ender_ = std::move(ender); }

    // The name the error-file line gives the sender: its objectName, or its
    // class name when it has none.
    static QString senderName(const QObject *sender);

    void report(const QObject *sender, const QString &className, const QString &message);

    // Set once the user chose Restart or Exit; cleared again when a failed
    // save keeps the program running.
    bool ending() const { return ending_; }

private:
    ErrorReport();

    Chooser chooser_;
    Closer closer_;
    Ender ender_;
    bool ending_ = false;
};
