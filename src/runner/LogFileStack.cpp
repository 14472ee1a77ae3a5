#include "LogFileStack.h"

#include <algorithm>

void LogFileStack::push(std::string_view name)
{
    while (!names_.empty()
           && (qsizetype(names_.size()) >= MaxLevels || bytes_ + qsizetype(name.size()) > MaxBytes)) {
        bytes_ -= qsizetype(names_.front().size());
        names_.pop_front();
        ++dropped_;
    }
    names_.emplace_back(name);
    bytes_ += qsizetype(name.size());
    changed_ = true;
}

void LogFileStack::pop()
{
    if (!names_.empty()) {
        bytes_ -= qsizetype(names_.back().size());
        names_.pop_back();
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
    path_ = names_.empty() ? std::string() : names_.back();
#ifdef Q_OS_WIN
    std::replace(path_.begin(), path_.end(), '/', '\\');
    const size_t cut = path_.find_last_of("\\:");
#else
    const size_t cut = path_.rfind('/');
#endif
    nameStart_ = cut == std::string::npos ? 0 : cut + 1;
}
