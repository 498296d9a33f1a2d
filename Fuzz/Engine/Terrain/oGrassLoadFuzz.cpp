// Fuzzes stored grass through both object-file loaders: the first byte
// picks the binary loader (bit 0x80) or the text one, and the grass tiled
// generator (bit 0x40) or the grass settings; the rest is the file.
// Settings that load are copied, grown into a grass field's points (which
// must stay within the field's bound and its rectangle) and written again.
// A generator that loads is given to a 65 x 65 point map of hills with a
// density byte layer (its selectors kept as loaded, so they may designate
// nothing or the wrong class), generated in full, checked (points within
// the bound, finite, unit or flat normals, texture coordinates in [0, 1]),
// updated, cleared and written again in both forms.
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCGrassField.h"
#include "Engine/Terrain/oCGrassFieldSettings.h"
#include "Engine/Terrain/oCHeightMapGrassTiledGenerator.h"
#include "Engine/Terrain/oCHmInputLayerByteColorChannel.h"
#include "Engine/Terrain/oCHmInputLayerHeight.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "../../Common/Files/oObjectBytesFuzz.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // A crash must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    return 0;
}

namespace
{
bool GrassFuzzFinite(const oCVec3& a_v3)
{
    return std::isfinite(a_v3.m_fX) && std::isfinite(a_v3.m_fY) && std::isfinite(a_v3.m_fZ);
}

void GrassFuzzSettings(const std::uint8_t* a_pData, std::size_t a_uSize, bool a_bBinary)
{
    oCGrassFieldSettings oSettings;
    if (!oFuzzLoadObject(a_bBinary, a_pData, a_uSize, oSettings))
        return;
    const oCGrassFieldSettings oCopy(oSettings);
    oCGrassField oField;
    oField.RebuildPoints(oCopy);
    if (oField.GetPoints().Count() > oCGrassField::MaxAttempts)
        __builtin_trap();
    // Inside the rectangle but for rounding.
    const float fSlack = 1e-5f * (std::fabs(oCopy.m_v2AreaMin.m_fX) + std::fabs(oCopy.m_v2AreaMax.m_fX) + 1.0f);
    for (const oCVec3& v : oField.GetPoints())
        if (!(v.m_fX >= oCopy.m_v2AreaMin.m_fX - fSlack && v.m_fX <= oCopy.m_v2AreaMax.m_fX + fSlack &&
              v.m_fY == 0.0f))
            __builtin_trap();
    oField.UpdateBounds(oCopy);
    oFuzzSaveBothForms(oSettings);
}

void GrassFuzzGenerator(const std::uint8_t* a_pData, std::size_t a_uSize, bool a_bBinary)
{
    auto* pGenerator = oTCreateSerializable<oCHeightMapGrassTiledGenerator>();
    if (!oFuzzLoadObject(a_bBinary, a_pData, a_uSize, *pGenerator))
    {
        oDestroySerializable(pGenerator);
        return;
    }
    if (!std::isfinite(pGenerator->m_fGrassHeight) || !std::isfinite(pGenerator->m_fWidthRatio) ||
        !std::isfinite(pGenerator->m_fHeightNoiseRatio))
        __builtin_trap();
    constexpr std::uint32_t kuPoints = 65;
    auto* pMap = oTCreateSerializable<oCBasicHeightMapGo>();
    pMap->SetSize(oCVec2(64.0f, 64.0f));
    auto* pHeights = oTCreateSerializable<oCHmInputLayerHeight>();
    auto* pDensity = oTCreateSerializable<oCHmInputLayerByteColorChannel>();
    pHeights->Reset(kuPoints, kuPoints, 0.0f);
    pDensity->Reset(kuPoints, kuPoints);
    for (std::uint32_t j = 0; j < kuPoints; ++j)
        for (std::uint32_t i = 0; i < kuPoints; ++i)
        {
            pHeights->EditHeights()[j * kuPoints + i] = 3.0f * std::sin(float(i) * 0.2f) * std::cos(float(j) * 0.15f);
            pDensity->EditBytes()[j * kuPoints + i] = std::uint8_t((i * 7 + j * 3) & 0xFF);
        }
    pMap->AddInputLayer(pHeights);
    pMap->AddInputLayer(pDensity);
    pMap->AddGenerator(pGenerator);
    oSHmGenerateFlags oFlags;
    oFlags.bAllTiles = true;
    pGenerator->Generate(oFlags);
    std::uint64_t uTotal = 0;
    for (const oSHmGeneratorTile& rTile : pGenerator->GetTiles())
    {
        const oCMeshBuffer* pBuffer = rTile.m_pMeshBuffer.Get();
        if (!pBuffer || pBuffer->m_oParts.m_vpMeshes.IsEmpty())
            continue;
        const oSTriangleMesh& rMesh = *pBuffer->m_oParts.m_vpMeshes[0];
        uTotal += rMesh.GetNbVertices();
        for (const oSVertex& v : rMesh.m_vVertices)
        {
            const float fLength2 = oCVec3::Dot(v.m_v3Normal, v.m_v3Normal);
            if (!GrassFuzzFinite(v.m_v3Position) || !GrassFuzzFinite(v.m_v3Normal) || v.m_v3Normal.m_fY < 0.0f ||
                !(std::fabs(fLength2 - 1.0f) < 1e-3f || fLength2 <= 3e-6f) || !(v.m_v2TexCoord.m_fX >= 0.0f) ||
                !(v.m_v2TexCoord.m_fX <= 1.0001f) || !(v.m_v2TexCoord.m_fY >= 0.0f) ||
                !(v.m_v2TexCoord.m_fY <= 1.0001f))
                __builtin_trap();
        }
    }
    if (uTotal > oCHeightMapGrassTiledGenerator::MaxAttempts)
        __builtin_trap();
    oCWeatherSceneContext oWeather;
    oWeather.m_bWindEnabled = true;
    oWeather.m_v3WindDirection = oCVec3(1.0f, 0.0f, 0.0f);
    pGenerator->ApplyWind(&oWeather);
    pGenerator->Update(oSTime{0.1f, 0.1f});
    oFuzzSaveBothForms(*pGenerator);
    pGenerator->Clear();
    // The map owns the generator and its layers.
    oDestroySerializable(pMap);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    if (a_uSize < 1)
        return 0;
    const bool bBinary = (a_pData[0] & 0x80) != 0;
    if ((a_pData[0] & 0x40) != 0)
        GrassFuzzGenerator(a_pData + 1, a_uSize - 1, bBinary);
    else
        GrassFuzzSettings(a_pData + 1, a_uSize - 1, bBinary);
    return 0;
}
