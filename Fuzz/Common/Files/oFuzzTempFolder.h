#pragma once

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

// A folder of this fuzzing process for the files an input is written to;
// in memory (/dev/shm) when there is one.
inline const std::string& oFuzzFolder()
{
    static const std::string s_sFolder = []
    {
        const char* pBase = ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "/tmp";
        std::string sTemplate = std::string(pBase) + "/korvel-fuzz-XXXXXX";
        char* pMade = ::mkdtemp(sTemplate.data());
        if (!pMade)
            std::abort();
        return std::string(pMade) + "/";
    }();
    return s_sFolder;
}

inline void oFuzzWriteFile(const std::string& a_sPath, const void* a_pData, size_t a_uSize)
{
    FILE* pFile = std::fopen(a_sPath.c_str(), "wb");
    if (!pFile)
        std::abort();
    if (a_uSize)
        std::fwrite(a_pData, 1, a_uSize, pFile);
    std::fclose(pFile);
}

// A resource root "Root" in the fuzz folder, created on first use, in the
// engine's form (backslashes, trailing separator).
inline const std::string& oFuzzResourceRoot()
{
    static const std::string s_sRoot = []
    {
        std::filesystem::create_directories(oFuzzFolder() + "Root");
        std::string sEngine = oFuzzFolder() + "Root/";
        for (char& c : sEngine)
            if (c == '/')
                c = '\\';
        return sEngine;
    }();
    return s_sRoot;
}
