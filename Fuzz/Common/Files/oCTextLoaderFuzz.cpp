// Fuzzes the text object-file loader with arbitrary files read into a graph
// of every field kind. A file that loads must save, load back and save again
// to the same bytes.
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "oObjectFileFuzzClasses.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace
{
bool Load(const void* a_pData, size_t a_uSize, oCFuzzRoot* a_pRoot)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(static_cast<const char*>(a_pData), uint32_t(a_uSize), false, true));
    oCTextLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(a_pRoot, "Object");
}

std::string Save(oCFuzzRoot* a_pRoot)
{
    oCMemoryTextStream oStream;
    oCTextSaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(a_pRoot, "Object"))
        __builtin_trap();
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

oCFuzzRoot* NewRoot()
{
    return static_cast<oCFuzzRoot*>(oCreateSerializable(oCFuzzRoot::GetStaticMetaClass()));
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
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

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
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
