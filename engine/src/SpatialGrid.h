#pragma once

#include "df/Box.h"

#include <cstdint>
#include <vector>

namespace df {

class Object;

/// The world's broad phase: a uniform grid of buckets over the plane, holding the solid objects by
/// the buckets their boxes cover, each with a copy of its box. A query costs about the number of
/// objects near the box, not the number in the world, and reads only the buckets, never the
/// objects it rejects. Boxes too large for the grid are kept in a separate list.
class SpatialGrid {
public:
    /// Cells per bucket side.
    static constexpr float BUCKET_SIZE = 4.0F;

    /// Puts the object under the buckets of box, or moves it there; box must be the object's world
    /// box from now until the next place or remove.
    void place(Object* p_o, const Box& box);
    /// Takes the object out; harmless when it is not in.
    void remove(Object* p_o);
    /// Appends to out, in creation order and once each, every active solid object other than
    /// p_exclude whose box overlaps box; touching edges overlap.
    void overlapping(const Box& box, const Object* p_exclude, std::vector<Object*>& out) const;
    /// Number of objects in the grid.
    [[nodiscard]] std::size_t size() const { return m_count; }
    /// Takes every object out and forgets every bucket.
    void clear();

private:
    struct Range {
        int x0, y0, x1, y1;
    };
    /// An object in a bucket, with its box as edges so that a query tests it in place.
    struct Entry {
        Object* p_object;
        float left, top, right, bottom;
    };
    static Range rangeOf(const Box& box);
    static Entry entryOf(Object* p_o, const Box& box);
    static int64_t key(int x, int y) {
        return (static_cast<int64_t>(x) << 32) ^ static_cast<int64_t>(static_cast<uint32_t>(y));
    }
    /// The bucket's entries, or null when no object was ever put there.
    [[nodiscard]] const std::vector<Entry>* find(int x, int y) const;
    std::vector<Entry>* find(int x, int y);
    /// The bucket's entries, made empty when new.
    std::vector<Entry>& bucket(int x, int y);
    void grow();
    void insertInto(const Entry& entry, const Range& r);
    void eraseFrom(Object* p_o, const Range& r);
    void refreshIn(const Entry& entry, const Range& r);
    [[nodiscard]] static bool oversize(const Range& r);

    /// One slot of the open-addressing table from bucket key to bucket.
    struct Slot {
        int64_t key;
        uint32_t index;  ///< into m_buckets; EMPTY when the slot is free
    };
    static constexpr uint32_t EMPTY = UINT32_MAX;
    [[nodiscard]] std::size_t slotOf(int64_t k) const;

    std::vector<Slot> m_slots;  ///< power-of-two size, at most half full
    int m_shift = 64;           ///< 64 − log2(slot count)
    std::vector<std::vector<Entry>> m_buckets;
    std::vector<int64_t> m_keys;  ///< key of each bucket, for walking them all
    std::vector<Entry> m_oversize;
    std::size_t m_count = 0;
};

}  // namespace df
