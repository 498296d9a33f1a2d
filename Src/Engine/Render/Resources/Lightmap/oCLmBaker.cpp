#include "Engine/Render/Resources/Lightmap/oCLmBaker.h"

#include "Kernel/Math/oRandom.h"
#include "Engine/Scene/oCLmSettings.h"

#include <algorithm>
#include <cmath>

namespace oLmBaker
{
// Draws allowed to a rejection loop before it gives up.
constexpr uint32_t DRAW_BOUND = 1000;
constexpr uint32_t SHADOW_RAYS = 1000;
// Images larger than this many bytes are not made.
constexpr uint64_t IMAGE_BYTES_MAX = uint64_t(1) << 30;

float Clamp01(float a_f)
{
    return a_f < 0.0f ? 0.0f : (a_f > 1.0f ? 1.0f : a_f);
}

void Scale(float* a_pfColor, float a_fScale)
{
    for (int c = 0; c < 4; ++c)
        a_pfColor[c] *= a_fScale;
}
} // namespace oLmBaker

void oSLmColorAdd(float* a_pfTarget, const float* a_pfAdd)
{
    for (int c = 0; c < 4; ++c)
        a_pfTarget[c] += a_pfAdd[c];
}

float oSLmMinComponent(const oCVec3& a_v3)
{
    return std::min(a_v3.m_fX, std::min(a_v3.m_fY, a_v3.m_fZ));
}

oCLmBaker::~oCLmBaker()
{
    for (oSLmSampleGroup* pGroup : m_vpGroups)
        delete pGroup;
    for (oSLmImage* pImage : m_vpImages)
        delete pImage;
}

float oCLmBaker::DrawSigned(float a_fScale)
{
    return (float(oRandomDraw(m_uRandomState) % 1000) * 0.001f - 0.5f) * a_fScale;
}

oSLmSampleGroup* oCLmBaker::AddPage(const oSLmPage* a_pPage, const oCMatrix4& a_m4World)
{
    if (a_pPage == nullptr)
        return nullptr;
    oSLmSampleGroup* pGroup = new oSLmSampleGroup;
    pGroup->m_pPage = a_pPage;
    pGroup->m_m4World = a_m4World;
    m_vpGroups.Add(pGroup);
    oCMatrix4 m4Normal;
    m4Normal.SetNormalMatrix(a_m4World);
    for (const oSLmLumel& rLumel : a_pPage->m_vLumels)
    {
        if (!rLumel.m_uValid)
            continue;
        oSLmSample* pSample = m_vSamples.Add(oSLmSample());
        pSample->m_v3Position = a_m4World.TransformPoint(rLumel.m_v3Position);
        pSample->m_v3Normal = m4Normal.RotateVector(rLumel.m_v3Normal);
        pSample->m_fPlane = oCVec3::Dot(pSample->m_v3Normal, pSample->m_v3Position);
        pSample->m_uSourceFace = rLumel.m_uFace;
        pGroup->m_vuSamples.Add(m_vSamples.Count() - 1);
    }
    return pGroup;
}

bool oCLmBaker::TraceRay(oSLmRay& a_rRay)
{
    ++m_uRayCount;
    return m_pTester != nullptr && m_pTester->IsBlocked(a_rRay);
}

void oCLmBaker::Bake(const oCLmSettings& a_rSettings)
{
    m_uRayCount = 0;
    m_uRandomState = m_uSeed;
    m_pSettings = &a_rSettings;
    ComputeLighting();
    oCTVector<oSLmImagePage*> vpPages;
    PlaceGroups(vpPages);
    CreateImages(vpPages);
    for (oSLmImagePage* pPage : vpPages)
        delete pPage;
}

void oCLmBaker::ComputeLighting()
{
    for (oSLmSample& rSample : m_vSamples)
        ComputeDirectLight(rSample);
    if (m_pSettings->m_bAmbientOc)
    {
        for (oSLmSample& rSample : m_vSamples)
            ComputeAmbientOcclusion(rSample);
    }
    if (m_pSettings->m_bGlobalIllum)
    {
        BuildGiLinks();
        for (uint32_t uPass = 0; uPass < m_pSettings->m_uGiPassCount; ++uPass)
        {
            for (oSLmSample& rSample : m_vSamples)
                GatherBounce(rSample, uPass);
            for (oSLmSample& rSample : m_vSamples)
            {
                for (int c = 0; c < 4; ++c)
                    rSample.m_afLight[c] = rSample.m_afNextLight[c];
            }
        }
    }
}

void oCLmBaker::ComputeDirectLight(oSLmSample& a_rSample)
{
    if (m_vPointLights.IsEmpty() && m_vDirectionalLights.IsEmpty())
    {
        for (float& rf : a_rSample.m_afLight)
            rf = 1.0f;
        return;
    }
    a_rSample.m_afLight[0] = a_rSample.m_afLight[1] = a_rSample.m_afLight[2] = 0.0f;
    a_rSample.m_afLight[3] = 1.0f;
    for (const oSLmPointLight& rLight : m_vPointLights)
        AddPointLight(a_rSample, rLight);
    for (const oSLmDirectionalLight& rLight : m_vDirectionalLights)
        AddDirectionalLight(a_rSample, rLight);
}

oCVec3 oCLmBaker::JitterPoint(const oCVec3& a_v3Centre, float a_fSize)
{
    oCVec3 v3Offset;
    for (uint32_t uDraw = 0; uDraw < oLmBaker::DRAW_BOUND; ++uDraw)
    {
        v3Offset.m_fX = DrawSigned(a_fSize);
        v3Offset.m_fY = DrawSigned(a_fSize);
        v3Offset.m_fZ = DrawSigned(a_fSize);
        if (!(v3Offset.Length() > a_fSize))
            return a_v3Centre + v3Offset;
    }
    return a_v3Centre;
}

void oCLmBaker::AddPointLight(oSLmSample& a_rSample, const oSLmPointLight& a_rLight)
{
    float fVisible = 1.0f;
    if (a_rLight.m_uCastsShadows)
    {
        uint32_t uClear = 0;
        for (uint32_t i = 0; i < oLmBaker::SHADOW_RAYS; ++i)
        {
            oSLmRay oRay(a_rSample.m_v3Position, JitterPoint(a_rLight.m_v3Position, 10.0f), a_rSample.m_uSourceFace);
            if (!TraceRay(oRay))
                ++uClear;
        }
        fVisible = float(uClear) / float(oLmBaker::SHADOW_RAYS);
        if (fVisible <= 0.0f)
            return;
    }
    const oCVec3 v3Delta = a_rLight.m_v3Position - a_rSample.m_v3Position;
    const float fDistance = v3Delta.Length();
    const oCVec3 v3L = fDistance > 0.0f ? v3Delta * (1.0f / fDistance) : oCVec3();
    float fFalloff;
    if (!(a_rLight.m_fFar > a_rLight.m_fNear))
    {
        // No range between near and far (0 / 0 otherwise): full light up to
        // the near distance, none beyond.
        fFalloff = fDistance <= a_rLight.m_fNear ? 1.0f : 0.0f;
    }
    else
    {
        const float fClamped = fDistance <= a_rLight.m_fNear ? a_rLight.m_fNear : std::min(a_rLight.m_fFar, fDistance);
        fFalloff = (a_rLight.m_fFar - fClamped) / (a_rLight.m_fFar - a_rLight.m_fNear);
    }
    const float fGain =
        (std::max(0.0f, oCVec3::Dot(a_rSample.m_v3Normal, v3L)) * a_rLight.m_fDiffuse + a_rLight.m_fAmbient) *
        (fFalloff * fVisible);
    for (int c = 0; c < 4; ++c)
        a_rSample.m_afLight[c] += a_rLight.m_afColor[c] * fGain;
}

void oCLmBaker::AddDirectionalLight(oSLmSample& a_rSample, const oSLmDirectionalLight& a_rLight)
{
    if (a_rLight.m_uCastsShadows)
    {
        oSLmRay oRay(a_rSample.m_v3Position, a_rSample.m_v3Position - a_rLight.m_v3Direction * 10000.0f,
                     a_rSample.m_uSourceFace);
        if (TraceRay(oRay))
            return;
    }
    const float fGain = std::max(0.0f, -oCVec3::Dot(a_rSample.m_v3Normal, a_rLight.m_v3Direction)) * a_rLight.m_fDiffuse +
                        a_rLight.m_fAmbient;
    for (int c = 0; c < 4; ++c)
        a_rSample.m_afLight[c] += a_rLight.m_afColor[c] * fGain;
}

bool oCLmBaker::RandomHemisphereDirection(const oCVec3& a_v3Normal, oCVec3& a_rv3Out)
{
    // Draws lie within the unit cube, so no draw can have a dot product of
    // 1e-4 or more with a normal shorter than that.
    if (!(a_v3Normal.Length() >= 1e-4f))
        return false;
    for (uint32_t uDraw = 0; uDraw < oLmBaker::DRAW_BOUND; ++uDraw)
    {
        oCVec3 v3R;
        v3R.m_fX = DrawSigned(2.0f);
        v3R.m_fY = DrawSigned(2.0f);
        v3R.m_fZ = DrawSigned(2.0f);
        if (v3R.SquaredLength() > 1.0f || oCVec3::Dot(v3R, a_v3Normal) < 1e-4f)
            continue;
        v3R.Normalize();
        a_rv3Out = v3R;
        return true;
    }
    return false;
}

void oCLmBaker::ComputeAmbientOcclusion(oSLmSample& a_rSample)
{
    const uint32_t uRays = m_pSettings->m_uAoRaysCount;
    const float fMax = m_pSettings->m_fAoDistanceMax;
    if (uRays == 0)
        return;
    float fSum = 0.0f;
    for (uint32_t i = 0; i < uRays; ++i)
    {
        oCVec3 v3R;
        if (!RandomHemisphereDirection(a_rSample.m_v3Normal, v3R))
            break;
        oSLmRay oRay(a_rSample.m_v3Position, a_rSample.m_v3Position + v3R * (2.0f * fMax), a_rSample.m_uSourceFace);
        if (!TraceRay(oRay) || oRay.m_pHitTriangle == nullptr)
            continue;
        const oCVec3 v3HitNormal = oRay.HitNormal();
        const float fW = std::min((oRay.m_v3Hit - a_rSample.m_v3Position).SquaredLength(), fMax) / fMax;
        const float fC1 = oLmBaker::Clamp01(oCVec3::Dot(v3R, a_rSample.m_v3Normal));
        const float fC2 = oLmBaker::Clamp01(-oCVec3::Dot(v3HitNormal, v3R));
        fSum += 1.0f - fC1 * fW * fC2;
    }
    oLmBaker::Scale(a_rSample.m_afLight, 1.0f - fSum / float(uRays));
}

float oCLmBaker::GiTransfer(const oSLmSample& a_rFrom, const oSLmSample& a_rTo, float a_fPassScale, float a_fFactor,
                            float a_fMaxSquaredDistance)
{
    const oCVec3 v3V = a_rTo.m_v3Position - a_rFrom.m_v3Position;
    const float fQ = v3V.SquaredLength();
    if (!(fQ > 0.0f) || fQ > a_fMaxSquaredDistance)
        return 0.0f;
    const float fC = oCVec3::Dot(a_rFrom.m_v3Normal, v3V);
    if (!(fC > 0.0f))
        return 0.0f;
    const float fE = -oCVec3::Dot(a_rTo.m_v3Normal, v3V);
    if (!(fE > 0.0f))
        return 0.0f;
    float fH = fQ / (a_fPassScale * a_fMaxSquaredDistance);
    if (!(fH > 0.0f))
        fH = 0.0f;
    fH = std::min(fH, 1.0f);
    return (1.0f - fH) * fC * fE * a_fFactor / fQ * 5e-4f;
}

void oCLmBaker::BuildGiLinks()
{
    const float fMax = m_pSettings->m_fGiDistanceMax * m_pSettings->m_fGiDistanceMax;
    const float fFactor = m_pSettings->m_fGiEmissiveFactor;
    for (uint32_t i = 0; i < m_vSamples.Count(); ++i)
    {
        for (uint32_t j = i + 1; j < m_vSamples.Count(); ++j)
        {
            if (!(GiTransfer(m_vSamples[i], m_vSamples[j], 1.0f, fFactor, fMax) > 1e-5f))
                continue;
            oSLmRay oRay(m_vSamples[i].m_v3Position, m_vSamples[j].m_v3Position, m_vSamples[i].m_uSourceFace);
            if (TraceRay(oRay))
                continue;
            m_vSamples[i].m_vuLinks.Add(j);
            m_vSamples[j].m_vuLinks.Add(i);
        }
    }
}

void oCLmBaker::GatherBounce(oSLmSample& a_rSample, uint32_t a_uPass)
{
    const float fMax = m_pSettings->m_fGiDistanceMax * m_pSettings->m_fGiDistanceMax;
    const float fScale = float(a_uPass + 1) * float(a_uPass + 1);
    for (int c = 0; c < 4; ++c)
        a_rSample.m_afNextLight[c] = a_rSample.m_afLight[c];
    for (uint32_t uLink : a_rSample.m_vuLinks)
    {
        const oSLmSample& rOther = m_vSamples[uLink];
        const float fT = GiTransfer(a_rSample, rOther, fScale, m_pSettings->m_fGiEmissiveFactor, fMax);
        if (fT > 0.0f)
        {
            for (int c = 0; c < 4; ++c)
                a_rSample.m_afNextLight[c] += rOther.m_afLight[c] * fT;
        }
    }
}

void oCLmBaker::ApplyAoContrast(oSLmSample& a_rSample)
{
    oLmBaker::Scale(a_rSample.m_afLight,
                    1.0f - oLmBaker::Clamp01(a_rSample.m_fContrast / m_pSettings->m_fAoContrast));
}

bool oSLmImagePage::TryAdd(oSLmSampleGroup& a_rGroup)
{
    const int32_t iWidth = a_rGroup.m_pPage->m_iWidth;
    const int32_t iHeight = a_rGroup.m_pPage->m_iHeight;
    int32_t iX;
    int32_t iY;
    if (!m_oPacker.FindPlace(iWidth, iHeight, iX, iY))
        return false;
    m_oPacker.AddRect(oSLmRect{iX, iY, iWidth, iHeight});
    a_rGroup.m_iX = iX;
    a_rGroup.m_iY = iY;
    a_rGroup.m_fOffsetU = float(iX) / float(m_iWidth);
    a_rGroup.m_fOffsetV = float(iY) / float(m_iHeight);
    a_rGroup.m_bPlaced = true;
    m_vpGroups.Add(&a_rGroup);
    return true;
}

void oCLmBaker::PlaceGroups(oCTVector<oSLmImagePage*>& a_rvpPages)
{
    const uint64_t uWidth = m_pSettings->m_uImageWidth;
    const uint64_t uHeight = m_pSettings->m_uImageHeight;
    // Sizes that give no pixel or more bytes than an image may hold place
    // nothing (rather than overflow the pixel arithmetic).
    if (uWidth == 0 || uHeight == 0 || uWidth * uHeight * 4 > oLmBaker::IMAGE_BYTES_MAX)
        return;
    for (oSLmSampleGroup* pGroup : m_vpGroups)
    {
        bool bPlaced = false;
        for (oSLmImagePage* pPage : a_rvpPages)
        {
            if (pPage->TryAdd(*pGroup))
            {
                bPlaced = true;
                break;
            }
        }
        if (bPlaced)
            continue;
        oSLmImagePage* pPage = new oSLmImagePage;
        pPage->m_iWidth = int32_t(uWidth);
        pPage->m_iHeight = int32_t(uHeight);
        pPage->m_oPacker.Reset(oSLmRect{0, 0, pPage->m_iWidth, pPage->m_iHeight});
        a_rvpPages.Add(pPage);
        pPage->TryAdd(*pGroup);
    }
}

void oCLmBaker::CreateImages(const oCTVector<oSLmImagePage*>& a_rvpPages)
{
    if (a_rvpPages.IsEmpty())
        return;
    const int32_t iWidth = a_rvpPages[0]->m_iWidth;
    const int32_t iHeight = a_rvpPages[0]->m_iHeight;
    for (const oSLmImagePage* pPage : a_rvpPages)
    {
        oSLmImage* pImage = new oSLmImage;
        pImage->m_iWidth = iWidth;
        pImage->m_iHeight = iHeight;
        pImage->m_vuPixels.Resize(uint32_t(iWidth) * uint32_t(iHeight) * 4u);
        m_vpImages.Add(pImage);
        for (oSLmSampleGroup* pGroup : pPage->m_vpGroups)
        {
            pGroup->m_uImage = m_vpImages.Count() - 1;
            WriteGroup(*pGroup, *pImage);
        }
    }
}

void oCLmBaker::WriteGroup(const oSLmSampleGroup& a_rGroup, oSLmImage& a_rImage)
{
    const oSLmPage& rPage = *a_rGroup.m_pPage;
    const uint32_t uWidth = uint32_t(rPage.m_iWidth);
    uint32_t uNext = 0;
    for (uint32_t i = 0; i < rPage.m_vLumels.Count(); ++i)
    {
        if (!rPage.m_vLumels[i].m_uValid || uNext >= a_rGroup.m_vuSamples.Count())
            continue;
        const oSLmSample& rSample = m_vSamples[a_rGroup.m_vuSamples[uNext++]];
        const uint32_t uPixel =
            ((uint32_t(a_rGroup.m_iY) + i / uWidth) * uint32_t(a_rImage.m_iWidth) + uint32_t(a_rGroup.m_iX) + i % uWidth) *
            4u;
        for (int c = 0; c < 4; ++c)
        {
            // Negative and not-a-number light writes 0; more than 1 saturates.
            const float fValue = rSample.m_afLight[c] * 255.0f;
            a_rImage.m_vuPixels[uPixel + uint32_t(c)] = fValue > 0.0f ? uint8_t(std::min(fValue, 255.0f)) : 0;
        }
        a_rImage.m_vuPixels[uPixel + 3] = 255;
    }
}
