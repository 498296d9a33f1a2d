#pragma once

// The harness of the fuzzers whose stored classes own one another (a
// settings object its sections, a call signal its calls): each input is
// loaded as a text file and as a binary file into a fresh root of class
// TRoot. A file that loads must save, load back and save again to the same
// bytes; a file that fails must leave nothing alive (the leak checker) and
// destroy nothing twice (the address checker).

#include "oObjectFileFuzz.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

template<class TRoot>
struct oTOwningObjectFileFuzz
{
    static bool LoadText(const void* a_pData, size_t a_uSize, TRoot& a_rRoot)
    {
        return oObjectFileFuzz::Load(a_pData, a_uSize, true, a_rRoot);
    }

    static bool LoadBinary(const void* a_pData, size_t a_uSize, TRoot& a_rRoot)
    {
        return oObjectFileFuzz::Load(a_pData, a_uSize, false, a_rRoot);
    }

    static std::string SaveText(TRoot& a_rRoot) { return oObjectFileFuzz::Save(a_rRoot, true); }
    static std::string SaveBinary(TRoot& a_rRoot) { return oObjectFileFuzz::Save(a_rRoot, false); }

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
        oObjectFileFuzz::WriteSeed(a_pFolder, a_pName, a_sBytes);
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
