#pragma once

#include <SFML/Graphics/Vertex.hpp>

#include <cstddef>
#include <vector>

namespace df {

/// A rectangle of the picture, in its pixels; right and bottom are past the last pixel.
struct DamageRect {
    float left = 0;
    float top = 0;
    float right = 0;
    float bottom = 0;

    [[nodiscard]] float area() const { return (right - left) * (bottom - top); }
    /// Whether the two overlap or lie within gap pixels of each other.
    [[nodiscard]] bool touches(const DamageRect& other, float gap) const {
        return left <= other.right + gap && other.left <= right + gap &&
               top <= other.bottom + gap && other.top <= bottom + gap;
    }
    [[nodiscard]] DamageRect united(const DamageRect& other) const;
};

/// Where a new picture may differ from the one already drawn, as a few rectangles.
///
/// A picture is triangles drawn in order (each batch a list of whole triangles). A pixel's colour
/// depends only on the triangles that cover it, in their order, so a pixel that no changed
/// triangle covers, old or new, is the same in both pictures. Two batches of the same length are
/// compared triangle by triangle; batches of different lengths (something appeared or went) are
/// compared from both ends, and everything between the first and the last difference counts as
/// changed. Each changed triangle's bounds, before and after, join the damage; bounds near each
/// other are merged, and beyond max_rects the pair whose union adds least is merged, so that the
/// damage is redrawn with a handful of draws, however many triangles changed.
class FrameDamage {
public:
    /// Rectangles at most; rectangles closer than MERGE_GAP pixels are merged anyway.
    static constexpr std::size_t MAX_RECTS = 4;
    static constexpr float MERGE_GAP = 8.0F;

    explicit FrameDamage(std::size_t max_rects = MAX_RECTS) : m_max_rects(max_rects) {}

    /// Adds where the batch after differs from the batch before.
    void compare(const std::vector<sf::Vertex>& before, const std::vector<sf::Vertex>& after);
    /// Adds a rectangle as damaged.
    void add(DamageRect rect);
    void clear() { m_rects.clear(); }

    [[nodiscard]] const std::vector<DamageRect>& rects() const { return m_rects; }
    [[nodiscard]] bool empty() const { return m_rects.empty(); }
    /// The rectangles' areas added up (they do not overlap once merged).
    [[nodiscard]] float area() const;
    /// The bounds of all the rectangles; an empty rectangle when there is no damage.
    [[nodiscard]] DamageRect bounds() const;

private:
    void addTriangle(const sf::Vertex* triangle);
    /// Merges rectangle i with every other it comes near, until none is near another.
    void absorbNeighbours(std::size_t i);
    void mergeCheapestPair();

    std::size_t m_max_rects;
    std::vector<DamageRect> m_rects;
};

/// Whether the count vertices at a and b are the same. sf::Vertex is plain data (position, colour,
/// texture coordinates) without padding, so equal bytes are equal values; the one value with two
/// spellings, a zero's sign, only makes vertices that look the same count as changed, which
/// costs a redraw and never a stale pixel.
bool sameVertices(const sf::Vertex* a, const sf::Vertex* b, std::size_t count);
bool sameVertices(const std::vector<sf::Vertex>& a, const std::vector<sf::Vertex>& b);

/// Appends to out the triangles of batch whose bounds meet rect, in their order: what a redraw
/// clipped to rect needs.
void appendTrianglesMeeting(const std::vector<sf::Vertex>& batch, const DamageRect& rect,
                            std::vector<sf::Vertex>& out);

/// Vertices first to first + count of a batch.
struct VertexRange {
    std::size_t first = 0;
    std::size_t count = 0;

    bool operator==(const VertexRange&) const = default;
};

/// Appends to out the parts of batch that a redraw clipped to rect draws, so that each triangle
/// is drawn after the same triangles as when the batch is drawn whole, within runs of
/// run_triangles triangles counted from the batch's start: for each run holding a triangle whose
/// bounds meet rect, the run from its start up to the last such triangle. Neighbouring runs join
/// into one range.
void appendRedrawRanges(const std::vector<sf::Vertex>& batch, const DamageRect& rect,
                        std::size_t run_triangles, std::vector<VertexRange>& out);

}  // namespace df
