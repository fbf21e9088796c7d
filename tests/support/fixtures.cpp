/*
 * Finds and reads test fixture files in the folder that KURSY_FIXTURES_DIR names at compile time.
 * Fixture checks that the file exists before it reads, because ReadFile alone would return an
 * empty string for a missing file.
 */
#include "tests/support/fixtures.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

namespace kursy::test {

std::filesystem::path FixturePath(std::string_view name) {
    return std::filesystem::path(KURSY_FIXTURES_DIR) / name;
}

std::string Fixture(std::string_view name) {
    const std::filesystem::path path = FixturePath(name);
    if (!std::filesystem::is_regular_file(path)) {
        throw std::runtime_error("no fixture " + path.string());
    }
    return ReadFile(path);
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads in binary up to end of stream; a stream that failed to open yields an empty string.
    return {std::istreambuf_iterator<char>(in), {}};
}

}  // namespace kursy::test
