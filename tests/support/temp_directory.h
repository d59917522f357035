// SPDX-License-Identifier: MIT
// A fresh directory for one test or benchmark, removed with everything in it when it ends.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace veltrane::testing {

// Owns a uniquely named directory from construction to destruction and reads and writes files in
// it as exact bytes, with no line end conversion. Names are taken relative to it through
// operator/. Copying is deleted because two owners would both remove the same tree.
class TempDirectory {
 public:
  TempDirectory() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "veltrane-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
  }
  ~TempDirectory() {
    std::error_code ignored;
    // A test may have taken away the directory's own permissions, and without them its entries
    // could not be listed or deleted. The error_code overloads keep the destructor from throwing.
    std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                                 std::filesystem::perm_options::add, ignored);
    std::filesystem::remove_all(path_, ignored);
  }
  TempDirectory(const TempDirectory&) = delete;
  TempDirectory& operator=(const TempDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(std::string_view name) const { return path_ / name; }

  void Write(std::string_view name, std::string_view content) const {
    std::ofstream out(path_ / name, std::ios::binary);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  // The names of what the directory holds, as a set and as a sorted list.
  std::set<std::string> Names() const {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_))
      names.insert(entry.path().filename());
    return names;
  }
  std::vector<std::string> Listing() const {
    const std::set<std::string> names = Names();
    return {names.begin(), names.end()};
  }
  std::string Read(std::string_view name) const {
    // A file that can't be opened reads as an empty string, so a test that must tell missing from
    // empty should look at Names or Listing.
    std::ifstream in(path_ / name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

 private:
  std::filesystem::path path_;
};

}  // namespace veltrane::testing
