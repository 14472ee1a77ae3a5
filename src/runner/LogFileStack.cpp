/*
 * Keeps the open-file names in one buffer with start offsets, drops the outermost levels when the
 * limits are reached, and recomputes the current path only when it is read after a change.
 */
#include "runner/LogFileStack.h"

#include <algorithm>

void LogFileStack::push(std::string_view name)
{
    // A single name larger than MaxBytes drops every kept level and is still pushed.
    while (levels() > 0 && (levels() >= MaxLevels || qsizetype(names_.size() - keptFrom() + name.size()) > MaxBytes)) {
        ++first_;
        ++dropped_;
    }
    // Dropped names are erased only when they outnumber the kept levels or exceed MaxBytes; the
    // remaining offsets are then rebased.
    if (first_ > 0 && (2 * first_ > starts_.size() || keptFrom() > size_t(MaxBytes))) {
        const size_t cut = keptFrom();
        names_.erase(0, cut);
        starts_.erase(starts_.begin(), starts_.begin() + qsizetype(first_));
        for (size_t &start : starts_)
            start -= cut;
        first_ = 0;
    }
    starts_.push_back(names_.size());
    names_.append(name);
    changed_ = true;
}

void LogFileStack::pop()
{
    if (levels() > 0) {
        names_.resize(starts_.back());
        starts_.pop_back();
        changed_ = true;
    } else if (dropped_ > 0) {
        --dropped_;
    }
}

void LogFileStack::update()
{
    if (!changed_)
        return;
    changed_ = false;
    if (levels() > 0)
        path_.assign(names_, starts_.back());
    else
        path_.clear();
#ifdef Q_OS_WIN
    std::replace(path_.begin(), path_.end(), '/', '\\');
    const size_t cut = path_.find_last_of("\\:");
#else
    const size_t cut = path_.rfind('/');
#endif
    nameStart_ = cut == std::string::npos ? 0 : cut + 1;
}
