#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Render/Resources/Lightmap/oCLmMesh.h"
#include "Engine/Render/Resources/Lightmap/oLmOctree.h"

#include <cstdint>

class oCLmSettings;

// One valid lumel in world space, with the light gathered for it.
struct oSLmSample
{
    oCVec3 m_v3Position;
    // Not renormalised after the world transform.
    oCVec3 m_v3Normal;
    float m_fPlane = 0.0f;
    float m_afLight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_afNextLight[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    uint32_t m_uSourceFace = 0;
    oCTVector<uint32_t> m_vuLinks;
    oCTVector<uint32_t> m_vuSecond;
    float m_fContrast = 0.0f;
    uint32_t m_uValue = 0;
};

// One lumel page in the baker and where it lands in its image.
struct oSLmSampleGroup
{
    int32_t m_iX = 0;
    int32_t m_iY = 0;
    const oSLmPage* m_pPage = nullptr;
    // One per valid lumel, in lumel order.
    oCTVector<uint32_t> m_vuSamples;
    oCMatrix4 m_m4World;
    uint32_t m_uImage = 0;
    float m_fOffsetU = 0.0f;
    float m_fOffsetV = 0.0f;
    // False while the group fits in no image.
    bool m_bPlaced = false;
};

struct oSLmPointLight
{
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fAmbient = 0.0f;
    float m_fDiffuse = 1.0f;
    uint8_t m_uCastsShadows = 0;
    oCVec3 m_v3Position;
    float m_fNear = 0.0f;
    float m_fFar = 10.0f;

    virtual ~oSLmPointLight() = default;
};

struct oSLmDirectionalLight
{
    float m_afColor[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float m_fAmbient = 0.0f;
    float m_fDiffuse = 1.0f;
    uint8_t m_uCastsShadows = 0;
    // The direction the light travels.
    oCVec3 m_v3Direction{0.0f, 0.0f, -1.0f};

    virtual ~oSLmDirectionalLight() = default;
};

// Light-map image: rows of red, green, blue, alpha bytes.
struct oSLmImage
{
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    int32_t m_iBytesPerPixel = 4;
    oCTVector<uint8_t> m_vuPixels;
};

// An image being filled during a bake.
struct oSLmImagePage
{
    int32_t m_iWidth = 0;
    int32_t m_iHeight = 0;
    oCLmRectPacker m_oPacker;
    oCTVector<oSLmSampleGroup*> m_vpGroups;

    bool TryAdd(oSLmSampleGroup& a_rGroup);
};

void oSLmColorAdd(float* a_pfTarget, const float* a_pfAdd);
float oSLmMinComponent(const oCVec3& a_v3);

// Lights lumel pages and writes them into light-map images. Lights and the
// occlusion tester are set by the caller; a null tester blocks nothing.
// Random draws come from the engine generator seeded with m_uSeed at every
// bake, so a bake is reproducible.
class oCLmBaker
{
public:
    bool m_bFlag = false;
    oCTVector<oSLmSampleGroup*> m_vpGroups;
    oCTVector<oSLmImage*> m_vpImages;
    oCTVector<uint32_t> m_vuUnused;
    oCTVector<oSLmPointLight> m_vPointLights;
    oCTVector<oSLmDirectionalLight> m_vDirectionalLights;
    oCTVector<oSLmSample> m_vSamples;
    oILmOcclusionTester* m_pTester = nullptr;
    const oCLmSettings* m_pSettings = nullptr;
    oCLmOctreeNode m_oOctreeRoot;
    // Rays handed to the tester during the last bake.
    uint32_t m_uRayCount = 0;
    uint32_t m_uSeed = 1;

    oCLmBaker() = default;
    oCLmBaker(const oCLmBaker&) = delete;
    oCLmBaker& operator=(const oCLmBaker&) = delete;
    ~oCLmBaker();

    // Makes one sample per valid lumel of the page, in world space. Null for
    // a null page. The page must outlive the bake.
    oSLmSampleGroup* AddPage(const oSLmPage* a_pPage, const oCMatrix4& a_m4World);
    // Lights every sample, then places the groups in images and writes them.
    void Bake(const oCLmSettings& a_rSettings);
    bool TraceRay(oSLmRay& a_rRay);

    void ComputeLighting();
    void ComputeDirectLight(oSLmSample& a_rSample);
    void AddPointLight(oSLmSample& a_rSample, const oSLmPointLight& a_rLight);
    void AddDirectionalLight(oSLmSample& a_rSample, const oSLmDirectionalLight& a_rLight);
    void ComputeAmbientOcclusion(oSLmSample& a_rSample);
    oCVec3 JitterPoint(const oCVec3& a_v3Centre, float a_fSize);
    // False, with no direction, for a normal no draw can face (zero or not
    // finite) and when the draw bound is reached.
    bool RandomHemisphereDirection(const oCVec3& a_v3Normal, oCVec3& a_rv3Out);
    static float GiTransfer(const oSLmSample& a_rFrom, const oSLmSample& a_rTo, float a_fPassScale, float a_fFactor,
                            float a_fMaxSquaredDistance);
    void BuildGiLinks();
    void GatherBounce(oSLmSample& a_rSample, uint32_t a_uPass);
    void ApplyAoContrast(oSLmSample& a_rSample);
    void PlaceGroups(oCTVector<oSLmImagePage*>& a_rvpPages);
    void CreateImages(const oCTVector<oSLmImagePage*>& a_rvpPages);
    void WriteGroup(const oSLmSampleGroup& a_rGroup, oSLmImage& a_rImage);

private:
    uint32_t m_uRandomState = 1;
    float DrawSigned(float a_fScale);
};
