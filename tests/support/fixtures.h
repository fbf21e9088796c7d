#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kursy::test {

// A file of tests/fixtures (README.md there says what each is).
std::filesystem::path FixturePath(std::string_view name);
// The bytes of a file of tests/fixtures; throws std::runtime_error when there is none.
std::string Fixture(std::string_view name);

// The bytes of any file; empty when it cannot be read.
std::string ReadFile(const std::filesystem::path& path);

}  // namespace kursy::test
