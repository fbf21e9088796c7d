#include "cli/mo_file.h"

#include <cstdint>

namespace kursy {
namespace {

constexpr std::uint32_t kMagic = 0x950412de;

class MoReader {
  public:
    explicit MoReader(std::string_view bytes) : bytes_(bytes) {}

    // The 32-bit word at at: little-endian, or big-endian when swapped.
    bool Word(std::size_t at, bool swapped, std::uint32_t& word) const {
        if (at > bytes_.size() || bytes_.size() - at < 4) return false;
        std::uint32_t w = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            const auto byte = static_cast<std::uint8_t>(bytes_[at + (swapped ? i : 3 - i)]);
            w = (w << 8) | byte;
        }
        word = w;
        return true;
    }

    // Entry i of a table of (length, offset) pairs at table.
    std::optional<std::string_view> String(std::uint32_t table, std::uint32_t i,
                                           bool swapped) const {
        std::uint32_t length = 0;
        std::uint32_t offset = 0;
        const std::size_t entry = std::size_t{table} + std::size_t{i} * 8;
        if (!Word(entry, swapped, length) || !Word(entry + 4, swapped, offset)) return {};
        if (offset > bytes_.size() || bytes_.size() - offset < length) return {};
        return bytes_.substr(offset, length);
    }

  private:
    std::string_view bytes_;
};

}  // namespace

std::optional<std::string_view> FindTranslation(std::string_view mo, std::string_view msgid) {
    const MoReader reader(mo);
    std::uint32_t magic = 0;
    if (!reader.Word(0, false, magic)) return {};
    // The words are in the byte order of the machine that wrote the file: little-endian, or
    // big-endian when the magic number reads so.
    bool swapped = false;
    if (magic != kMagic) {
        if (!reader.Word(0, true, magic) || magic != kMagic) return {};
        swapped = true;
    }
    std::uint32_t count = 0;
    std::uint32_t originals = 0;
    std::uint32_t translations = 0;
    if (!reader.Word(8, swapped, count) || !reader.Word(12, swapped, originals) ||
        !reader.Word(16, swapped, translations)) {
        return {};
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::optional<std::string_view> original = reader.String(originals, i, swapped);
        if (!original) return {};
        if (*original == msgid) return reader.String(translations, i, swapped);
    }
    return {};
}

}  // namespace kursy
