#pragma once

// The stack of files a TeX log has open, innermost at the back, as the log
// scanner keeps it. Only LogScanner.cpp uses it.

#include "runner/LogScanner.h"

#include <QtGlobal>

#include <string>
#include <string_view>
#include <vector>

class LogFileStack {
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
    qsizetype levels() const { return qsizetype(starts_.size() - first_); }
    // Where the kept names start in names_.
    size_t keptFrom() const { return first_ < starts_.size() ? starts_[first_] : names_.size(); }
    void update();

    // The names one after another in one buffer, so that a log opening
    // thousands of files costs no allocation per file. Levels given up at
    // the bottom stay in front of first_ until they are many.
    std::string names_;
    std::vector<size_t> starts_;
    size_t first_ = 0;
    qsizetype dropped_ = 0; // outermost levels no longer kept
    bool changed_ = true;
    std::string path_;
    size_t nameStart_ = 0;
};
