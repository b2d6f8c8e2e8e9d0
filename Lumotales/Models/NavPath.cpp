#include "NavPath.h"

size_t qHash(const NavPath &path, size_t seed)
{
    QtPrivate::QHashCombine combine;
    seed = combine(seed, int(path.kind()));
    if (const auto *s = path.storyDestination()) {
        seed = combine(seed, qHash(s->story));
        seed = combine(seed, int(s->cameFrom));
    } else if (const auto *c = path.categoryDestination()) {
        seed = combine(seed, qHash(c->category));
    }
    return seed;
}
