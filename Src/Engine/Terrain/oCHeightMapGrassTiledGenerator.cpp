/*
 * Scatters grass as single points over the tiles of a height map and feeds the material that draws
 * them. The area and density settings decide how many tiles there are and how many random attempts
 * each one gets. BuildTile keeps an attempt with a chance read from a byte layer, then stores its
 * position, tile-relative coordinates and ground normal as one vertex, with no triangles. On the
 * material side, AddMaterialParams creates the shader parameters, ApplyMaterialParams writes those
 * that come from the settings and the map's floor material, and Update refreshes wind and camera
 * values. These methods share one table of hashed parameter names.
 */
#include "Engine/Terrain/oCHeightMapGrassTiledGenerator.h"
#include "Kernel/Math/oRandom.h"

#include "Engine/Terrain/oCBasicHeightMapGo.h"
#include "Engine/Terrain/oCWeatherSceneContext.h"
#include "Engine/Terrain/oHmSampling.h"
#include "Engine/Terrain/oIHmColorByteInputLayer.h"

#include "Engine/Camera/oCCamera.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCViewRenderLayer.h"
#include "Engine/Render/Pipeline/oIRenderLayer.h"
#include "Engine/Render/Pipeline/oMainRenderView.h"
#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Render/Resources/Textures/oCRenderTarget.h"
#include "Engine/Render/Resources/Textures/oCTexture.h"
#include "Engine/Scene/oSTriangleMesh.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>

oMETA_CLASS_DEFINE_CONCRETE(oCHeightMapGrassTiledGenerator, oCHeightMapGrassTiledGenerator::ClassId,
                            oIHmGeneratorTiledGeometry, oEMetaRoute::Virtual)

namespace
{
// Returns the hashed name for one of the k... constants below. The table is built once, on the
// first call, and the index is not range-checked, so pass only those constants.
const oCHashId& GrassKey(int a_i)
{
    static const oCHashId aKeys[] = {
        oCHashId("_hmPos"),           oCHashId("_hmSizeRatio"),       oCHashId("_hmFloorScale"),
        oCHashId("_hmFloorTex"),      oCHashId("_hmUseColor"),        oCHashId("_grassHeight"),
        oCHashId("_grassWidthRatio"), oCHashId("_grassHeightNoiseRatio"), oCHashId("_grassNbQuad"),
        oCHashId("_grassCameraOriented"), oCHashId("_windDirection"), oCHashId("_windForce"),
        oCHashId("_windFrequency"),   oCHashId("_collisionMap"),      oCHashId("_topViewProjMat"),
        oCHashId("_viewProj"),        oCHashId("_CamPos"),
    };
    return aKeys[a_i];
}

// Each value is a position in GrassKey's table, so both lists must keep the same order:
// kHmFloorTex is 3 and picks the fourth name, "_hmFloorTex". Inserting a name in only one list
// shifts every later parameter onto the wrong key.
enum : int
{
    kHmPos,
    kHmSizeRatio,
    kHmFloorScale,
    kHmFloorTex,
    kHmUseColor,
    kGrassHeight,
    kWidthRatio,
    kHeightNoiseRatio,
    kNbQuad,
    kCameraOriented,
    kWindDirection,
    kWindForce,
    kWindFrequency,
    kCollisionMap,
    kTopViewProj,
    kViewProj,
    kCamPos,
};

bool GrassFinite(float a_f)
{
    return std::isfinite(a_f);
}

// Gives null for a null layer as well as for one that is not a view layer, so callers need only
// test the result.
oCCamera* GrassLayerCamera(const oIRenderLayer* a_pLayer)
{
    const auto* pView = dynamic_cast<const oCViewRenderLayer*>(a_pLayer);
    return pView ? pView->GetCamera() : nullptr;
}
} // namespace

void oCHeightMapGrassTiledGenerator::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Grass tiled generator"));
    a_pClass->SetVersion(1, VersionMinor);
}

// Fields are copied by hand, so a new one must be added here too or a copy silently starts with
// its default.
oCHeightMapGrassTiledGenerator::oCHeightMapGrassTiledGenerator(const oCHeightMapGrassTiledGenerator& a_rOther)
    : oIHmGeneratorTiledGeometry(a_rOther), m_oSettings(a_rOther.m_oSettings),
      m_sFloorScaleParam(a_rOther.m_sFloorScaleParam), m_sFloorTextureParam(a_rOther.m_sFloorTextureParam),
      m_bUseFloorColor(a_rOther.m_bUseFloorColor), m_fGrassHeight(a_rOther.m_fGrassHeight),
      m_fWidthRatio(a_rOther.m_fWidthRatio), m_fHeightNoiseRatio(a_rOther.m_fHeightNoiseRatio),
      m_uQuadsPerBlade(a_rOther.m_uQuadsPerBlade), m_bCameraOriented(a_rOther.m_bCameraOriented),
      m_oDensity(a_rOther.m_oDensity)
{
}

// The stored order is the order of the calls: the base part, density selector, field settings,
// height, width, noise, quad count and camera flag, then the floor fields. The || chains stop at
// the first failure, and reordering them would break existing files.
bool oCHeightMapGrassTiledGenerator::Serialize(oISerializer& a_rSerializer)
{
    if (!oIHmGeneratorTiledGeometry::Serialize(a_rSerializer))
        return false;
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current minor version; reading follows the one recorded in the file.
    const std::uint32_t uMinor = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    // Read into copies: a refused part leaves this generator's own fields
    // as they were.
    oCHmInputLayerSelector oDensity(m_oDensity);
    oCGrassFieldSettings oSettings(m_oSettings);
    float fHeight = m_fGrassHeight, fWidth = m_fWidthRatio, fNoise = m_fHeightNoiseRatio;
    std::uint32_t uQuads = m_uQuadsPerBlade;
    bool bCamera = m_bCameraOriented, bUseColor = m_bUseFloorColor;
    oCString sScale = m_sFloorScaleParam, sTexture = m_sFloorTextureParam;
    if (!a_rSerializer.SerializeObject(&oDensity, nullptr) || !a_rSerializer.SerializeObject(&oSettings, nullptr) ||
        !a_rSerializer.SerializeFloat(&fHeight, nullptr) || !a_rSerializer.SerializeFloat(&fWidth, nullptr) ||
        !a_rSerializer.SerializeFloat(&fNoise, nullptr) || !a_rSerializer.SerializeUInt32(&uQuads, nullptr) ||
        !a_rSerializer.SerializeBool(&bCamera, nullptr))
        return false;
    // Minor version 0 has no floor fields. Reading such a file keeps the values this object
    // already had, because the copies were filled from the members.
    if ((bWriting || uMinor >= 1) &&
        (!a_rSerializer.SerializeString(&sScale, nullptr) || !a_rSerializer.SerializeString(&sTexture, nullptr) ||
         !a_rSerializer.SerializeBool(&bUseColor, nullptr)))
        return false;
    if (bWriting)
        return true;
    // Blade values reach the shader as they are.
    if (!GrassFinite(fHeight) || !GrassFinite(fWidth) || !GrassFinite(fNoise))
        return false;
    m_oDensity = oDensity;
    m_oSettings = oSettings;
    m_fGrassHeight = fHeight;
    m_fWidthRatio = fWidth;
    m_fHeightNoiseRatio = fNoise;
    m_uQuadsPerBlade = uQuads;
    m_bCameraOriented = bCamera;
    m_sFloorScaleParam = sScale;
    m_sFloorTextureParam = sTexture;
    m_bUseFloorColor = bUseColor;
    return true;
}

void oCHeightMapGrassTiledGenerator::AttachToHeightMap(oCBasicHeightMapGo* a_pHeightMap)
{
    oIHmGeneratorTiledGeometry::AttachToHeightMap(a_pHeightMap);
    // BuildTile casts the selected layer to this same class without a check, so the class named
    // here and the one in that cast must change together.
    m_oDensity.AttachToList(EditInputs(), oIHmColorByteInputLayer::GetStaticMetaClass());
}

// Area times density is the wanted number of attempts; divided by AttemptsPerTile it gives a tile
// count, whose square root is the count per side. A quotient of 10 gives 3.16, cut to 3, so 9
// tiles. Without a map the answer is 1.
std::uint32_t oCHeightMapGrassTiledGenerator::GetTilesPerSide() const
{
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!pMap)
        return 1;
    const oCVec2& v2Size = pMap->GetSize();
    // Worked out in double, since the product of three floats can be large. The negated test below
    // also sends NaN to 1, and the cap is compared before the conversion so that a huge value
    // never reaches the integer cast.
    const double d = double(v2Size.m_fX) * double(v2Size.m_fY) * double(m_oSettings.m_fDensity) / AttemptsPerTile;
    // The base caps what is left at its most tiles per side.
    if (!(d >= 1.0))
        return 1;
    const double dSide = std::sqrt(d);
    return dSide >= double(MaxTilesPerSide) ? MaxTilesPerSide : std::uint32_t(dSide);
}

// Attempts for one tile: area times density, rounded down. A 10 x 10 tile at density 2.5 asks for
// 250. The limit is MaxAttempts shared evenly between the tiles, so all of them together stay
// within it; a tile count of 0 is taken as 1.
std::uint32_t oCHeightMapGrassTiledGenerator::CountAttempts(float a_fWidth, float a_fDepth, float a_fDensity,
                                                            std::uint32_t a_uTiles)
{
    const double d = double(a_fWidth) * double(a_fDepth) * double(a_fDensity);
    // Width and depth are tested separately because two negative sizes would give a positive
    // product. NaN fails these tests too and yields 0.
    if (!(d >= 1.0) || !(a_fWidth > 0.0f) || !(a_fDepth > 0.0f))
        return 0;
    const std::uint32_t uMost = MaxAttempts / (a_uTiles < 1 ? 1 : a_uTiles);
    return d >= double(uMost) ? uMost : std::uint32_t(d);
}

// Works in the map's own space: positions start from the tile's first sample index times the
// spacing, and the map's world position is not added. With a first index of 32, a count of 16 and
// a spacing of 0.5, the tile starts at 16 and is 8 wide.
void oCHeightMapGrassTiledGenerator::BuildTile(oSHmGeneratorTile& a_rTile, oSTriangleMesh& a_rMesh)
{
    a_rMesh.Clear();
    const oCVec2 v2Spacing = GetSpacing();
    const float fWidth = float(a_rTile.m_uCountX) * v2Spacing.m_fX;
    const float fDepth = float(a_rTile.m_uCountZ) * v2Spacing.m_fY;
    const float fOriginX = float(a_rTile.m_uX0) * v2Spacing.m_fX;
    const float fOriginZ = float(a_rTile.m_uZ0) * v2Spacing.m_fY;
    const std::uint32_t uAttempts = CountAttempts(fWidth, fDepth, m_oSettings.m_fDensity, GetTiles().Count());
    const auto* pLayer = static_cast<const oIHmColorByteInputLayer*>(m_oDensity.GetLayer());
    // The mesh was cleared first, so a tile without attempts or without a density layer ends up
    // empty instead of keeping old points.
    if (uAttempts == 0 || !pLayer)
        return;
    const oSHmByteSamplingView oView = pLayer->GetSamplingView(m_oDensity.m_uChannel);
    const oSHmGeneratorGrid oGrid = GetHeightGrid();
    // The slope samples further down reach 0.05 to either side of a point, which can go below 0 at
    // the map's low edges; such coordinates are pulled back to 0.
    const auto Height = [&](float a_fX, float a_fZ) {
        return SampleHeights(oGrid.m_pfHeights, oGrid.m_uCountX, oGrid.m_uCountZ, v2Spacing,
                             oCVec2(a_fX < 0.0f ? 0.0f : a_fX, a_fZ < 0.0f ? 0.0f : a_fZ));
    };
    // An attempt adds at most one vertex, so this is the upper bound.
    a_rMesh.m_vVertices.SetCapacity(uAttempts);
    // Starting from the stored seed makes a rebuild with unchanged inputs produce the same points.
    std::uint32_t uSeed = m_oSettings.m_uSeed;
    for (std::uint32_t i = 0; i < uAttempts; ++i)
    {
        // Every attempt uses three draws, z, then x, then the keep test, even when it is rejected.
        // Painting the density therefore adds or removes points without moving the others;
        // changing the draw order would rearrange the grass for a given seed.
        const float z = fOriginZ + oRandomUnit(uSeed) * fDepth;
        const float x = fOriginX + oRandomUnit(uSeed) * fWidth;
        const std::uint32_t b = SampleBytes(oView, oCVec2(x, z));
        // The remainder runs from 0 to 254, so a byte of 0 never keeps a point, 255 always does,
        // and 51 keeps about one in five.
        if (!(std::uint32_t(oRandomDraw(uSeed)) % 255u < b))
            continue;
        oSVertex* pVertex = a_rMesh.AddVertex();
        if (!pVertex)
            break;
        pVertex->m_v3Position = oCVec3(x, Height(x, z), z);
        // Runs from 0 to 1 across the tile, not the map. The divisors are above 0 here, because
        // CountAttempts returns 0 otherwise.
        pVertex->m_v2TexCoord = oCVec2((x - fOriginX) / fWidth, (z - fOriginZ) / fDepth);
        pVertex->m_cColor = oCColor(0.0f, 0.0f, 0.0f, 0.0f);
        // Upward normal from the slopes around the point.
        const oCVec3 v3AlongX(0.1f, Height(x + 0.05f, z) - Height(x - 0.05f, z), 0.0f);
        const oCVec3 v3AlongZ(0.0f, Height(x, z + 0.05f) - Height(x, z - 0.05f), 0.1f);
        oCVec3 v3Normal = oCVec3::Cross(v3AlongX, v3AlongZ);
        // The cross product of X with Z points down, so it is turned over. On flat ground that
        // leaves (0, 0.01, 0), whose squared length of 0.0001 passes the limit below and is scaled
        // to (0, 1, 0).
        if (v3Normal.m_fY < 0.0f)
            v3Normal = v3Normal * -1.0f;
        const float fLength2 = oCVec3::Dot(v3Normal, v3Normal);
        if (fLength2 > 3e-6f)
            v3Normal = v3Normal * (1.0f / std::sqrt(fLength2));
        pVertex->m_v3Normal = v3Normal;
    }
}

// Makes sure the material instance has every parameter that the Apply methods write. Does nothing
// until there is an instance.
void oCHeightMapGrassTiledGenerator::AddMaterialParams()
{
    oCMaterial* pMaterial = GetMaterialInstance();
    if (!pMaterial)
        return;
    oCShaderParamSet& rParams = pMaterial->m_oParams;
    // A material that names a parameter already keeps it (its kind is
    // checked where it is set).
    const auto Missing = [&](int a_iKey) { return rParams.FindParam(GrassKey(a_iKey)) == nullptr; };
    if (Missing(kHmPos))
        rParams.AddVec2Param(GrassKey(kHmPos));
    if (Missing(kHmSizeRatio))
        rParams.AddVec2Param(GrassKey(kHmSizeRatio));
    // Starts at (1, 1) because ApplyMaterialParams writes the scale only when floor colour is on
    // and a scale parameter is named.
    if (Missing(kHmFloorScale))
        rParams.AddVec2Param(GrassKey(kHmFloorScale))->SetValue(oCVec2(1.0f, 1.0f));
    if (Missing(kHmFloorTex))
        rParams.AddTextureParam(GrassKey(kHmFloorTex));
    if (Missing(kHmUseColor))
        rParams.AddBoolParam(GrassKey(kHmUseColor));
    if (Missing(kGrassHeight))
        rParams.AddFloatParam(GrassKey(kGrassHeight));
    if (Missing(kWidthRatio))
        rParams.AddFloatParam(GrassKey(kWidthRatio));
    if (Missing(kHeightNoiseRatio))
        rParams.AddFloatParam(GrassKey(kHeightNoiseRatio));
    if (Missing(kNbQuad))
        rParams.AddIntParam(GrassKey(kNbQuad));
    if (Missing(kCameraOriented))
        rParams.AddBoolParam(GrassKey(kCameraOriented));
    if (Missing(kWindDirection))
        rParams.AddVec3Param(GrassKey(kWindDirection));
    if (Missing(kWindForce))
        rParams.AddFloatParam(GrassKey(kWindForce));
    if (Missing(kWindFrequency))
        rParams.AddFloatParam(GrassKey(kWindFrequency));
    if (Missing(kCollisionMap))
        rParams.AddTextureParam(GrassKey(kCollisionMap));
    // Both matrices hold a default value until ApplyLayers finds the matching layer with a camera.
    if (Missing(kTopViewProj))
        rParams.AddMatrix4Param(GrassKey(kTopViewProj))->SetValue(oCMatrix4());
    if (Missing(kViewProj))
        rParams.AddMatrix4Param(GrassKey(kViewProj))->SetValue(oCMatrix4());
    if (Missing(kCamPos))
        rParams.AddVec3Param(GrassKey(kCamPos));
    // Done once after the last addition, so that the index covers all the new parameters.
    rParams.RebuildIndex();
}

void oCHeightMapGrassTiledGenerator::ApplyMaterialParams(oCMaterial* a_pMaterial)
{
    oIHmGeneratorTiledGeometry::ApplyMaterialParams(a_pMaterial);
    oCBasicHeightMapGo* pMap = GetHeightMap();
    if (!a_pMaterial || !pMap)
        return;
    oCShaderParamSet& rParams = a_pMaterial->m_oParams;
    // With floor colour off only the flag is written; the other floor parameters keep their last
    // values.
    if (m_bUseFloorColor)
    {
        rParams.SetBoolParam(GrassKey(kHmUseColor), true);
        const oCVec3& p = pMap->GetPosition();
        const oCVec2& v2Size = pMap->GetSize();
        // The negated position and the inverse size let a world position become a fraction of the
        // map with one addition and one multiplication. For a map at X 100 with size 200, world X
        // 150 gives (150 - 100) / 200 = 0.25. A size of 0 gives a ratio of 0 instead of a division
        // by zero.
        rParams.SetVec2Param(GrassKey(kHmPos), oCVec2(-p.m_fX, -p.m_fZ));
        rParams.SetVec2Param(GrassKey(kHmSizeRatio), oCVec2(v2Size.m_fX != 0.0f ? 1.0f / v2Size.m_fX : 0.0f,
                                                            v2Size.m_fY != 0.0f ? 1.0f / v2Size.m_fY : 0.0f));
        oCMaterial* pFloor = pMap->GetMaterialRef().GetResource();
        if (m_sFloorScaleParam.Length() != 0)
        {
            oCVec2 v2Scale(1.0f, 1.0f);
            oIShaderParam* pScale =
                pFloor ? pFloor->m_oParams.FindParam(oCHashId(m_sFloorScaleParam.GetText())) : nullptr;
            // The name may belong to a parameter of another kind, so the class id is checked
            // before the cast; a mismatch or a missing parameter leaves the scale at (1, 1).
            if (pScale && pScale->GetClassId() == oCVec2ShaderParam::ClassId)
                v2Scale = static_cast<oCVec2ShaderParam*>(pScale)->GetValue();
            rParams.SetVec2Param(GrassKey(kHmFloorScale), v2Scale);
        }
        oCTexture* pTexture = nullptr;
        if (m_sFloorTextureParam.Length() != 0 && pFloor)
        {
            oIShaderParam* p2 = pFloor->m_oParams.FindParam(oCHashId(m_sFloorTextureParam.GetText()));
            if (p2 && p2->GetClassId() == oCTextureShaderParam::ClassId)
                pTexture = static_cast<oCTextureShaderParam*>(p2)->GetValue().Get();
        }
        // An empty name, no floor material, a missing parameter, one of another kind or an unset
        // texture all end here. Writing the default also replaces a texture left from an earlier
        // floor.
        if (!pTexture)
            pTexture = static_cast<oCTexture*>(oCTexture::GetLibrary().GetDefaultResource());
        rParams.SetTextureParam(GrassKey(kHmFloorTex), pTexture);
    }
    else
        rParams.SetBoolParam(GrassKey(kHmUseColor), false);
    rParams.SetFloatParam(GrassKey(kGrassHeight), m_fGrassHeight);
    rParams.SetFloatParam(GrassKey(kWidthRatio), m_fWidthRatio);
    rParams.SetFloatParam(GrassKey(kHeightNoiseRatio), m_fHeightNoiseRatio);
    // The shader parameter is signed, so larger counts are held at 2147483647 instead of turning
    // negative.
    rParams.SetIntParam(GrassKey(kNbQuad), std::int32_t(m_uQuadsPerBlade > 0x7FFFFFFFu ? 0x7FFFFFFFu : m_uQuadsPerBlade));
    rParams.SetBoolParam(GrassKey(kCameraOriented), m_bCameraOriented);
}

// Without a weather context the last wind values stay. With wind disabled only the force is set to
// 0, which leaves direction and frequency as they were.
void oCHeightMapGrassTiledGenerator::ApplyWind(const oCWeatherSceneContext* a_pWeather)
{
    oCMaterial* pMaterial = GetMaterialInstance();
    if (!pMaterial || !a_pWeather)
        return;
    oCShaderParamSet& rParams = pMaterial->m_oParams;
    if (!a_pWeather->m_bWindEnabled)
    {
        rParams.SetFloatParam(GrassKey(kWindForce), 0.0f);
        return;
    }
    oCVec3 v3Direction = a_pWeather->m_v3WindDirection;
    const float fLength2 = oCVec3::Dot(v3Direction, v3Direction);
    // Directions shorter than about 0.0017 are passed on unscaled, which avoids dividing by zero;
    // (3, 0, 4) becomes (0.6, 0, 0.8).
    if (fLength2 > 3e-6f)
        v3Direction = v3Direction * (1.0f / std::sqrt(fLength2));
    rParams.SetVec3Param(GrassKey(kWindDirection), v3Direction);
    rParams.SetFloatParam(GrassKey(kWindForce), a_pWeather->m_fWindForce);
    rParams.SetFloatParam(GrassKey(kWindFrequency), a_pWeather->m_fWindFrequency);
}

// Finds the layers by name on each call, so the names here must match the pipeline's. A missing
// layer or camera leaves the matching parameters at their last values.
void oCHeightMapGrassTiledGenerator::ApplyLayers(const oCRenderPipeline* a_pPipeline)
{
    oCMaterial* pMaterial = GetMaterialInstance();
    if (!pMaterial || !a_pPipeline)
        return;
    oCShaderParamSet& rParams = pMaterial->m_oParams;
    if (const oIRenderLayer* pTop = a_pPipeline->FindLayer(oSStringRef("Top View Layer")))
    {
        const oCRenderTarget* pTarget = pTop->GetRenderTarget();
        // A layer without a render target clears the collision map, so no stale texture stays
        // bound.
        rParams.SetTextureParam(GrassKey(kCollisionMap), pTarget ? pTarget->m_rColor[0].Get() : nullptr);
        if (const oCCamera* pCamera = GrassLayerCamera(pTop))
            rParams.SetMatrix4Param(GrassKey(kTopViewProj), oGrassLayerViewProjection(*pCamera, *pTop));
    }
    if (const oIRenderLayer* pBase = a_pPipeline->FindLayer(oSStringRef("Base Layer")))
        if (const oCCamera* pCamera = GrassLayerCamera(pBase))
        {
            // The matrix and the camera position are set together from one camera, so the shader
            // never mixes two views.
            rParams.SetMatrix4Param(GrassKey(kViewProj), oGrassLayerViewProjection(*pCamera, *pBase));
            rParams.SetVec3Param(GrassKey(kCamPos), pCamera->m_v3Position);
        }
}

// Without a map there is no scene to search for weather, so wind is skipped, but the layer values
// are still refreshed.
void oCHeightMapGrassTiledGenerator::Update(const oSTime& /*a_rTime*/)
{
    if (!GetMaterialInstance())
        return;
    const oCBasicHeightMapGo* pMap = GetHeightMap();
    ApplyWind(pMap ? oFindWeatherContext(pMap->GetScene()) : nullptr);
    ApplyLayers(oGetMainRenderPipeline());
}

oCMatrix4 oGrassLayerViewProjection(const oCCamera& a_rCamera, const oIRenderLayer& a_rLayer)
{
    const oCRenderTarget* pTarget = a_rLayer.GetRenderTarget();
    // The target's size is handed to the camera for its projection; without a target, 1 x 1 stands
    // for a square view.
    const oCUInt2 u2Size = pTarget ? pTarget->GetSize() : oCUInt2(1, 1);
    oCMatrix4 m4;
    a_rCamera.GetViewProjection(u2Size, m4);
    return m4;
}
