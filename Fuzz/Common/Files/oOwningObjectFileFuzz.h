#pragma once

// The harness of the fuzzers whose stored classes own one another (a
// settings object its sections, a call signal its calls): each input is
// loaded as a text file and as a binary file into a fresh root of class
// TRoot. A file that loads must save, load back and save again to the same
// bytes; a file that fails must leave nothing alive (the leak checker) and
// destroy nothing twice (the address checker).

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Kernel/Threads/oSInitHook.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

template<class TRoot>
struct oTOwningObjectFileFuzz
{
    static bool LoadText(const void* a_pData, size_t a_uSize, TRoot& a_rRoot)
    {
        oCMemoryTextStream oStream;
        oStream.Text.Assign(oSStringRef(static_cast<const char*>(a_pData), uint32_t(a_uSize), false, true));
        oCTextLoader oLoader;
        return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rRoot, "Object");
    }

    static bool LoadBinary(const void* a_pData, size_t a_uSize, TRoot& a_rRoot)
    {
        oCMemoryBinaryStream oStream;
        if (a_uSize)
            oStream.Write(a_pData, uint32_t(a_uSize));
        oStream.Rewind();
        oCBinaryLoader oLoader;
        return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rRoot, "Object");
    }

    static std::string SaveText(TRoot& a_rRoot)
    {
        oCMemoryTextStream oStream;
        oCTextSaver oSaver;
        if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rRoot, "Object"))
            __builtin_trap();
        return std::string(oStream.Text.GetText(), oStream.Text.Length());
    }

    static std::string SaveBinary(TRoot& a_rRoot)
    {
        oCMemoryBinaryStream oStream;
        oCBinarySaver oSaver;
        if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rRoot, "Object"))
            __builtin_trap();
        return std::string(reinterpret_cast<const char*>(oStream.Bytes.Data()), oStream.Bytes.Count());
    }

    template<class TLoad, class TSave>
    static void RoundTrip(const uint8_t* a_pData, size_t a_uSize, TLoad a_Load, TSave a_Save)
    {
        TRoot oLoaded;
        if (!a_Load(a_pData, a_uSize, oLoaded))
            return;
        const std::string sFirst = a_Save(oLoaded);
        TRoot oAgain;
        if (!a_Load(sFirst.data(), sFirst.size(), oAgain) || a_Save(oAgain) != sFirst)
            __builtin_trap();
    }

    static void WriteSeed(const char* a_pFolder, const char* a_pName, const std::string& a_sBytes)
    {
        if (FILE* pFile = std::fopen((std::string(a_pFolder) + "/" + a_pName).c_str(), "wb"))
        {
            std::fwrite(a_sBytes.data(), 1, a_sBytes.size(), pFile);
            std::fclose(pFile);
        }
    }

    // a_fnBuild fills a root with a small owned graph: the seeds are its
    // saved forms, written when KORVEL_FUZZ_SEED_FOLDER names a folder.
    template<class TBuild>
    static int Initialize(TBuild a_fnBuild)
    {
        oSortInitHooks();
        oRunInitHooks(true);
        if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        {
            TRoot oRoot;
            a_fnBuild(oRoot);
            WriteSeed(pFolder, "saved.ot", SaveText(oRoot));
            WriteSeed(pFolder, "saved.ob", SaveBinary(oRoot));
        }
        return 0;
    }

    static int TestOneInput(const uint8_t* a_pData, size_t a_uSize)
    {
        if (a_uSize > (1u << 20))
            return 0;
        RoundTrip(a_pData, a_uSize, &LoadText, &SaveText);
        RoundTrip(a_pData, a_uSize, &LoadBinary, &SaveBinary);
        return 0;
    }
};
