#pragma once

// What the object-file fuzzers share: one root object loaded from and saved
// to the binary or the text object-file format, the seeds they write when
// KORVEL_FUZZ_SEED_FOLDER names a folder, and binary saves with a class's
// stored minor version moved (to seed the older layouts).

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace oObjectFileFuzz
{
// Loads a_pData as a whole file into a_rRoot, the root object "Object".
template<class TRoot> bool Load(const void* a_pData, size_t a_uSize, bool a_bText, TRoot& a_rRoot)
{
    if (a_bText)
    {
        oCMemoryTextStream oStream;
        oStream.Text.Assign(oSStringRef(static_cast<const char*>(a_pData), uint32_t(a_uSize), false, true));
        oCTextLoader oLoader;
        return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rRoot, "Object");
    }
    oCMemoryBinaryStream oStream;
    if (a_uSize)
        oStream.Write(a_pData, uint32_t(a_uSize));
    oStream.Rewind();
    oCBinaryLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rRoot, "Object");
}

template<class TRoot> bool LoadBytes(const std::string& a_sBytes, bool a_bText, TRoot& a_rRoot)
{
    return Load(a_sBytes.data(), a_sBytes.size(), a_bText, a_rRoot);
}

// The saved file; an object that loaded and cannot be saved is a fault.
template<class TRoot> std::string Save(TRoot& a_rRoot, bool a_bText)
{
    if (a_bText)
    {
        oCMemoryTextStream oStream;
        oCTextSaver oSaver;
        if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rRoot, "Object"))
            __builtin_trap();
        return std::string(oStream.Text.GetText(), oStream.Text.Length());
    }
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rRoot, "Object"))
        __builtin_trap();
    return std::string(reinterpret_cast<const char*>(oStream.Bytes.Data()), oStream.Bytes.Count());
}

inline void WriteSeed(const char* a_pFolder, const std::string& a_sName, const std::string& a_sBytes)
{
    if (FILE* pFile = std::fopen((std::string(a_pFolder) + "/" + a_sName).c_str(), "wb"))
    {
        std::fwrite(a_sBytes.data(), 1, a_sBytes.size(), pFile);
        std::fclose(pFile);
    }
}

// The class-table entry of a class in a binary save: name, then identifier,
// major and minor words; the minor word moved. A file without the class
// comes back as it was.
inline std::string WithMinor(std::string a_sFile, const char* a_pName, uint32_t a_uMinor)
{
    const std::string sName(a_pName);
    const size_t u = a_sFile.find(sName);
    if (u != std::string::npos && u + sName.size() + 12 <= a_sFile.size())
        std::memcpy(&a_sFile[u + sName.size() + 8], &a_uMinor, 4);
    return a_sFile;
}

// Every run of 4 bytes equal to a_fFrom set to a_fTo: puts a value no save
// writes (one past a reader's bound) into a saved file, the record saved
// with a marker value in its place.
inline void ReplaceFloat(std::string& a_rsFile, float a_fFrom, float a_fTo)
{
    for (size_t u = 0; u + 4 <= a_rsFile.size(); ++u)
        if (std::memcmp(a_rsFile.data() + u, &a_fFrom, 4) == 0)
            std::memcpy(&a_rsFile[u], &a_fTo, 4);
}
} // namespace oObjectFileFuzz
