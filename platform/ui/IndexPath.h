#pragma once

#include <QHashFunctions>

// An item's place in a collection: its section and its number within the section.
struct IndexPath
{
    int section = 0;
    int item = 0;

    int row() const { return item; }
    bool operator==(const IndexPath &other) const = default;
};

inline size_t qHash(const IndexPath &path, size_t seed = 0)
{
    return qHashMulti(seed, path.section, path.item);
}
