#include "SpatialGrid.h"

#include <algorithm>
#include <cmath>

#include "df/Object.h"

namespace df {

namespace {

// Bucket coordinates are clamped so that far-away or non-finite positions stay representable.
constexpr float BUCKET_LIMIT = 1.0e6F;
// An object covering more buckets than this is checked by every query instead.
constexpr int64_t MAX_BUCKETS_PER_OBJECT = 64;

int bucketOf(float v) {
    if (!std::isfinite(v)) {
        return v > 0 ? static_cast<int>(BUCKET_LIMIT) : -static_cast<int>(BUCKET_LIMIT);
    }
    const float b = std::floor(v / SpatialGrid::BUCKET_SIZE);
    return static_cast<int>(std::clamp(b, -BUCKET_LIMIT, BUCKET_LIMIT));
}

void eraseOne(std::vector<Object*>& v, Object* p_o) {
    const auto it = std::find(v.begin(), v.end(), p_o);
    if (it != v.end()) {
        *it = v.back();
        v.pop_back();
    }
}

}  // namespace

SpatialGrid::Range SpatialGrid::rangeOf(const Box& box) {
    const Vector c = box.getCorner();
    return {bucketOf(c.getX()), bucketOf(c.getY()), bucketOf(c.getX() + box.getHorizontal()),
            bucketOf(c.getY() + box.getVertical())};
}

bool SpatialGrid::oversize(const Range& r) {
    const int64_t w = static_cast<int64_t>(r.x1) - r.x0 + 1;
    const int64_t h = static_cast<int64_t>(r.y1) - r.y0 + 1;
    return w * h > MAX_BUCKETS_PER_OBJECT;
}

void SpatialGrid::insertInto(Object* p_o, const Range& r) {
    if (oversize(r)) {
        m_oversize.push_back(p_o);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            m_buckets[key(x, y)].push_back(p_o);
        }
    }
}

void SpatialGrid::eraseFrom(Object* p_o, const Range& r) {
    if (oversize(r)) {
        eraseOne(m_oversize, p_o);
        return;
    }
    for (int x = r.x0; x <= r.x1; ++x) {
        for (int y = r.y0; y <= r.y1; ++y) {
            const auto it = m_buckets.find(key(x, y));
            if (it != m_buckets.end()) {
                eraseOne(it->second, p_o);
            }
        }
    }
}

void SpatialGrid::place(Object* p_o, const Box& box) {
    const Range r = rangeOf(box);
    if (p_o->m_in_grid) {
        if (r.x0 == p_o->m_grid_x0 && r.y0 == p_o->m_grid_y0 && r.x1 == p_o->m_grid_x1 &&
            r.y1 == p_o->m_grid_y1) {
            return;
        }
        eraseFrom(p_o, {p_o->m_grid_x0, p_o->m_grid_y0, p_o->m_grid_x1, p_o->m_grid_y1});
    } else {
        ++m_count;
    }
    insertInto(p_o, r);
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

void SpatialGrid::candidates(const Box& box, ObjectList& out) const {
    // A fresh stamp marks the objects already taken, so one spanning several buckets comes once.
    ++m_stamp;
    if (m_stamp == 0) {
        m_stamp = 1;
    }
    auto take = [&](Object* p_o) {
        if (p_o->m_query_stamp != m_stamp) {
            p_o->m_query_stamp = m_stamp;
            out.push_back(p_o);
        }
    };
    const Range r = rangeOf(box);
    if (oversize(r)) {
        // A huge query box: walk the buckets that exist rather than every bucket it covers.
        for (const auto& [k, objects] : m_buckets) {
            for (Object* p_o : objects) {
                take(p_o);
            }
        }
    } else {
        for (int x = r.x0; x <= r.x1; ++x) {
            for (int y = r.y0; y <= r.y1; ++y) {
                const auto it = m_buckets.find(key(x, y));
                if (it != m_buckets.end()) {
                    for (Object* p_o : it->second) {
                        take(p_o);
                    }
                }
            }
        }
    }
    for (Object* p_o : m_oversize) {
        take(p_o);
    }
}

void SpatialGrid::clear() {
    m_buckets.clear();
    m_oversize.clear();
    m_count = 0;
}

}  // namespace df
