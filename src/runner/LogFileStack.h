#pragma once

// The stack of files a TeX log has open, innermost at the back, as the log
// scanner keeps it. Only LogScanner.cpp uses it.

#include "LogScanner.h"

#include <QtGlobal>

#include <deque>
#include <string>
#include <string_view>

class LogFileStack
{
public:
    // Only the innermost MaxLevels levels within MaxBytes of names are
    // kept; deeper levels are only counted.
    static constexpr qsizetype MaxLevels = LogScanner::MaxStackLevels;
    static constexpr qsizetype MaxBytes = LogScanner::MaxStackBytes;

    void push(std::string_view name);
    // Nothing happens when the stack is empty.
    void pop();

    // The current file as an entry names it, "/" turned into the native
    // separator; empty when no file (or only an uncounted one) is open.
    std::string_view path()
    {
        update();
        return path_;
    }
    // Its file-name part.
    std::string_view fileName()
    {
        update();
        return std::string_view(path_).substr(nameStart_);
    }

private:
    void update();

    std::deque<std::string> names_;
    qsizetype bytes_ = 0;
    qsizetype dropped_ = 0; // outermost levels no longer kept
    bool changed_ = true;
    std::string path_;
    size_t nameStart_ = 0;
};
