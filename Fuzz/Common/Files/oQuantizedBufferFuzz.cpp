// Fuzzes the reader of quantised vector blocks ("Buff") through the binary
// object loader: a stored element count, code width and component count,
// the component quantisers, then the block. Whatever loads must save and
// load again.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oQuantizedBuffer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Threads/oSInitHook.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
// Holds its values flat, m_u8Components floats per element, and derives the element count from
// them: 15 floats with 3 components are 5 elements.
class oCFuzzQuantizedArray : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzQuantizedArray);

public:
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass) { a_pClass->SetVersion(1, 0); }

    bool Serialize(oISerializer& s) override
    {
        // The substitute 1 only avoids dividing by zero; a component count of 0 is refused below.
        uint32_t uCount = uint32_t(m_vfValues.size() / (m_u8Components ? m_u8Components : 1));
        if (!s.SerializeUInt32(&uCount, nullptr) || !s.SerializeUInt8(&m_u8Width, nullptr) ||
            !s.SerializeUInt8(&m_u8Components, nullptr))
            return false;
        // Must come before the quantiser loop, which indexes an array of 3 by this number.
        if (m_u8Components < 2 || m_u8Components > 3)
            return false;
        // The product is taken in 64 bits because 2147483648 elements of 2 components would wrap
        // to 0 in 32. With 10 bytes left and 3 components, 3 elements pass (9) and 4 fail (12).
        // The check precedes the allocation, so the input's size limits it.
        if (!s.IsWriting())
        {
            // Each element takes at least one byte per component of the block.
            if (uint64_t(uCount) * m_u8Components > s.GetBytesLeft())
                return false;
            m_vfValues.assign(size_t(uCount) * m_u8Components, 0.0f);
        }
        // Only the quantisers in use are stored; with 2 components the third keeps its value.
        for (uint32_t c = 0; c < m_u8Components; ++c)
            if (!m_aQuantizers[c].Serialize(s))
                return false;
        // Gets a bare pointer and count, so the vector must already have its full size. For no
        // elements data() may be null.
        return oSerializeQuantizedBuffer(s, m_vfValues.data(), uCount, m_u8Components, m_aQuantizers, m_u8Width);
    }

    std::vector<float> m_vfValues;
    oSLinearQuantizer m_aQuantizers[3];
    uint8_t m_u8Width = 2;
    uint8_t m_u8Components = 3;
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzQuantizedArray, 0x7E5A0101, oISerializable, oEMetaRoute::Virtual)

namespace
{
// Returns an object the caller must destroy, or null when the bytes are refused.
oCFuzzQuantizedArray* QuantizedFuzzLoad(const void* a_pData, size_t a_uSize)
{
    oCMemoryBinaryStream oStream;
    if (a_uSize)
        oStream.Write(a_pData, uint32_t(a_uSize));
    // Writing leaves the stream at its end, and the loader has to read from the start.
    oStream.Rewind();
    auto* pArray = static_cast<oCFuzzQuantizedArray*>(oCreateSerializable(oCFuzzQuantizedArray::GetStaticMetaClass()));
    oCBinaryLoader oLoader;
    if (oLoader.ReadHeader(oStream) && oLoader.Process(pArray, "Object"))
        return pArray;
    // A failed header and a failed object both end here, so a partly read array is freed.
    oDestroySerializable(pArray);
    return nullptr;
}

std::string QuantizedFuzzSave(oCFuzzQuantizedArray* a_pArray)
{
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(a_pArray, "Object"))
        __builtin_trap();
    // The length is passed explicitly because the bytes may contain zeros.
    return std::string(reinterpret_cast<const char*>(oStream.Bytes.Data()), oStream.Bytes.Count());
}

void QuantizedFuzzWriteSeed(const char* a_pFolder, const char* a_pName, uint8_t a_u8Width, uint8_t a_u8Components,
                            uint32_t a_uCount)
{
    auto* pArray = static_cast<oCFuzzQuantizedArray*>(oCreateSerializable(oCFuzzQuantizedArray::GetStaticMetaClass()));
    pArray->m_u8Width = a_u8Width;
    pArray->m_u8Components = a_u8Components;
    // The ranges widen by component: -1 to 1, -2 to 2, -3 to 3. Widths other than 1 use 65536,
    // including width 4.
    for (uint32_t c = 0; c < 3; ++c)
        pArray->m_aQuantizers[c].Init(-1.0f - float(c), 1.0f + float(c), a_u8Width == 1 ? 256 : 65536);
    // The values cycle through seven steps from -1.0 to about 0.8, inside even the narrowest
    // range.
    for (uint32_t i = 0; i < a_uCount * a_u8Components; ++i)
        pArray->m_vfValues.push_back(float(i % 7) * 0.3f - 1.0f);
    const std::string sSaved = QuantizedFuzzSave(pArray);
    oDestroySerializable(pArray);
    if (FILE* pFile = std::fopen((std::string(a_pFolder) + "/" + a_pName).c_str(), "wb"))
    {
        std::fwrite(sSaved.data(), 1, sSaved.size(), pFile);
        std::fclose(pFile);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // Runs before the seeds, which are created through the metaclass.
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        QuantizedFuzzWriteSeed(pFolder, "vec3_16", 2, 3, 5);
        QuantizedFuzzWriteSeed(pFolder, "vec2_8", 1, 2, 4);
        QuantizedFuzzWriteSeed(pFolder, "vec3_32", 4, 3, 3);
        QuantizedFuzzWriteSeed(pFolder, "empty", 2, 2, 0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // Inputs above 1 MiB are skipped, which also keeps the 32-bit size cast in the loader exact.
    if (a_uSize > (1u << 20))
        return 0;
    oCFuzzQuantizedArray* pLoaded = QuantizedFuzzLoad(a_pData, a_uSize);
    // A refused input is an ordinary outcome.
    if (!pLoaded)
        return 0;
    const std::string sSaved = QuantizedFuzzSave(pLoaded);
    oDestroySerializable(pLoaded);
    // This second load only has to succeed; the bytes are not compared.
    oCFuzzQuantizedArray* pAgain = QuantizedFuzzLoad(sSaved.data(), sSaved.size());
    if (!pAgain)
        __builtin_trap();
    oDestroySerializable(pAgain);
    return 0;
}
