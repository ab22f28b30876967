#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "df/Box.h"
#include "df/WorldManager.h"

namespace df {

class Object;

/// The world's broad phase: a uniform grid of buckets over the plane, holding the solid objects by
/// the buckets their boxes cover. A query costs about the number of objects near the box, not the
/// number in the world. Boxes too large for the grid are kept in a separate list.
class SpatialGrid {
public:
    /// Cells per bucket side.
    static constexpr float BUCKET_SIZE = 4.0F;

    /// Puts the object under the buckets of box, or moves it there. Cheap when they are unchanged.
    void place(Object* p_o, const Box& box);
    /// Takes the object out; harmless when it is not in.
    void remove(Object* p_o);
    /// Appends each object whose buckets meet box's buckets, once, in no particular order.
    void candidates(const Box& box, ObjectList& out) const;
    [[nodiscard]] std::size_t size() const { return m_count; }
    void clear();

private:
    struct Range {
        int x0, y0, x1, y1;
    };
    static Range rangeOf(const Box& box);
    static int64_t key(int x, int y) {
        return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(y));
    }
    void insertInto(Object* p_o, const Range& r);
    void eraseFrom(Object* p_o, const Range& r);
    [[nodiscard]] static bool oversize(const Range& r);

    std::unordered_map<int64_t, std::vector<Object*>> m_buckets;
    std::vector<Object*> m_oversize;
    std::size_t m_count = 0;
    mutable unsigned m_stamp = 0;
};

}  // namespace df
