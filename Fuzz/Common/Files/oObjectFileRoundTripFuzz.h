#pragma once

// The harness the object-file fuzzers share: an arbitrary file is read into
// a graph of every field kind; a file that loads must save, load back and
// save again to the same bytes. TFormat names the format's classes and how
// its memory stream takes and gives bytes:
//   using Loader, Saver, Stream;
//   static void Fill(Stream&, const void* a_pData, size_t a_uSize);
//   static std::string Contents(const Stream&);

#include "oObjectFileFuzzClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

template<class TFormat>
struct oTObjectFileRoundTripFuzz
{
    static bool Load(const void* a_pData, size_t a_uSize, oCFuzzRoot* a_pRoot)
    {
        typename TFormat::Stream oStream;
        TFormat::Fill(oStream, a_pData, a_uSize);
        typename TFormat::Loader oLoader;
        return oLoader.ReadHeader(oStream) && oLoader.Process(a_pRoot, "Object");
    }

    static std::string Save(oCFuzzRoot* a_pRoot)
    {
        typename TFormat::Stream oStream;
        typename TFormat::Saver oSaver;
        if (!oSaver.WriteHeader(oStream) || !oSaver.Process(a_pRoot, "Object"))
            __builtin_trap();
        return TFormat::Contents(oStream);
    }

    static oCFuzzRoot* NewRoot()
    {
        return static_cast<oCFuzzRoot*>(oCreateSerializable(oCFuzzRoot::GetStaticMetaClass()));
    }

    static int Initialize()
    {
        oFuzzStartReflection();
        // Seeds for the corpus: the saved form of a graph of every field kind.
        if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        {
            const std::string sSaved = Save(oFuzzBuildGraph());
            oFuzzDestroyLeftovers();
            if (FILE* pFile = std::fopen((std::string(pFolder) + "/graph").c_str(), "wb"))
            {
                std::fwrite(sSaved.data(), 1, sSaved.size(), pFile);
                std::fclose(pFile);
            }
        }
        return 0;
    }

    static int TestOneInput(const uint8_t* a_pData, size_t a_uSize)
    {
        if (a_uSize > (1u << 20))
            return 0;
        oCFuzzRoot* pLoaded = NewRoot();
        if (Load(a_pData, a_uSize, pLoaded))
        {
            const std::string sFirst = Save(pLoaded);
            oCFuzzRoot* pAgain = NewRoot();
            if (!Load(sFirst.data(), sFirst.size(), pAgain))
                __builtin_trap();
            if (Save(pAgain) != sFirst)
                __builtin_trap();
        }
        oFuzzDestroyLeftovers();
        return 0;
    }
};
