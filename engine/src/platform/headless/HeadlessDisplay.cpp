#include "RunOutcome.h"
#include "Utf8.h"
#include "df/LogManager.h"
#include "platform/Backends.h"
#include "platform/DisplayBackend.h"
#include "platform/OutputOpen.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace df {

namespace {

/// The view as a grid of characters: each drawn character lands in cell
/// (floor(x + 0.5), floor(y + 0.5)); later characters cover earlier ones.
class HeadlessDisplay final : public DisplayBackend {
public:
    HeadlessDisplay(int w, int h, std::FILE* dump, std::string dump_path)
        : m_w(w),
          m_h(h),
          m_building(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), U' '),
          m_shown(m_building),
          m_p_dump(dump),
          m_dump_path(std::move(dump_path)) {
        m_frame.reserve((static_cast<std::size_t>(w) * 4 + 1) * static_cast<std::size_t>(h) + 16);
    }
    ~HeadlessDisplay() override {
        // The last buffered frames reach the file only now: a full disk may refuse them.
        if (m_p_dump != nullptr && std::fclose(m_p_dump) != 0) {
            dumpFailed(errno);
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
        if (m_p_dump == nullptr) {
            return;
        }
        m_frame = "step " + std::to_string(step) + "\n";
        for (int row = 0; row < m_h; ++row) {
            appendRow(m_frame, row);
            m_frame.push_back('\n');
        }
        if (std::fwrite(m_frame.data(), 1, m_frame.size(), m_p_dump) != m_frame.size() ||
            std::ferror(m_p_dump) != 0) {
            const int error = errno;
            std::fclose(m_p_dump);
            m_p_dump = nullptr;
            dumpFailed(error);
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
    /// The first failure ends the dump, with one log line; the game plays on.
    void dumpFailed(int error) {
        noteOutputIncomplete();
        LM().writeLog("DISPLAY: cannot write the frame dump %s: %s; the dump stops here",
                      m_dump_path.c_str(), std::strerror(error));
    }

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
    std::string m_dump_path;
    std::string m_frame;  ///< the frame being dumped, kept for its storage
};

}  // namespace

std::unique_ptr<DisplayBackend> makeHeadlessDisplay(int chars_h, int chars_v,
                                                    const std::string& dump_path,
                                                    std::string& error) {
    std::FILE* dump = nullptr;
    if (!dump_path.empty()) {
        // A dump another run is writing is refused, not shared: two runs' frames in one file
        // would make neither run's.
        const OpenedOutput opened = openOutput(dump_path, WhenHeld::REFUSE);
        dump = opened.fd < 0 ? nullptr : outputStream(opened.fd);
        if (dump == nullptr) {
            error = "cannot open frame dump '" + dump_path +
                    "': " + (opened.fd < 0 ? opened.error : std::string(std::strerror(errno)));
            return nullptr;
        }
    }
    return std::make_unique<HeadlessDisplay>(chars_h, chars_v, dump, dump_path);
}

}  // namespace df
