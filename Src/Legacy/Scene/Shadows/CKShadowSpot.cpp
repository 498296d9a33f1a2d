/*
 * Turns a node's ground contact and its component's tuning into one textured quad per frame, and
 * keeps an engine entity in step with it. SetPool has to come first, because Bind puts the texture
 * on the pool's node and Update reads the eye, bias and shapes from the pool. Bind then resets the
 * colour and direction followers, and each Update either hides the entity and answers NotDrawn or
 * writes the quad, advances the followers and drives the entity. The entity is created during the
 * first drawn Update that finds a template.
 */
#include "Legacy/Scene/Shadows/CKShadowSpot.h"

#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Graphics/World/GfxAtomic.h"
#include "Legacy/Graphics/World/GfxGeometry.h"
#include "Legacy/Graphics/World/GfxMaterial.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Effects/CKQuadNodeFx.h"
#include "Legacy/Scene/Shadows/CKShadowCpnt.h"

namespace
{
// Below this squared length the node's at axis lies along the ground normal.
constexpr float ShadowParallelLimit = 0.0175f;

KV3d ShadowV3(const float (&a_af)[3])
{
    return {a_af[0], a_af[1], a_af[2]};
}
KV3d ShadowV3(const GfxVector3& a_r)
{
    return {a_r.x, a_r.y, a_r.z};
}
GfxVector3 ShadowGfx(const KV3d& a_r)
{
    return {a_r.x, a_r.y, a_r.z};
}
KV3d ShadowCross(const KV3d& a_rA, const KV3d& a_rB)
{
    return {a_rA.y * a_rB.z - a_rA.z * a_rB.y, a_rA.z * a_rB.x - a_rA.x * a_rB.z, a_rA.x * a_rB.y - a_rA.y * a_rB.x};
}
KV3d ShadowScaled(const KV3d& a_rV, float a_fScale)
{
    return {a_rV.x * a_fScale, a_rV.y * a_fScale, a_rV.z * a_fScale};
}
float ShadowLength2(const KV3d& a_rV)
{
    return a_rV.x * a_rV.x + a_rV.y * a_rV.y + a_rV.z * a_rV.z;
}

std::uint8_t ShadowAlpha(std::uint32_t a_uColour)
{
    return std::uint8_t(a_uColour >> 24);
}
std::uint32_t ShadowWithAlpha(std::uint32_t a_uColour, std::uint8_t a_uAlpha)
{
    return (a_uColour & 0x00FFFFFFu) | (std::uint32_t(a_uAlpha) << 24);
}
// A fraction of an alpha, truncated; fractions outside 0-1 land on the range.
std::uint8_t ShadowScaledAlpha(std::uint8_t a_uAlpha, float a_fFraction)
{
    const float fAlpha = float(a_uAlpha) * a_fFraction;
    // The range is tested before the cast because converting an out-of-range float to a byte is
    // undefined. An alpha of 200 at 0.5 gives 100, 255 at 1.2 gives 255, and a negative fraction
    // gives 0.
    return fAlpha >= 255.0f ? 255 : fAlpha > 0.0f ? std::uint8_t(fAlpha) : 0;
}

// The whole texture, for a shape the table does not hold.
constexpr KSShadowShape ShadowWholeTexture{{0.0f, 0.0f}, {1.0f, 1.0f}};
} // namespace

IKShadowHost* KFindShadowHost()
{
    return KFindInPages<IKShadowHost>(&CKYellowPages::GetShadowService);
}

void KShadowSetNodeTexture(CNode* a_pNode, GfxTexture* a_pTexture)
{
    const CGeometry* pGeometry = a_pNode ? a_pNode->m_pGeometries : nullptr;
    const GfxAtomic* pAtomic = pGeometry ? pGeometry->GetAtomic() : nullptr;
    const VoRovorive* pData = pAtomic ? pAtomic->m_pGeometry : nullptr;
    if (pData && pData->m_oMaterials.m_iCount > 0 && pData->m_oMaterials.m_ppMaterials[0])
        GfxMaterialSetTexture(pData->m_oMaterials.m_ppMaterials[0], a_pTexture);
}

// The two component pointers were looked up from the entity, so they are dropped along with it.
// m_uNeedsEntity keeps its value: after a creation attempt, a released spot does not spawn again
// unless that flag is set back to 1.
void CKShadowSpot::Release()
{
    if (m_pEntity)
        KFxDespawnEntity(m_pEntity);
    m_pEntity = nullptr;
    m_pGraphic = nullptr;
    m_pShaderParams = nullptr;
}

// The entity is kept, so the next drawn Update can show it again without a new spawn.
void CKShadowSpot::HideEntity()
{
    if (m_pEntity)
        KShadowShowEntity(m_pEntity, false);
}

void CKShadowSpot::Bind(CKShadowCpnt* a_pComponent, CNode* a_pNode, KSShadowRequest* a_pRequest)
{
    m_pComponent = a_pComponent;
    m_pNode = a_pNode;
    const std::uint32_t uColour = a_pComponent ? a_pComponent->m_uColour : 0;
    // Target and current start equal, so a reused spot does not fade over from the colour of its
    // previous binding.
    m_oColour.m_uTarget = uColour;
    m_oColour.m_uCurrent = uColour;
    m_oColour.m_fSpeed = a_pComponent ? a_pComponent->m_fColourRate : 0.0f;
    m_oDirection.m_vTarget = KV3d{0.0f, 1.0f, 0.0f};
    m_oDirection.m_vCurrent = KV3d{0.0f, 1.0f, 0.0f};
    m_oDirection.m_fSpeed = a_pComponent ? a_pComponent->m_fDirectionRate : 0.0f;
    // The node belongs to the pool, so the texture set here applies to every spot drawn through
    // that node.
    if (m_pPool)
        KShadowSetNodeTexture(m_pPool->m_pShadowNode, a_pComponent ? m_pPool->m_pTexture : nullptr);
    m_pRequest = a_pRequest;
}

int CKShadowSpot::Update(IKTime* a_pTime, GfxMatrix* a_pMatrix, KSShadowShape* a_pRectangle, GfxRGBA* a_pColour)
{
    const CKShadowCpnt* pCpnt = m_pComponent;
    const GfxMatrix* pWorld = m_pNode ? m_pNode->GetWorldMatrix() : nullptr;
    // The always flag does not override this check: without a component, world matrix, request or
    // pool there is nothing to compute the quad from. The code below relies on all four.
    if (!pCpnt || !pWorld || !m_pRequest || !m_pPool)
    {
        HideEntity();
        return NotDrawn;
    }
    const bool bAlways = pCpnt->m_uAlways == 1;
    // 1-2: seen this frame and nearer than the maximum distance.
    if (!m_pNode->IsVisibleThisFrame() && !bAlways)
    {
        HideEntity();
        return NotDrawn;
    }
    const KV3d vEye = ShadowV3(m_pPool->m_vEye);
    const float fDistance = V3dDistance(ShadowV3(pWorld->m_vPos), vEye);
    // Written as a negated less-than so that a distance equal to the maximum is rejected, and a
    // NaN distance as well.
    if (!(fDistance < pCpnt->m_fMaximumDistance) && !bAlways)
    {
        HideEntity();
        return NotDrawn;
    }
    // 3: the direction the quad lies along.
    KV3d vDirection = ShadowV3(m_pRequest->m_afGroundNormal);
    if (pCpnt->m_uSmoothDirection == 1)
    {
        // The current direction was last moved at the end of the previous drawn Update, so the
        // quad trails the ground normal and starts from straight up after Bind. vDirection is a
        // copy; normalising it below leaves the follower untouched.
        m_oDirection.m_vTarget = vDirection;
        vDirection = m_oDirection.m_vCurrent;
    }
    // 4: the quad's axes from the node's local at axis (or up axis).
    V3dNormalize(vDirection);
    const GfxFrame* pFrame = m_pNode->GetFrame();
    KV3d vReference = pFrame ? ShadowV3(pFrame->m_oModel.m_vAt) : KV3d{0.0f, 0.0f, 1.0f};
    // For unit vectors the squared length of the cross product is the squared sine of the angle
    // between them, so 0.0175 corresponds to about 7.6 degrees. Closer than that, the cross
    // product becomes too short to give a steady right axis, and the up axis takes over as
    // reference.
    if (ShadowLength2(ShadowCross(vReference, vDirection)) < ShadowParallelLimit)
        vReference = pFrame ? ShadowV3(pFrame->m_oModel.m_vUp) : KV3d{0.0f, 1.0f, 0.0f};
    // With at (0, 0, 1) and a ground normal of (0, 1, 0), right becomes (-1, 0, 0) and up becomes
    // (0, 0, 1), so the length runs along the node's at axis. Up needs no normalising, being the
    // cross product of two perpendicular unit vectors.
    KV3d vRight = ShadowCross(vReference, vDirection);
    V3dNormalize(vRight);
    KV3d vUp = ShadowCross(vDirection, vRight);
    const KV3d vGround = ShadowV3(m_pRequest->m_afGroundPoint);
    KV3d vToEye{vEye.x - vGround.x, vEye.y - vGround.y, vEye.z - vGround.z};
    // Normalising makes the bias a distance in world units, however far away the camera is.
    V3dNormalize(vToEye);
    KV3d vPosition;
    V3dAdd(vPosition, vGround, ShadowScaled(vToEye, m_pPool->m_fCameraBias));
    // 5: the height shrink.
    float fScale = 1.0f;
    const float fHeight = m_pRequest->m_fHeight;
    if (fHeight > 0.0f)
    {
        const float fShrink = 1.0f - fHeight / pCpnt->m_fFadeHeight;
        // With a fade height of 4 and a minimum scale of 0.25, a height of 1 gives 0.75, while a
        // height of 3.5 gives 0.125 and is raised to 0.25.
        fScale = fShrink > pCpnt->m_fMinimumScale ? fShrink : pCpnt->m_fMinimumScale;
        m_oColour.m_uTarget = ShadowWithAlpha(m_oColour.m_uTarget, ShadowScaledAlpha(ShadowAlpha(m_oColour.m_uTarget), fScale));
        m_oColour.m_uCurrent = ShadowWithAlpha(m_oColour.m_uCurrent, ShadowScaledAlpha(ShadowAlpha(m_oColour.m_uCurrent), fScale));
    }
    vRight = ShadowScaled(vRight, pCpnt->m_fWidth * fScale);
    vUp = ShadowScaled(vUp, pCpnt->m_fLength * fScale);
    // 6: the distance fade.
    if (fDistance > pCpnt->m_fFadeDistance)
    {
        const float fRange = pCpnt->m_fMaximumDistance - pCpnt->m_fFadeDistance;
        // With a maximum distance of 50 and a fade distance of 30, a distance of 45 gives 5 / 20 =
        // 0.25, so an alpha of 200 gets a target of 50. An always-drawn shadow beyond the maximum
        // gets a negative fraction, which ShadowScaledAlpha turns into 0. An empty range gives 0
        // instead of a division by zero.
        const float fFraction = fRange > 0.0f ? (pCpnt->m_fMaximumDistance - fDistance) / fRange : 0.0f;
        // Only the target changes here; the current alpha approaches it at the component's colour
        // rate.
        m_oColour.m_uTarget = ShadowWithAlpha(m_oColour.m_uTarget, ShadowScaledAlpha(pCpnt->GetAlpha(), fFraction));
    }
    else
    {
        m_oColour.m_uTarget = ShadowWithAlpha(m_oColour.m_uTarget, pCpnt->GetAlpha());
        m_oColour.m_uCurrent = ShadowWithAlpha(m_oColour.m_uCurrent, pCpnt->GetAlpha());
    }
    // 7: the particle.
    GfxMatrix oMatrix{};
    oMatrix.m_vRight = ShadowGfx(vRight);
    oMatrix.m_vUp = ShadowGfx(vUp);
    // The right and up axes already carry the quad's size, whereas this one stays a unit vector.
    oMatrix.m_vAt = ShadowGfx(vDirection);
    oMatrix.m_vPos = ShadowGfx(vPosition);
    const std::uint32_t uColour = m_oColour.m_uCurrent;
    const GfxRGBA oColour{std::uint8_t(uColour), std::uint8_t(uColour >> 8), std::uint8_t(uColour >> 16),
                          std::uint8_t(uColour >> 24)};
    // Each output pointer may be null; the followers and the entity are still updated.
    if (a_pMatrix)
        *a_pMatrix = oMatrix;
    // The shape index comes from the level record, where Load does not check it, so it is tested
    // against the table before use.
    if (a_pRectangle)
        *a_pRectangle = pCpnt->m_uShape < m_pPool->m_iShapeCount && m_pPool->m_pShapes ? m_pPool->m_pShapes[pCpnt->m_uShape]
                                                                                       : ShadowWholeTexture;
    if (a_pColour)
        *a_pColour = oColour;
    // 8: the followers.
    const float fStep = KFxTimeStep(a_pTime);
    // The followers move after the particle is written, so this step shows from the next drawn
    // Update on. The early returns above skip it, which freezes both followers while the shadow is
    // not drawn.
    MovePointTowards(m_oDirection, fStep);
    MoveColorTowards(m_oColour, fStep);
    // 9: the engine entity.
    if (!m_pEntity && m_uNeedsEntity)
        SpawnEntity();
    if (m_pEntity)
        DriveEntity(oMatrix, vDirection, fScale, oColour);
    return Drawn;
}

void CKShadowSpot::SpawnEntity()
{
    // A missing template returns before the flag is cleared, so the next drawn Update asks again.
    // A failed creation is not retried.
    KFxEntitySettings* pTemplate = KShadowSpotTemplate();
    if (!pTemplate)
        return;
    // One attempt only, whatever it gives.
    m_uNeedsEntity = 0;
    m_pEntity = KFxCreateEntity(pTemplate);
    if (!m_pEntity)
        return;
    KSFxSpawnData oData;
    // This is just the starting position: DriveEntity places the entity at the biased position
    // later in the same Update.
    oData.m_v3Position = oCVec3(m_pRequest->m_afGroundPoint[0], m_pRequest->m_afGroundPoint[1], m_pRequest->m_afGroundPoint[2]);
    KFxSpawnEntity(m_pEntity, oData);
    // Both lookups are kept for the entity's lifetime, and DriveEntity skips the scale or the
    // colour when its component is null.
    m_pGraphic = KShadowFindComponent(m_pEntity, EKShadowComponent::GraphicObject);
    m_pShaderParams = KShadowFindComponent(m_pEntity, EKShadowComponent::ShaderParams);
    KShadowStartEntity(m_pEntity);
}

void CKShadowSpot::DriveEntity(const GfxMatrix& a_rMatrix, const KV3d& a_rDirection, float a_fScale, GfxRGBA a_oColour)
{
    KShadowShowEntity(m_pEntity, true);
    oCQuaternion qRotation;
    qRotation.SetFromDirectionAndUp(oCVec3(a_rDirection.x, a_rDirection.y, a_rDirection.z), oCVec3(1.0f, 0.0f, 0.0f));
    KShadowPlaceEntity(m_pEntity, oCVec3(a_rMatrix.m_vPos.x, a_rMatrix.m_vPos.y, a_rMatrix.m_vPos.z), qRotation);
    if (m_pGraphic)
    {
        // The entity's width lies on x and its length on z, with the same height shrink as the
        // particle; y stays 1.
        const oCVec3 v3Scale(m_pComponent->m_fWidth * a_fScale, 1.0f, m_pComponent->m_fLength * a_fScale);
        const oCVec3 v3Held = KShadowGetGraphicScale(m_pGraphic);
        // Comparing first means the graphic is marked dirty only when its scale really changes,
        // not on every frame.
        if (v3Held.m_fX != v3Scale.m_fX || v3Held.m_fY != v3Scale.m_fY || v3Held.m_fZ != v3Scale.m_fZ)
        {
            KShadowSetGraphicScale(m_pGraphic, v3Scale);
            KShadowMarkGraphicDirty(m_pGraphic);
        }
    }
    if (m_pShaderParams)
    {
        // The shader takes its channels as 0 to 1 floats, so a byte of 51 becomes 0.2.
        const float afColour[4] = {float(a_oColour.m_uRed) / 255.0f, float(a_oColour.m_uGreen) / 255.0f,
                                   float(a_oColour.m_uBlue) / 255.0f, float(a_oColour.m_uAlpha) / 255.0f};
        KShadowSetShaderColour(m_pShaderParams, afColour);
    }
}
