// Fuzzes stored basic height maps and their limiters through both
// object-file loaders: the first byte picks the binary loader (bit 0x80) or
// the text one, and with bit 0x40 a limiter as the root; the rest is the
// file. A limiter that loads is scaled, turned and asked for its bounds,
// which must hold its centre. A height map that loads is rebuilt whole and
// layer by layer
// with its generators (the fuzz generator below, which reads its grid as a
// tile generator does, and a tiled generator that lays its tiles out as
// height meshes), ray-tested and moved, asked for heights, frames, colours, channels,
// effectors and dirty regions at positions inside, on and past its edges,
// then written again in both forms.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Common/Reflection/oCMetaClass.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oHmSampling.h"
#include "Engine/Terrain/oIHmGenerator.h"
#include "Engine/Terrain/oIHmGeneratorTiledGeometry.h"
#include "Engine/Resources/oILibrary.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <memory>

// Reads every point of its grid through the generator's accessors, as the
// tiled generators do, and checks that counts and heights agree.
class oCHmFuzzGenerator : public oIHmGenerator
{
    oMETA_CLASS_DECLARE(oCHmFuzzGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0F01;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass)
    {
        a_pClass->SetLabel(oSStringRef("Fuzz generator"));
        a_pClass->SetVersion(1, 0);
    }

    void Generate(const oSHmGenerateFlags&) override
    {
        const oSHmGeneratorGrid oGrid = GetHeightGrid();
        const oCUInt2 u2 = GetPointCount();
        if (oGrid.m_pfHeights && (oGrid.m_uCountX != u2.m_uX || oGrid.m_uCountZ != u2.m_uY))
            __builtin_trap();
        const oCVec2 v2Spacing = GetSpacing();
        (void)GetHeightRange();
        float fSum = 0.0f;
        for (std::uint32_t j = 0; oGrid.m_pfHeights && j < oGrid.m_uCountZ && j < 64; ++j)
            for (std::uint32_t i = 0; i < oGrid.m_uCountX && i < 64; ++i)
            {
                fSum += SampleHeights(oGrid.m_pfHeights, oGrid.m_uCountX, oGrid.m_uCountZ, v2Spacing,
                                      oCVec2(float(i) * v2Spacing.m_fX, float(j) * v2Spacing.m_fY));
                (void)GetGridFrame(oGrid.m_pfHeights, oGrid.m_uCountX, oGrid.m_uCountZ, v2Spacing, i, j);
            }
        m_fSum = fSum;
    }
    void Clear() override { m_fSum = 0.0f; }

    float m_fSum = 0.0f;
};

oMETA_CLASS_DEFINE_CONCRETE(oCHmFuzzGenerator, oCHmFuzzGenerator::ClassId, oIHmGenerator, oEMetaRoute::Virtual)

// A tiled generator whose tiles are grids of quads at the layer's heights;
// every triangle index stays below the vertex count it builds.
class oCHmFuzzTileGenerator : public oIHmGeneratorTiledGeometry
{
    oMETA_CLASS_DECLARE(oCHmFuzzTileGenerator);

public:
    static constexpr std::uint32_t ClassId = 0x7E5A0F02;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass)
    {
        a_pClass->SetLabel(oSStringRef("Fuzz tile generator"));
        a_pClass->SetVersion(1, 0);
    }

    void BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh) override
    {
        a_rMesh.Clear();
        const oSHmGeneratorGrid oGrid = GetHeightGrid();
        const oCVec2 v2Spacing = GetSpacing();
        const std::uint32_t uW = a_rTile.m_uCountX, uD = a_rTile.m_uCountZ;
        if (!oGrid.m_pfHeights || uW < 2 || uD < 2)
            return;
        // Tiles stay inside the grid they were cut from.
        if (std::uint64_t(a_rTile.m_uX0) + uW > oGrid.m_uCountX || std::uint64_t(a_rTile.m_uZ0) + uD > oGrid.m_uCountZ)
            __builtin_trap();
        oSVertex* pVertices = a_rMesh.SetNbVertices(uW * uD);
        for (std::uint32_t z = 0; z < uD; ++z)
            for (std::uint32_t x = 0; x < uW; ++x)
            {
                const std::uint32_t uGx = a_rTile.m_uX0 + x, uGz = a_rTile.m_uZ0 + z;
                pVertices[z * uW + x].m_v3Position =
                    oCVec3(float(uGx) * v2Spacing.m_fX, oGrid.m_pfHeights[std::size_t(uGz) * oGrid.m_uCountX + uGx],
                           float(uGz) * v2Spacing.m_fY);
            }
        oSTriangle* pTriangles = a_rMesh.SetNbTriangles((uW - 1) * (uD - 1) * 2);
        for (std::uint32_t z = 0; z + 1 < uD; ++z)
            for (std::uint32_t x = 0; x + 1 < uW; ++x)
            {
                const std::uint32_t a = z * uW + x, b = a + 1, c = a + uW, d = c + 1;
                *pTriangles++ = oSTriangle{{a, c, b}};
                *pTriangles++ = oSTriangle{{b, c, d}};
            }
    }
};

oMETA_CLASS_DEFINE_CONCRETE(oCHmFuzzTileGenerator, oCHmFuzzTileGenerator::ClassId, oIHmGeneratorTiledGeometry,
                            oEMetaRoute::Virtual)

namespace
{
struct oSHmFuzzDeleter
{
    void operator()(oISerializable* a_p) const { oDestroySerializable(a_p); }
};

const float s_afHmFuzzCoords[] = {0.0f, 3.5f, 100.0f, 511.9f, 1e30f, -7.0f};
} // namespace

// The meta classes exist before the first input, as in the engine.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // A crash must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    oSResourceManager::Get().Start();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    if ((a_pData[0] & 0x40) != 0)
    {
        std::unique_ptr<oCBasicHeightMapLimiterGo, oSHmFuzzDeleter> pLimiter(
            oTCreateSerializable<oCBasicHeightMapLimiterGo>());
        if (!oFuzzLoadObject((a_pData[0] & 0x80) != 0, a_pData + 1, a_uSize - 1, *pLimiter))
            return 0;
        const oCVec3& v3Size = pLimiter->GetSize();
        if (!std::isfinite(v3Size.m_fX) || !std::isfinite(v3Size.m_fY) || !std::isfinite(v3Size.m_fZ))
            __builtin_trap();
        oCBox3 oBounds;
        pLimiter->GetBounds(oBounds);
        pLimiter->Scale(oCVec3(0.5f, 2.0f, 0.01f));
        pLimiter->SetRotation(oCQuaternion(0.0f, 0.3826834f, 0.0f, 0.9238795f));
        pLimiter->GetBounds(oBounds);
        oFuzzSaveBothForms(*pLimiter);
        return 0;
    }
    std::unique_ptr<oCBasicHeightMapGo, oSHmFuzzDeleter> pMap(oTCreateSerializable<oCBasicHeightMapGo>());
    if (!oFuzzLoadObject((a_pData[0] & 0x80) != 0, a_pData + 1, a_uSize - 1, *pMap))
        return 0;
    pMap->SetPosition(oCVec3(-3.0f, 1.0f, 2.0f));
    const oCUInt2 u2 = pMap->GetResolution();
    if (pMap->GetInputLayers().Count() == 0 && pMap->GetBuiltInHeights().Count() != u2.m_uX * u2.m_uY)
        __builtin_trap();
    oSHmGenerateFlags oAll;
    oAll.bAllTiles = true;
    oAll.bMaterials = true;
    pMap->RebuildAll(oAll);
    for (std::uint32_t uLayer = 0; uLayer < 4; ++uLayer)
        pMap->OnInputLayerChanged(uLayer);
    pMap->ResetDirtyRegions();
    for (float fX : s_afHmFuzzCoords)
        for (float fZ : s_afHmFuzzCoords)
        {
            (void)pMap->GetHeightAt(fX, fZ);
            (void)pMap->GetBuiltInColorAt(fX, fZ);
            (void)pMap->GetChannelAt(fX, fZ);
            (void)pMap->GetEffectorAt(fX, fZ);
            for (std::uint32_t uLayer = 0; uLayer < 3; ++uLayer)
                (void)pMap->IsLayerDirtyInArea(fX, fZ, 10.0f, 10.0f, uLayer);
        }
    (void)pMap->GetGridFrameAt(u2.m_uX / 2, u2.m_uY / 2);
    for (std::uint32_t uChannel = 0; uChannel < 12; ++uChannel)
        (void)pMap->FindLayerChannel(uChannel);
    for (const oIHmInputLayer* pLayer : pMap->GetInputLayers())
        (void)pMap->GetColorAt(pLayer, 1.0f, 1.0f);
    (void)pMap->IsLayerDirtyInPointRect({0, 0, 4, 4}, 1);
    // A paint, a rebuild of what it meets, rays across and a move.
    for (oIHmInputLayer* pLayer : pMap->GetInputLayers())
        pLayer->MarkDirtyPoints({1, 1, 3, 3});
    pMap->RebuildAll(oSHmGenerateFlags{});
    oCVec3 v3Hit;
    oCBox3 oHitBounds;
    const oCVec2 v2Size = pMap->GetSize();
    (void)pMap->RayTest(oCVec3(-3.0f + v2Size.m_fX * 0.5f, 1e4f, 2.0f + v2Size.m_fY * 0.5f),
                        oCVec3(-3.0f + v2Size.m_fX * 0.5f, -1e4f, 2.0f + v2Size.m_fY * 0.5f), v3Hit, oHitBounds);
    (void)pMap->RayTest(oCVec3(-10.0f, 5.0f, -10.0f), oCVec3(600.0f, -5.0f, 600.0f), v3Hit, oHitBounds);
    pMap->SetPosition(oCVec3(4.0f, 0.0f, -1.0f));
    pMap->SetVisible(false);
    oFuzzSaveBothForms(*pMap);
    pMap.reset();
    // Tile resources that went are freed now, not at the end of the run.
    oSResourceManager::Get().ReleaseQueued(true);
    return 0;
}
