#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace kursy::test {

// A fresh empty folder under the system's temp folder, removed with everything in it at the end.
class TempFolder {
  public:
    // The folder's name is the prefix and six random characters.
    explicit TempFolder(std::string_view prefix = "kursy-");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    // The folder with its trailing separator, as the executable's folder is given.
    std::string Dir() const { return path_.string() + "/"; }

    // A file of the folder holding exactly these bytes; its path.
    std::filesystem::path Write(const std::string& name, std::string_view bytes) const;

  private:
    std::filesystem::path path_;
};

}  // namespace kursy::test
