/*
 * Keeps the Esc flag in one atomic, so it can be set and polled from any thread.
 */
#include "platform/EscState.h"

#include <atomic>

namespace {
std::atomic_bool escFlag { false };
}

bool EscPressed()
{
    // exchange reads and clears in one step, so each press is reported to one query only.
    return escFlag.exchange(false);
}

void SetEscPressed()
{
    escFlag.store(true);
}
