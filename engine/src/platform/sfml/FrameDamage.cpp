/*
 * Turns the difference between two triangle batches into a few rectangles, and picks the vertices
 * that redrawing such a rectangle takes. Comparing finds changed triangles and feeds their bounds
 * one at a time into a shared list, which merges near rectangles as it grows and stays within its
 * limit. Comparisons add to that list until it is cleared, so several batches can share one
 * damage. The two append functions are separate from it: they read a batch and a rectangle and add
 * to the caller's output without emptying it.
 */
#include "platform/sfml/FrameDamage.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace df {

namespace {

constexpr std::size_t CORNERS = 3;

bool sameTriangle(const sf::Vertex* a, const sf::Vertex* b) { return sameVertices(a, b, CORNERS); }

DamageRect boundsOf(const sf::Vertex* triangle) {
    DamageRect r{triangle[0].position.x, triangle[0].position.y, triangle[0].position.x,
                 triangle[0].position.y};
    for (std::size_t i = 1; i < CORNERS; ++i) {
        r.left = std::min(r.left, triangle[i].position.x);
        r.top = std::min(r.top, triangle[i].position.y);
        r.right = std::max(r.right, triangle[i].position.x);
        r.bottom = std::max(r.bottom, triangle[i].position.y);
    }
    return r;
}

}  // namespace

bool sameVertices(const sf::Vertex* a, const sf::Vertex* b, std::size_t count) {
    // NOLINTNEXTLINE(bugprone-suspicious-memory-comparison): equal bytes are equal values here
    return count == 0 || std::memcmp(a, b, count * sizeof(sf::Vertex)) == 0;
}

bool sameVertices(const std::vector<sf::Vertex>& a, const std::vector<sf::Vertex>& b) {
    // The sizes are compared first, so the byte comparison never reads past the shorter batch.
    return a.size() == b.size() && sameVertices(a.data(), b.data(), a.size());
}

DamageRect DamageRect::united(const DamageRect& other) const {
    return {std::min(left, other.left), std::min(top, other.top), std::max(right, other.right),
            std::max(bottom, other.bottom)};
}

void FrameDamage::compare(const std::vector<sf::Vertex>& before,
                          const std::vector<sf::Vertex>& after) {
    const std::size_t old_count = before.size() / CORNERS;
    const std::size_t new_count = after.size() / CORNERS;
    const std::size_t shorter = std::min(old_count, new_count);
    if (old_count == new_count) {
        for (std::size_t t = 0; t < new_count; ++t) {
            const sf::Vertex* was = &before[t * CORNERS];
            const sf::Vertex* now = &after[t * CORNERS];
            if (!sameTriangle(was, now)) {
                // Both places are damaged: the old one has to be painted over and the new one
                // drawn.
                addTriangle(was);
                addTriangle(now);
            }
        }
        return;
    }
    std::size_t head = 0;
    while (head < shorter && sameTriangle(&before[head * CORNERS], &after[head * CORNERS])) {
        ++head;
    }
    std::size_t tail = 0;
    // The limit keeps the tail from counting triangles the head already matched. With A A before
    // and A A A after, head is 2 and tail stays 0, so exactly the third new triangle is added.
    while (tail < shorter - head && sameTriangle(&before[(old_count - 1 - tail) * CORNERS],
                                                 &after[(new_count - 1 - tail) * CORNERS])) {
        ++tail;
    }
    for (std::size_t t = head; t < old_count - tail; ++t) {
        addTriangle(&before[t * CORNERS]);
    }
    for (std::size_t t = head; t < new_count - tail; ++t) {
        addTriangle(&after[t * CORNERS]);
    }
}

void FrameDamage::addTriangle(const sf::Vertex* triangle) { add(boundsOf(triangle)); }

void FrameDamage::add(DamageRect rect) {
    for (std::size_t i = 0; i < m_rects.size(); ++i) {
        if (m_rects[i].touches(rect, MERGE_GAP)) {
            m_rects[i] = m_rects[i].united(rect);
            // The grown rectangle may now come near others that the new one alone did not reach.
            absorbNeighbours(i);
            return;
        }
    }
    m_rects.push_back(rect);
    if (m_rects.size() > m_max_rects) {
        mergeCheapestPair();
    }
}

void FrameDamage::absorbNeighbours(std::size_t i) {
    // Each merge restarts the scan, since the larger rectangle can reach ones already passed over.
    // It ends because every merge removes a rectangle.
    for (bool merged = true; merged;) {
        merged = false;
        for (std::size_t j = 0; j < m_rects.size(); ++j) {
            if (j != i && m_rects[i].touches(m_rects[j], MERGE_GAP)) {
                m_rects[i] = m_rects[i].united(m_rects[j]);
                m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(j));
                // Erasing an earlier entry shifts the merged rectangle down by one: with i = 2 and
                // j = 0 it is then at 1.
                i -= j < i ? 1U : 0U;
                merged = true;
                break;
            }
        }
    }
}

void FrameDamage::mergeCheapestPair() {
    std::size_t best_a = 0;
    std::size_t best_b = 1;
    float best_growth = std::numeric_limits<float>::max();
    for (std::size_t a = 0; a < m_rects.size(); ++a) {
        for (std::size_t b = a + 1; b < m_rects.size(); ++b) {
            // The undamaged area a merge would redraw as well: 10 × 10 squares at x = 0 and x = 30
            // unite to 400 pixels, a growth of 200.
            const float growth =
                m_rects[a].united(m_rects[b]).area() - m_rects[a].area() - m_rects[b].area();
            if (growth < best_growth) {
                best_growth = growth;
                best_a = a;
                best_b = b;
            }
        }
    }
    m_rects[best_a] = m_rects[best_a].united(m_rects[best_b]);
    // best_b is always the later index, so erasing it leaves best_a in place.
    m_rects.erase(m_rects.begin() + static_cast<std::ptrdiff_t>(best_b));
    absorbNeighbours(best_a);
}

float FrameDamage::area() const {
    float total = 0;
    for (const DamageRect& r : m_rects) {
        total += r.area();
    }
    return total;
}

DamageRect FrameDamage::bounds() const {
    if (m_rects.empty()) {
        return {};
    }
    // Starts from a real rectangle, as a default one would stretch the bounds to the origin.
    DamageRect all = m_rects.front();
    for (const DamageRect& r : m_rects) {
        all = all.united(r);
    }
    return all;
}

void appendTrianglesMeeting(const std::vector<sf::Vertex>& batch, const DamageRect& rect,
                            std::vector<sf::Vertex>& out) {
    for (std::size_t i = 0; i + CORNERS <= batch.size(); i += CORNERS) {
        if (boundsOf(&batch[i]).touches(rect, 0.0F)) {
            out.insert(out.end(), batch.begin() + static_cast<std::ptrdiff_t>(i),
                       batch.begin() + static_cast<std::ptrdiff_t>(i + CORNERS));
        }
    }
}

void appendRedrawRanges(const std::vector<sf::Vertex>& batch, const DamageRect& rect,
                        std::size_t run_triangles, std::vector<VertexRange>& out) {
    // At least one triangle a run, or the loop below would never advance.
    const std::size_t run = std::max<std::size_t>(1, run_triangles) * CORNERS;
    const std::size_t whole = batch.size() / CORNERS * CORNERS;
    bool joined = false;  // the range at out's back ends in the run before this one
    for (std::size_t start = 0; start < whole; start += run) {
        const std::size_t end = std::min(whole, start + run);
        std::size_t last = start;
        for (std::size_t i = start; i < end; i += CORNERS) {
            if (boundsOf(&batch[i]).touches(rect, 0.0F)) {
                last = i + CORNERS;
            }
        }
        if (last == start) {
            joined = false;
        } else if (joined) {
            // Extends the range over the rest of the previous run too. With runs of 64 triangles,
            // hits at triangles 10 and 70 give first {0, 33}, then {0, 213}.
            out.back().count = last - out.back().first;
        } else {
            out.push_back({start, last - start});
            joined = true;
        }
    }
}

}  // namespace df
