/*
 * Makes a uniquely named folder under the system temp folder with mkdtemp, writes files into it on
 * request, and removes the whole tree when the object is destroyed.
 */
#include "tests/support/temp_folder.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <stdexcept>
#include <system_error>

namespace kursy::test {

TempFolder::TempFolder(std::string_view prefix) {
    std::string pattern =
        (std::filesystem::temp_directory_path() / (std::string(prefix) + "XXXXXX")).string();
    // mkdtemp fills in the trailing XXXXXX in place, so afterwards pattern holds the created
    // folder's path; on failure errno is carried into the exception.
    if (::mkdtemp(pattern.data()) == nullptr) {
        throw std::system_error(errno, std::generic_category(), "mkdtemp");
    }
    path_ = pattern;
}

TempFolder::~TempFolder() {
    // The error_code overload keeps remove_all from throwing out of the destructor; a failed
    // removal is silently dropped.
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

std::filesystem::path TempFolder::Write(const std::string& name, std::string_view bytes) const {
    std::filesystem::path file = path_ / name;
    std::ofstream out(file, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Checked after the write, so a failure to open the file and a failure to write to it both end
    // up here.
    if (!out) throw std::runtime_error("cannot write " + file.string());
    return file;
}

}  // namespace kursy::test
