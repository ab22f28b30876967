#include "FilePath.h"
#include "Utf8.h"
#include "platform/Backends.h"
#include "platform/DisplayBackend.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace df {

namespace {

/// The view as a grid of characters: each drawn character lands in cell
/// (floor(x + 0.5), floor(y + 0.5)); later characters cover earlier ones.
class HeadlessDisplay final : public DisplayBackend {
public:
    HeadlessDisplay(int w, int h, std::FILE* dump)
        : m_w(w),
          m_h(h),
          m_building(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), U' '),
          m_shown(m_building),
          m_p_dump(dump) {
        m_line.reserve(static_cast<std::size_t>(w) * 4 + 1);
    }
    ~HeadlessDisplay() override {
        if (m_p_dump != nullptr) {
            std::fclose(m_p_dump);
        }
    }
    HeadlessDisplay(const HeadlessDisplay&) = delete;
    HeadlessDisplay& operator=(const HeadlessDisplay&) = delete;
    HeadlessDisplay(HeadlessDisplay&&) = delete;
    HeadlessDisplay& operator=(HeadlessDisplay&&) = delete;

    void beginFrame() override { std::fill(m_building.begin(), m_building.end(), U' '); }

    void drawCh(float x, float y, char32_t ch, Color /*color*/) override {
        const float cx = std::floor(x + 0.5F);
        const float cy = std::floor(y + 0.5F);
        // Compare as reals first: converting an out-of-range or NaN real to int is undefined.
        if (!(cx >= 0.0F && cy >= 0.0F && cx < static_cast<float>(m_w) &&
              cy < static_cast<float>(m_h))) {
            return;
        }
        const auto i = static_cast<std::size_t>(cy) * static_cast<std::size_t>(m_w) +
                       static_cast<std::size_t>(cx);
        m_building[i] = ch;
    }

    void endFrame(int step) override {
        m_shown.swap(m_building);
        if (m_p_dump != nullptr) {
            std::fprintf(m_p_dump, "step %d\n", step);
            for (int row = 0; row < m_h; ++row) {
                m_line.clear();
                appendRow(m_line, row);
                m_line.push_back('\n');
                std::fwrite(m_line.data(), 1, m_line.size(), m_p_dump);
            }
        }
    }

    void present() override {}

    [[nodiscard]] std::string frameText() const override {
        std::string text;
        for (int row = 0; row < m_h; ++row) {
            if (row > 0) {
                text.push_back('\n');
            }
            appendRow(text, row);
        }
        return text;
    }

private:
    void appendRow(std::string& out, int row) const {
        const auto start = static_cast<std::size_t>(row) * static_cast<std::size_t>(m_w);
        for (std::size_t i = start; i < start + static_cast<std::size_t>(m_w); ++i) {
            appendUtf8(out, m_shown[i]);
        }
    }

    int m_w;
    int m_h;
    std::u32string m_building;
    std::u32string m_shown;
    std::FILE* m_p_dump;
    std::string m_line;
};

}  // namespace

std::unique_ptr<DisplayBackend> makeHeadlessDisplay(int chars_h, int chars_v,
                                                    const std::string& dump_path,
                                                    std::string& error) {
    std::FILE* dump = nullptr;
    if (!dump_path.empty()) {
        dump = openFile(dump_path, "wb");
        if (dump == nullptr) {
            error = "cannot open frame dump '" + dump_path + "'";
            return nullptr;
        }
    }
    return std::make_unique<HeadlessDisplay>(chars_h, chars_v, dump);
}

}  // namespace df
