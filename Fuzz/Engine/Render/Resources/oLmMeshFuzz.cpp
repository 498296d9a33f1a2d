// Builds an arbitrary mesh (degenerate, non-manifold, out-of-range corners,
// any part ids and removed flags) from the input and runs the light-map UV
// generation and the progressive mesh on it.
//
// Layout: flags byte (bit 0: raw float coordinates, else one signed byte per
// coordinate in sixteenths; bits 1-2: lumel size), vertex count byte, the
// coordinates, then faces of four bytes (three corners, one byte of part id A
// bits 0-1, part id B bits 2-3, removed bit 4) until the input ends.
#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Work bound: the page of one chart holds at most a few hundred thousand
// lumels and charting is quadratic in the face count.
constexpr uint32_t LMFUZZ_MAX_VERTICES = 64;
constexpr uint32_t LMFUZZ_MAX_FACES = 96;

struct SLmFuzzReader
{
    const uint8_t* m_pData;
    size_t m_uSize;
    size_t m_uAt = 0;

    bool Byte(uint8_t& a_ru)
    {
        if (m_uAt >= m_uSize)
            return false;
        a_ru = m_pData[m_uAt++];
        return true;
    }
    bool Float(bool a_bRaw, float& a_rf)
    {
        if (!a_bRaw)
        {
            uint8_t u;
            if (!Byte(u))
                return false;
            a_rf = float(int8_t(u)) / 16.0f;
            return true;
        }
        if (m_uSize - m_uAt < 4)
            return false;
        std::memcpy(&a_rf, m_pData + m_uAt, 4);
        m_uAt += 4;
        return true;
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    SLmFuzzReader oReader{a_pData, a_uSize};
    uint8_t uFlags;
    uint8_t uVertexCount;
    if (!oReader.Byte(uFlags) || !oReader.Byte(uVertexCount))
        return 0;
    const bool bRaw = (uFlags & 1) != 0;
    static const float s_afLumelSizes[4] = {0.25f, 0.5f, 1.0f, 0.125f};
    oCLmMesh oMesh;
    // Raw coordinates may be huge: a lumel size that keeps moderate ones to
    // a few hundred lumels, larger ones fit no page.
    oMesh.m_fLumelSize = bRaw ? 1000.0f : s_afLumelSizes[(uFlags >> 1) & 3];
    for (uint32_t i = 0; i < uVertexCount % (LMFUZZ_MAX_VERTICES + 1); ++i)
    {
        oSLmVertex oVertex;
        float afXyz[3];
        for (float& rf : afXyz)
        {
            if (!oReader.Float(bRaw, rf))
                return 0;
        }
        oVertex.m_v3Position.Set(afXyz[0], afXyz[1], afXyz[2]);
        oVertex.m_v3Normal.Set(0.0f, 0.0f, 1.0f);
        oMesh.AddVertex(oVertex);
    }
    uint8_t auFace[4];
    while (oMesh.m_vFaces.Count() < LMFUZZ_MAX_FACES && oReader.Byte(auFace[0]) && oReader.Byte(auFace[1]) &&
           oReader.Byte(auFace[2]) && oReader.Byte(auFace[3]))
    {
        if (!oMesh.AddFace(auFace[0], auFace[1], auFace[2], auFace[3] & 3))
            continue;
        oSLmFace& rFace = oMesh.m_vFaces.Last();
        rFace.m_iPartIdB = (auFace[3] >> 2) & 3;
        rFace.m_uRemoved = (auFace[3] >> 4) & 1;
    }
    oMesh.GenerateLightmapUVs();
    for (const oSLmGroup* pGroup : oMesh.m_vpGroups)
    {
        if (pGroup->m_pPage != nullptr)
            (void)pGroup->m_pPage->CountValidLumels();
    }
    oMesh.BuildProgressiveMesh();
    uint32_t uSteps = 0;
    while (oMesh.CoarsenStep())
        ++uSteps;
    while (oMesh.RefineStep())
        --uSteps;
    if (uSteps != 0)
        __builtin_trap();
    return 0;
}
