#include "SpatialGrid.h"

#include "df/Object.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

namespace df {

namespace {

// Bucket coordinates are clamped so that far-away or non-finite positions stay representable.
constexpr float BUCKET_LIMIT = 1.0e6F;
// An object covering more buckets than this is checked by every query instead.
constexpr int64_t MAX_BUCKETS_PER_OBJECT = 64;

int bucketOf(float v) {
    const float b = v / SpatialGrid::BUCKET_SIZE;
    // The common case without calling floor: well inside the limit, converting to int truncates
    // toward zero, which is the floor except for negative fractions, one too high.
    if (b > -BUCKET_LIMIT && b < BUCKET_LIMIT) {
        const int t = static_cast<int>(b);
        return static_cast<float>(t) > b ? t - 1 : t;
    }
    if (!std::isfinite(v)) {
        return v > 0 ? static_cast<int>(BUCKET_LIMIT) : -static_cast<int>(BUCKET_LIMIT);
    }
    return static_cast<int>(std::clamp(std::floor(b), -BUCKET_LIMIT, BUCKET_LIMIT));
}

template <typename Entries>
void eraseOne(Entries& v, const Object* p_o) {
    const auto it =
        std::find_if(v.begin(), v.end(), [&](const auto& e) { return e.p_object == p_o; });
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

template <typename Entries, typename Entry>
void refreshOne(Entries& v, const Entry& entry) {
    for (auto& e : v) {
        if (e.p_object == entry.p_object) {
            e = entry;
            return;
        }
    }
}

}  // namespace

SpatialGrid::Range SpatialGrid::rangeOf(const Box& box) {
    const Vector c = box.getCorner();
    return {bucketOf(c.getX()), bucketOf(c.getY()), bucketOf(c.getX() + box.getHorizontal()),
            bucketOf(c.getY() + box.getVertical())};
}

// The edges are computed exactly as boxIntersectsBox computes them, so testing an entry gives the
// same answer as testing the object's box.
SpatialGrid::Entry SpatialGrid::entryOf(Object* p_o, const Box& box) {
    const Vector c = box.getCorner();
    return {p_o, c.getX(), c.getY(), c.getX() + box.getHorizontal(), c.getY() + box.getVertical()};
}

bool SpatialGrid::oversize(const Range& r) {
    const int64_t w = static_cast<int64_t>(r.x1) - r.x0 + 1;
    const int64_t h = static_cast<int64_t>(r.y1) - r.y0 + 1;
    return w * h > MAX_BUCKETS_PER_OBJECT;
}

// Multiplicative hashing: the top bits of key × an odd constant spread neighbouring buckets over
// the table.
std::size_t SpatialGrid::slotOf(int64_t k) const {
    constexpr uint64_t MULTIPLIER = 0x9E3779B97F4A7C15ULL;
    return static_cast<std::size_t>((static_cast<uint64_t>(k) * MULTIPLIER) >>
                                    static_cast<unsigned>(m_shift));
}

void SpatialGrid::Bucket::push(const Entry& entry) {
    if (m_size < NEAR) {
        m_near[m_size] = entry;
    } else {
        m_far.push_back(entry);
    }
    ++m_size;
}

void SpatialGrid::Bucket::eraseAt(std::size_t i) {
    const std::size_t last = m_size - 1;
    (*this)[i] = (*this)[last];
    if (last >= NEAR) {
        m_far.pop_back();
    }
    m_size = static_cast<uint32_t>(last);
}

uint32_t SpatialGrid::findChunk(int64_t k) const {
    if (m_slots.empty()) {
        return EMPTY;
    }
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t i = slotOf(k);; i = (i + 1) & mask) {
        const Slot& s = m_slots[i];
        if (s.index == EMPTY || s.key == k) {
            return s.index;
        }
    }
}

// Column by column, the order queries have always walked the buckets in: the order of the hits
// decides how much sorting them costs. The chunk is looked up again only when the walk leaves it.
template <typename Grid, typename Visit>
void SpatialGrid::forEachBucket(Grid& grid, const Range& r, Visit visit) {
    int64_t chunk_key = key(r.x0 >> CHUNK_SHIFT, r.y0 >> CHUNK_SHIFT);
    uint32_t c = grid.findChunk(chunk_key);
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            const int64_t k = key(x >> CHUNK_SHIFT, y >> CHUNK_SHIFT);
            if (k != chunk_key) {
                chunk_key = k;
                c = grid.findChunk(k);
            }
            if (c == EMPTY) {
                continue;
            }
            const uint32_t b = grid.m_chunks[c].buckets[within(x, y)];
            if (b != EMPTY) {
                visit(grid.m_buckets[b]);
            }
        }
    }
}

SpatialGrid::Bucket& SpatialGrid::bucket(int x, int y) {
    const int64_t k = key(x >> CHUNK_SHIFT, y >> CHUNK_SHIFT);
    uint32_t c = findChunk(k);
    if (c == EMPTY) {
        if ((m_chunks.size() + 1) * 2 > m_slots.size()) {
            grow();
        }
        const std::size_t mask = m_slots.size() - 1;
        std::size_t i = slotOf(k);
        while (m_slots[i].index != EMPTY) {
            i = (i + 1) & mask;
        }
        c = static_cast<uint32_t>(m_chunks.size());
        m_slots[i] = {k, c};
        m_chunk_keys.push_back(k);
        Chunk& made = m_chunks.emplace_back();
        made.buckets.fill(EMPTY);
    }
    uint32_t& b = m_chunks[c].buckets[within(x, y)];
    if (b == EMPTY) {
        b = static_cast<uint32_t>(m_buckets.size());
        m_buckets.emplace_back();
    }
    return m_buckets[b];
}

void SpatialGrid::grow() {
    const std::size_t size = m_slots.empty() ? 64 : m_slots.size() * 2;
    m_shift = 64 - std::countr_zero(size);
    m_slots.assign(size, Slot{0, EMPTY});
    const std::size_t mask = size - 1;
    for (std::size_t c = 0; c < m_chunk_keys.size(); ++c) {
        std::size_t i = slotOf(m_chunk_keys[c]);
        while (m_slots[i].index != EMPTY) {
            i = (i + 1) & mask;
        }
        m_slots[i] = {m_chunk_keys[c], static_cast<uint32_t>(c)};
    }
}

void SpatialGrid::insertInto(const Entry& entry, const Range& r) {
    if (oversize(r)) {
        m_oversize.push_back(entry);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            bucket(x, y).push(entry);
        }
    }
}

void SpatialGrid::eraseFrom(Object* p_o, const Range& r) {
    if (oversize(r)) {
        eraseOne(m_oversize, p_o);
        return;
    }
    forEachBucket(*this, r, [&](Bucket& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].p_object == p_o) {
                entries.eraseAt(i);
                return;
            }
        }
    });
}

void SpatialGrid::refreshIn(const Entry& entry, const Range& r) {
    if (oversize(r)) {
        refreshOne(m_oversize, entry);
        return;
    }
    forEachBucket(*this, r, [&](Bucket& entries) {
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (entries[i].p_object == entry.p_object) {
                entries[i] = entry;
                return;
            }
        }
    });
}

void SpatialGrid::place(Object* p_o, const Box& box) {
    const Range r = rangeOf(box);
    const Entry entry = entryOf(p_o, box);
    if (p_o->m_in_grid) {
        const Range old{p_o->m_grid_x0, p_o->m_grid_y0, p_o->m_grid_x1, p_o->m_grid_y1};
        if (r.x0 == old.x0 && r.y0 == old.y0 && r.x1 == old.x1 && r.y1 == old.y1) {
            // Same buckets: only the kept copies of the box change.
            refreshIn(entry, r);
            return;
        }
        eraseFrom(p_o, old);
    } else {
        ++m_count;
    }
    insertInto(entry, r);
    p_o->m_in_grid = true;
    p_o->m_grid_x0 = r.x0;
    p_o->m_grid_y0 = r.y0;
    p_o->m_grid_x1 = r.x1;
    p_o->m_grid_y1 = r.y1;
}

void SpatialGrid::remove(Object* p_o) {
    if (!p_o->m_in_grid) {
        return;
    }
    eraseFrom(p_o, {p_o->m_grid_x0, p_o->m_grid_y0, p_o->m_grid_x1, p_o->m_grid_y1});
    p_o->m_in_grid = false;
    --m_count;
}

void SpatialGrid::overlapping(const Box& box, const Object* p_exclude,
                              std::vector<Object*>& out) const {
    const Entry q = entryOf(nullptr, box);
    const std::size_t first = out.size();
    // Closed intervals, as in boxIntersectsBox. Only the objects that pass are read.
    auto test = [&](const Entry& e) {
        // The four edge tests are combined without branching: neighbours in a bucket pass or fail
        // them in no pattern a branch predictor could learn.
        const bool overlaps =
            static_cast<int>(e.left <= q.right) & static_cast<int>(q.left <= e.right) &
            static_cast<int>(e.top <= q.bottom) & static_cast<int>(q.top <= e.bottom);
        if (overlaps && e.p_object != p_exclude && e.p_object->isActive() &&
            e.p_object->isSolid()) {
            out.push_back(e.p_object);
        }
    };
    const Range r = rangeOf(box);
    if (oversize(r)) {
        // A huge query box: walk the buckets that exist rather than every bucket it covers.
        for (const Bucket& entries : m_buckets) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                test(entries[i]);
            }
        }
    } else {
        forEachBucket(*this, r, [&](const Bucket& entries) {
            for (std::size_t i = 0; i < entries.size(); ++i) {
                test(entries[i]);
            }
        });
    }
    for (const Entry& e : m_oversize) {
        test(e);
    }
    if (out.size() - first < 2) {
        return;
    }
    // An object covering several of the buckets was found in each of them.
    const auto begin = out.begin() + static_cast<std::ptrdiff_t>(first);
    std::sort(begin, out.end(),
              [](const Object* a, const Object* b) { return a->getId() < b->getId(); });
    out.erase(std::unique(begin, out.end()), out.end());
}

void SpatialGrid::clear() {
    m_slots.clear();
    m_shift = 64;
    m_chunks.clear();
    m_chunk_keys.clear();
    m_buckets.clear();
    m_oversize.clear();
    m_count = 0;
}

}  // namespace df
