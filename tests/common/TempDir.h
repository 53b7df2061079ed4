// A temporary folder with helpers to write files into it; removed afterwards.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class CTempDir {
  public:
    CTempDir() : CTempDir(std::filesystem::temp_directory_path().string()) {}
    // A temporary folder inside `parent`.
    explicit CTempDir(const std::string& parent) {
        std::string pattern = parent + "/lorvane-test-XXXXXX";
        m_path = ::mkdtemp(pattern.data());
    }

    // Where a test that makes many folders or files puts them: a memory
    // file system when there is one to write to (creating and removing
    // entries there costs no disk), else the usual temporary folder.
    static std::string FastFolder() {
        if (::access("/dev/shm", W_OK | X_OK) == 0)
            return "/dev/shm";
        return std::filesystem::temp_directory_path().string();
    }
    ~CTempDir() {
        std::error_code ec;
        std::filesystem::permissions(m_path, std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add, ec);
        std::filesystem::remove_all(m_path, ec);
    }
    CTempDir(const CTempDir&) = delete;
    CTempDir& operator=(const CTempDir&) = delete;

    const std::string& Path() const { return m_path; }

    // Writes `content` to `name` (folders created) and returns the full path.
    std::string Write(const std::string& name, const std::string& content) const {
        std::filesystem::path full = std::filesystem::path(m_path) / name;
        std::filesystem::create_directories(full.parent_path());
        std::ofstream(full, std::ios::binary) << content;
        return full.string();
    }

  private:
    std::string m_path;
};
