// Fuzzes the stored forms of the polylines (a line and a thick line held
// inline by one object) through the binary and text object-file loaders:
// the first byte picks the format. A file that loads must hold a thick line
// with one width per point, and must save, load back and save again to the
// same bytes.
#include "Engine/Scene/oCLine3d.h"

#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// Holding both polylines by value lets one Process call on this object store or load them
// together.
class oCFuzzLines : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzLines);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& s) override
    {
        // The line is stored before the thick line, and a failure in the first skips the second,
        // so a failed load can leave the root partly filled.
        return s.SerializeObject(&m_oLine, "m_oLine") && s.SerializeObject(&m_oThick, "m_oThick");
    }
    oCLine3d m_oLine;
    oCThickLine3d m_oThick;
};

// The header is read before the object, and a refusal of either gives false. The loader is local,
// so nothing carries over from one load to the next.
template<class TLoader, class TStream>
bool oFuzzLinesLoad(TStream& a_rStream, oCFuzzLines& a_rRoot)
{
    TLoader oLoader;
    return oLoader.ReadHeader(a_rStream) && oLoader.Process(&a_rRoot, "Object");
}

// Roots saved here were built by the seed code or came from a successful load, so a saver that
// refuses one is a failure, not a rejected input.
template<class TSaver, class TStream>
void oFuzzLinesSave(TStream& a_rStream, oCFuzzLines& a_rRoot)
{
    TSaver oSaver;
    if (!oSaver.WriteHeader(a_rStream) || !oSaver.Process(&a_rRoot, "Object"))
        __builtin_trap();
}

std::string oFuzzLinesBytes(const oCMemoryBinaryStream& a_rStream)
{
    return std::string(reinterpret_cast<const char*>(a_rStream.Bytes.Data()), a_rStream.Bytes.Count());
}

void oFuzzLinesCheck(const oCFuzzLines& a_rRoot)
{
    if (a_rRoot.m_oThick.m_vWidths.Count() != a_rRoot.m_oThick.GetNbPoints())
        __builtin_trap();
}

std::string oFuzzLinesSaveBinary(oCFuzzLines& a_rRoot)
{
    oCMemoryBinaryStream oStream;
    oFuzzLinesSave<oCBinarySaver>(oStream, a_rRoot);
    return oFuzzLinesBytes(oStream);
}

std::string oFuzzLinesSaveText(oCFuzzLines& a_rRoot)
{
    oCMemoryTextStream oStream;
    oFuzzLinesSave<oCTextSaver>(oStream, a_rRoot);
    return std::string(oStream.Text.GetText(), oStream.Text.Length());
}

bool oFuzzLinesLoadBinary(const std::string& a_sBytes, oCFuzzLines& a_rRoot)
{
    oCMemoryBinaryStream oStream;
    // An empty payload, from an input of just the format byte, skips the write and leaves the
    // loader an empty stream.
    if (!a_sBytes.empty())
        oStream.Write(a_sBytes.data(), uint32_t(a_sBytes.size()));
    // The loader must start at the first byte, not where the write ended.
    oStream.Rewind();
    return oFuzzLinesLoad<oCBinaryLoader>(oStream, a_rRoot);
}

bool oFuzzLinesLoadText(const std::string& a_sText, oCFuzzLines& a_rRoot)
{
    oCMemoryTextStream oStream;
    oStream.Text.Assign(oSStringRef(a_sText.data(), uint32_t(a_sText.size()), false, true));
    return oFuzzLinesLoad<oCTextLoader>(oStream, a_rRoot);
}
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzLines, 0x7E5A0101, oISerializable, oEMetaRoute::Virtual)

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The hooks run before the seed block, which already saves objects.
    oSortInitHooks();
    oRunInitHooks(true);
    // Seeds: a line and a thick line of three points in both formats.
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCFuzzLines oRoot;
        for (int i = 0; i < 3; ++i)
        {
            oRoot.m_oLine.AddPoint(oCVec3(float(i), 1.0f, 2.0f));
            oRoot.m_oThick.AddPoint(oCVec3(0.0f, float(i), 0.5f));
        }
        // Index 1 is valid because the three AddPoint calls leave one width per point.
        oRoot.m_oThick.m_vWidths[1] = 2.5f;
        // The count constructor is needed for the zero byte: a plain "\0" literal would convert to
        // an empty string and drop the format byte.
        const std::string asSeeds[2] = {std::string(1, '\0') + oFuzzLinesSaveBinary(oRoot),
                                        std::string(1, '\1') + oFuzzLinesSaveText(oRoot)};
        const char* apNames[2] = {"/lines_binary", "/lines_text"};
        for (int i = 0; i < 2; ++i)
            if (FILE* pFile = std::fopen((std::string(pFolder) + apNames[i]).c_str(), "wb"))
            {
                std::fwrite(asSeeds[i].data(), 1, asSeeds[i].size(), pFile);
                std::fclose(pFile);
            }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // An empty input has no format byte to read, and its size minus one would wrap around.
    if (a_uSize == 0 || a_uSize > (1u << 20))
        return 0;
    // Only the lowest bit counts: 0x30 picks binary, 0x31 picks text.
    const bool bText = (a_pData[0] & 1) != 0;
    const std::string sInput(reinterpret_cast<const char*>(a_pData + 1), a_uSize - 1);
    oCFuzzLines oLoaded;
    if (!(bText ? oFuzzLinesLoadText(sInput, oLoaded) : oFuzzLinesLoadBinary(sInput, oLoaded)))
        return 0;
    oFuzzLinesCheck(oLoaded);
    // The reference is this first save, not the input, since a loadable input need not be laid out
    // as the saver writes it.
    const std::string sFirst = bText ? oFuzzLinesSaveText(oLoaded) : oFuzzLinesSaveBinary(oLoaded);
    oCFuzzLines oAgain;
    if (!(bText ? oFuzzLinesLoadText(sFirst, oAgain) : oFuzzLinesLoadBinary(sFirst, oAgain)))
        __builtin_trap();
    oFuzzLinesCheck(oAgain);
    // Comparing bytes rather than floats lets a NaN coordinate match itself.
    if ((bText ? oFuzzLinesSaveText(oAgain) : oFuzzLinesSaveBinary(oAgain)) != sFirst)
        __builtin_trap();
    return 0;
}
