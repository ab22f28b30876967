#pragma once

#include "df/Box.h"

#include <array>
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
    /// The entries of one bucket: the first few inside it, so that a query over a sparse world
    /// reads one place per bucket, the rest on the heap.
    class Bucket {
    public:
        [[nodiscard]] std::size_t size() const { return m_size; }
        Entry& operator[](std::size_t i) { return i < NEAR ? m_near[i] : m_far[i - NEAR]; }
        const Entry& operator[](std::size_t i) const {
            return i < NEAR ? m_near[i] : m_far[i - NEAR];
        }
        void push(const Entry& entry);
        /// Replaces entry i by the last one.
        void eraseAt(std::size_t i);

    private:
        static constexpr std::size_t NEAR = 4;
        uint32_t m_size = 0;
        std::array<Entry, NEAR> m_near{};
        std::vector<Entry> m_far;
    };
    /// Buckets are grouped in square chunks, found through one hash table, so that neighbouring
    /// buckets cost one look-up and the table stays small enough to stay in cache.
    static constexpr int CHUNK_SHIFT = 2;
    static constexpr int CHUNK_SIDE = 1 << CHUNK_SHIFT;
    struct Chunk {
        /// Index into m_buckets of each bucket of the chunk, EMPTY where none was made.
        std::array<uint32_t, static_cast<std::size_t>(CHUNK_SIDE* CHUNK_SIDE)> buckets;
    };
    static constexpr uint32_t EMPTY = UINT32_MAX;
    static std::size_t within(int x, int y) {
        return static_cast<std::size_t>((x & (CHUNK_SIDE - 1)) * CHUNK_SIDE +
                                        (y & (CHUNK_SIDE - 1)));
    }
    /// The chunk's index, or EMPTY when no object was ever put there.
    [[nodiscard]] uint32_t findChunk(int64_t k) const;
    /// Walks the buckets of a range that exist, one chunk look-up per chunk.
    template <typename Grid, typename Visit>
    static void forEachBucket(Grid& grid, const Range& r, Visit visit);
    /// The bucket, made empty when new.
    Bucket& bucket(int x, int y);
    void grow();
    void insertInto(const Entry& entry, const Range& r);
    void eraseFrom(Object* p_o, const Range& r);
    void refreshIn(const Entry& entry, const Range& r);
    [[nodiscard]] static bool oversize(const Range& r);

    /// One slot of the open-addressing table from chunk key to chunk.
    struct Slot {
        int64_t key;
        uint32_t index;  ///< into m_chunks; EMPTY when the slot is free
    };
    [[nodiscard]] std::size_t slotOf(int64_t k) const;

    std::vector<Slot> m_slots;  ///< power-of-two size, at most half full
    int m_shift = 64;           ///< 64 − log2(slot count)
    std::vector<Chunk> m_chunks;
    std::vector<int64_t> m_chunk_keys;  ///< key of each chunk, for growing the table
    std::vector<Bucket> m_buckets;      ///< in the order they were made
    std::vector<Entry> m_oversize;
    std::size_t m_count = 0;
};

}  // namespace df
