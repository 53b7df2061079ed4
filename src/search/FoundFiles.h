// The records of a directory walk: the files it found and the directories
// still waiting to be walked.
#pragma once

#include <deque>
#include <string>
#include <vector>

// One file found by the walk.
class CFoundFile {
  public:
    std::string m_strLongName; // the file's name
    std::string m_strPath;     // the directory that holds it, as the walk spelled it
};

// One sub-directory waiting to be walked.
class CMyDirectory {
  public:
    std::string m_strLongName;
    std::string m_strPath; // the directory that holds it
};

// The files found by a walk, in walk order until sorted.
class CMyFileList {
  public:
    // Appends a new empty record and returns it (valid until the next append).
    CFoundFile& AddNewFile() { return m_arrFiles.emplace_back(); }
    void DeleteAllFiles() { m_arrFiles.clear(); }
    std::size_t GetCount() const { return m_arrFiles.size(); }
    bool IsEmpty() const { return m_arrFiles.empty(); }
    std::vector<CFoundFile>& Files() { return m_arrFiles; }

  private:
    std::vector<CFoundFile> m_arrFiles;
};

// The queue of sub-directories still to walk, breadth first.
class CMyDirList {
  public:
    CMyDirectory& AddNewDirectory() { return m_arrDirs.emplace_back(); }
    // Takes the head record off the queue; the queue must not be empty.
    CMyDirectory RemoveHead() {
        CMyDirectory head = std::move(m_arrDirs.front());
        m_arrDirs.pop_front();
        return head;
    }
    void DeleteAllDirectories() { m_arrDirs.clear(); }
    bool IsEmpty() const { return m_arrDirs.empty(); }
    std::size_t GetCount() const { return m_arrDirs.size(); }

  private:
    std::deque<CMyDirectory> m_arrDirs;
};
