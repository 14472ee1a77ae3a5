#include "macros/MacroPoll.h"

#include "platform/EscState.h"
#include "platform/InputBlock.h"

#include <QCoreApplication>

void MacroPoll::start()
{
    EscPressed();
    sinceEvents_.start();
}

bool MacroPoll::operator()()
{
    if (sinceEvents_.elapsed() >= 50) {
        // Only around the call: dialogs the macro opens take input as usual.
        const InputBlock block;
        QCoreApplication::processEvents();
        sinceEvents_.restart();
    }
    return EscPressed();
}
