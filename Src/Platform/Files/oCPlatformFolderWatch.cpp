/*
 * Reports whether anything was written under a folder tree, using one inotify descriptor and a map
 * from watch descriptor to folder path. Start opens the descriptor and walks the tree; Poll drains
 * the queued events, adds watches for new folders and drops entries whose watch is gone. An event
 * carries only a watch number and a name, so the map must stay in step with the descriptor, and
 * Stop resets both together.
 */
#include "Platform/Files/oCPlatformFolderWatch.h"

#include "Platform/Files/oPlatformPath.h"

#include <cerrno>
#include <dirent.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace
{
constexpr uint32_t kChangeMask = IN_MODIFY | IN_CLOSE_WRITE | IN_ATTRIB | IN_CREATE | IN_MOVED_TO;
constexpr size_t kMaxFolders = 4096;
constexpr int kMaxDepth = 64;
} // namespace

oCPlatformFolderWatch::~oCPlatformFolderWatch()
{
    Stop();
}

bool oCPlatformFolderWatch::Start(const char* a_pFolder)
{
    Stop();
    if (!a_pFolder)
        return false;
    std::string sFolder = oPlatformNativePath(a_pFolder);
    while (sFolder.size() > 1 && sFolder.back() == '/')
        sFolder.pop_back();
    struct stat oSt;
    if (sFolder.empty() || ::stat(sFolder.c_str(), &oSt) != 0 || !S_ISDIR(oSt.st_mode))
        return false;
    m_iFd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_iFd < 0)
        return false;
    AddTree(sFolder);
    // AddTree returns nothing, so an empty map is the sign that even the top folder got no watch.
    if (m_oFolders.empty())
    {
        Stop();
        return false;
    }
    return true;
}

void oCPlatformFolderWatch::AddTree(const std::string& a_sFolder)
{
    // A stack of pending folders replaces recursion. A folder that cannot be watched or read is
    // skipped and the rest go on.
    std::vector<std::pair<std::string, int>> vPending{{a_sFolder, 0}};
    while (!vPending.empty() && m_oFolders.size() < kMaxFolders)
    {
        auto [sFolder, iDepth] = std::move(vPending.back());
        vPending.pop_back();
        // Adding a folder that is already watched gives back the same descriptor, so a repeated
        // visit only rewrites its map entry.
        int iWatch = ::inotify_add_watch(m_iFd, sFolder.c_str(), kChangeMask | IN_ONLYDIR | IN_DONT_FOLLOW);
        if (iWatch < 0)
            continue;
        m_oFolders[iWatch] = sFolder;
        // A folder at depth 64 is still watched itself, but its children are not looked at.
        if (iDepth >= kMaxDepth)
            continue;
        DIR* pDir = ::opendir(sFolder.c_str());
        if (!pDir)
            continue;
        while (dirent* pEntry = ::readdir(pDir))
        {
            std::string sName = pEntry->d_name;
            if (sName == "." || sName == "..")
                continue;
            std::string sChild = sFolder + "/" + sName;
            struct stat oSt;
            if (::lstat(sChild.c_str(), &oSt) == 0 && S_ISDIR(oSt.st_mode))
                vPending.emplace_back(std::move(sChild), iDepth + 1);
        }
        ::closedir(pDir);
    }
}

bool oCPlatformFolderWatch::Poll()
{
    if (m_iFd < 0)
        return false;
    bool bChanged = false;
    alignas(inotify_event) char aBuffer[8192];
    for (;;)
    {
        ssize_t iRead = ::read(m_iFd, aBuffer, sizeof aBuffer);
        if (iRead < 0 && errno == EINTR)
            continue;
        // The descriptor is non-blocking, so an empty queue makes read fail and ends the loop.
        if (iRead <= 0)
            break;
        for (ssize_t iPos = 0; iPos + ssize_t(sizeof(inotify_event)) <= iRead;)
        {
            const inotify_event* pEvent = reinterpret_cast<const inotify_event*>(aBuffer + iPos);
            // Records vary in length: a fixed header, then len bytes of padded name.
            iPos += ssize_t(sizeof(inotify_event) + pEvent->len);
            // The queue overflowed and events were lost, so a change is assumed.
            if (pEvent->mask & IN_Q_OVERFLOW)
                bChanged = true;
            if (pEvent->mask & IN_IGNORED)
            {
                m_oFolders.erase(pEvent->wd);
                continue;
            }
            if (pEvent->mask & kChangeMask)
                bChanged = true;
            // A folder made or moved into the tree is watched from now on.
            if ((pEvent->mask & IN_ISDIR) && (pEvent->mask & (IN_CREATE | IN_MOVED_TO)) && pEvent->len > 0)
            {
                auto it = m_oFolders.find(pEvent->wd);
                // Files written before this watch exists raise no event here, but the folder's own
                // event has already set bChanged.
                if (it != m_oFolders.end())
                    AddTree(it->second + "/" + pEvent->name);
            }
        }
    }
    return bChanged;
}

void oCPlatformFolderWatch::Stop()
{
    if (m_iFd >= 0)
        ::close(m_iFd);
    m_iFd = -1;
    m_oFolders.clear();
}
