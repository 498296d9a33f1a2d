#pragma once

#include <string>
#include <unordered_map>

// Watches a folder tree for written files: one notification watch per folder
// of the tree, folders created later included. Polling never blocks.
// Symbolic links are not followed. Belongs to one thread at a time.
class oCPlatformFolderWatch
{
public:
    oCPlatformFolderWatch() = default;
    oCPlatformFolderWatch(const oCPlatformFolderWatch&) = delete;
    oCPlatformFolderWatch& operator=(const oCPlatformFolderWatch&) = delete;
    ~oCPlatformFolderWatch();

    // Starts watching the folder at the engine path a_pFolder and every folder
    // below it (at most 4096 folders, 64 levels). False, and nothing watched,
    // when the folder cannot be watched.
    bool Start(const char* a_pFolder);

    // True when a file of the tree was written, created, renamed into it or
    // had its times changed since the previous poll (or since Start). Reading
    // the pending notifications re-arms the watch.
    bool Poll();

    // Stops watching; Poll then answers false.
    void Stop();

    bool IsWatching() const { return m_iFd >= 0; }

private:
    void AddTree(const std::string& a_sFolder);

    int m_iFd = -1;
    std::unordered_map<int, std::string> m_oFolders; // watch descriptor -> native folder path
};
