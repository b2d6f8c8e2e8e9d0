/*
 * Passes each impact to one process-wide handler and drops it while that is empty.
 */
#include "Haptics.h"

namespace {
Haptics::Handler &handler()
{
    static Haptics::Handler h;
    return h;
}
} // namespace

void Haptics::impact(Impact style)
{
    if (handler())
        handler()(style);
}

void Haptics::setHandler(Handler h)
{
    handler() = std::move(h);
}
