/*
 * Drives two kinds of backdrop: a background node scaled to the camera's far plane and shifted
 * with the camera, and a sky whose two colours and intensity move gradually towards targets. The
 * background's life locks the draw list of the node's geometries at Start and has the hook follow
 * the camera at each Update. The sky's life keeps the ramps itself and uses its hook only to reach
 * the node. Both find the renderer through the graphics module and skip the work that needs it
 * when there is none.
 */
#include "Legacy/Gameplay/Characters/CKHkScenery.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/CGeometry.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/Effects/CSkyNodeFx.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKHkBackGround> s_oBackGround(2, CKHkBackGround::ClassId);
const CKTClassRegistration<CKHkBackGroundLife> s_oBackGroundLife(3, CKHkBackGroundLife::ClassId);
const CKTClassRegistration<CKHkSky> s_oSky(2, CKHkSky::ClassId);
const CKTClassRegistration<CKHkSkyLife> s_oSkyLife(3, CKHkSkyLife::ClassId);

// Registered as itself and its own source.
void SceneryRegisterSelf(IKBaseClass* a_pObject)
{
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, a_pObject);
}

CRenderer* SceneryRenderer()
{
    const DODezedid* pModule = KFindInPages<DODezedid>(&CKYellowPages::GetGraphicsModule);
    return pModule ? pModule->GetRenderer() : nullptr;
}

// Red sits in the lowest byte: 0x80402010 gives red 0x10, green 0x20, blue 0x40 and alpha 0x80.
// SceneryWord is the exact inverse, which lets the sky's Update compare a ramp's word with the
// node's colour.
GfxRGBA SceneryRgba(std::uint32_t a_uColour)
{
    return {std::uint8_t(a_uColour), std::uint8_t(a_uColour >> 8), std::uint8_t(a_uColour >> 16), std::uint8_t(a_uColour >> 24)};
}

std::uint32_t SceneryWord(const GfxRGBA& a_rColour)
{
    // Each byte is widened before its shift; as a plain int, an alpha of 0x80 or more shifted by
    // 24 would reach the sign bit.
    return std::uint32_t(a_rColour.m_uRed) | std::uint32_t(a_rColour.m_uGreen) << 8 | std::uint32_t(a_rColour.m_uBlue) << 16
           | std::uint32_t(a_rColour.m_uAlpha) << 24;
}
} // namespace

static_assert(CKHkBackGround::ClassWord == 13378u && CKHkBackGroundLife::ClassWord == 8451u);
// The same arithmetic for all four: 163 * 64 + 2 = 10434 for the sky and 112 * 64 + 3 = 7171 for
// its life.
static_assert(CKHkSky::ClassWord == 10434u && CKHkSkyLife::ClassWord == 7171u);

int CKHkBackGround::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    SceneryRegisterSelf(this);
    return 1;
}

int CKHkBackGround::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHook::Load(a_pFile, a_iKind))
        return 0;
    // Set before the record is looked at, so a record without the factor, or a failed read, leaves
    // 1 and not the value of an earlier load.
    m_fFollow = 1.0f;
    // The follow factor is read only when the record tells it holds it.
    const std::int64_t iLeft = a_iKind == KSaveLevel ? a_pFile->RecordBytesLeft() : 0;
    if (iLeft > 0)
    {
        float fFollow = 1.0f;
        // One to three bytes left cannot hold the float and fail the load; none left is accepted.
        if (iLeft < 4 || !KReadValue(a_pFile, fFollow))
            return 0;
        m_fFollow = fFollow;
    }
    return 1;
}

void CKHkBackGround::LockRenderMode()
{
    auto* pNode = dynamic_cast<CNode*>(m_pNode);
    if (!pNode)
        return;
    // The node's preparation refuses a geometry list that loops; the bound
    // keeps a list changed since from running on.
    std::uint32_t uCount = 0;
    for (CGeometry* p = pNode->m_pGeometries; p && uCount < KMaxFrameworkList; p = p->m_pNext, ++uCount)
    {
        // The old draw list bits are cleared before the fixed one is set, so that two modes are
        // never combined, and the list is updated only after that.
        p->m_uFlags = (p->m_uFlags & ~CGeometry::FlagDrawListMask) | CGeometry::FlagDrawListFixed;
        p->UpdateRenderList();
    }
}

void CKHkBackGround::FollowCamera()
{
    const CRenderer* pRenderer = SceneryRenderer();
    const CScreen* pScreen = pRenderer ? pRenderer->GetScreen() : nullptr;
    const GfxCamera* pCamera = pScreen ? pScreen->GetMainCamera() : nullptr;
    const CSGMovable* pView = pScreen ? pScreen->GetViewNode() : nullptr;
    if (!pCamera || !pView)
        return;
    m_fFar = pCamera->m_fFarPlane;
    // With the camera at x = 10, a far plane of 200 and a follow factor of 0.001, the fraction is
    // 0.2, the scaled x 2 and the offset 8. A factor of 0 keeps the node centred on the camera.
    m_fFraction = m_fFollow * m_fFar;
    m_v3Camera = KCharacterKV(pView->GetPosition());
    m_v3Scaled = {m_v3Camera.x * m_fFraction, m_v3Camera.y * m_fFraction, m_v3Camera.z * m_fFraction};
    m_v3Offset = {m_v3Camera.x - m_v3Scaled.x, m_v3Camera.y - m_v3Scaled.y, m_v3Camera.z - m_v3Scaled.z};
    GfxFrame* pFrame = m_pNode ? m_pNode->GetFrame() : nullptr;
    if (!pFrame)
        return;
    // The identity wipes any earlier rotation. The three axes then get the far distance as their
    // length, so a model one unit in size reaches out to the far plane.
    GfxFrameSetIdentity(pFrame);
    GfxMatrix& rModel = pFrame->m_oModel;
    rModel.m_vRight = {m_fFar, 0.0f, 0.0f};
    rModel.m_vUp = {0.0f, m_fFar, 0.0f};
    rModel.m_vAt = {0.0f, 0.0f, m_fFar};
    rModel.m_vPos = KCharacterGfx(m_v3Offset);
    KCharacterMarkDirty(m_pNode);
}

int CKHkBackGroundLife::DeclareSave(int a_iKind)
{
    KRegisterForSave(this);
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    return 1;
}

CKHkBackGround* CKHkBackGroundLife::BackGround() const
{
    return KCastRef<CKHkBackGround>(m_pHook);
}

void CKHkBackGroundLife::Start()
{
    if (CKHkBackGround* pHook = BackGround())
        pHook->LockRenderMode();
}

void CKHkBackGroundLife::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    if (CKHkBackGround* pHook = BackGround())
        pHook->FollowCamera();
}

// Unlike the background, which registers for every kind, the sky registers for the level kind
// alone.
int CKHkSky::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        SceneryRegisterSelf(this);
    return 1;
}

int CKHkSkyLife::DeclareSave(int a_iKind)
{
    // The hook is reached for every kind and before the life registers, the reverse of the
    // background's life.
    if (m_pHook)
        m_pHook->DeclareSave(a_iKind);
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

int CKHkSkyLife::Load(IKFile* a_pFile, int a_iKind)
{
    if (!IKHookLife::Load(a_pFile, a_iKind))
        return 0;
    // The colours belong to the level record: a save holds none for a sky
    // life, so no other kind reads them.
    if (a_iKind != KSaveLevel)
        return 1;
    // The size is checked before either colour is read, so a record too short leaves both as they
    // were.
    if (!KRecordHolds(a_pFile, RecordSize) || !KReadValue(a_pFile, m_u32ColourA) || !KReadValue(a_pFile, m_u32ColourB))
        return 0;
    m_oRampA.m_fSpeed = m_oRampB.m_fSpeed = 1.0f;
    m_fValueRate = 1.0f;
    // Has to follow the reads, because the ramps start from the two colours.
    ResetRamps();
    return 1;
}

// Sets current and target alike, so nothing is left to move and the level's own colours show
// without a transition.
void CKHkSkyLife::ResetRamps()
{
    m_oRampA.m_uTarget = m_oRampA.m_uCurrent = m_u32ColourA;
    m_oRampB.m_uTarget = m_oRampB.m_uCurrent = m_u32ColourB;
    m_fValueTarget = m_fValue = 1.0f;
}

void CKHkSkyLife::Start()
{
    ResetRamps();
}

void CKHkSkyLife::Restart()
{
    ResetRamps();
}

// Changes only the targets; Update then moves the current values towards them over the following
// frames, and a Start or Restart discards them.
void CKHkSkyLife::SetTargets(std::uint32_t a_uColourA, std::uint32_t a_uColourB, float a_fValue)
{
    m_oRampA.m_uTarget = a_uColourA;
    m_oRampB.m_uTarget = a_uColourB;
    m_fValueTarget = a_fValue;
}

void CKHkSkyLife::Update(IKTime* a_pTime)
{
    // While the life does not run, the ramps stand still and resume from the same values.
    if (!(m_u32Flags & FlagRuns))
        return;
    const float fDt = KCharacterFrameTime(a_pTime);
    const std::uint32_t uA = MoveColorTowards(m_oRampA, fDt);
    if (CRenderer* pRenderer = SceneryRenderer())
    {
        // The top byte is left out of the comparison, so a change in it alone does not set the
        // background colour again.
        if ((uA & 0xFFFFFFu) != pRenderer->GetBackgroundColour())
            pRenderer->SetBackgroundColour(uA);
        pRenderer->SetSecondColour(uA);
    }
    const std::uint32_t uB = MoveColorTowards(m_oRampB, fDt);
    auto* pSky = m_pHook ? dynamic_cast<CSkyNodeFx*>(m_pHook->m_pNode) : nullptr;
    if (pSky && uB != SceneryWord(pSky->m_oVertexColour))
    {
        pSky->m_oVertexColour = SceneryRgba(uB);
        // The flag asks for the colours to be written, so it is raised only on a frame where the
        // word differs.
        pSky->m_uFlags = std::uint16_t(pSky->m_uFlags | CSkyNodeFx::FlagWriteColours);
    }
    if (m_fValue != m_fValueTarget)
    {
        // From 1 to 0 at rate 1 with frames of 0.25, the value goes 0.75, 0.5, 0.25; the fourth
        // step equals what is left and lands on 0 exactly, which ends the movement.
        const float fStep = m_fValueRate * fDt;
        const float fLeft = m_fValueTarget - m_fValue;
        // A step that would pass the target (or one that is not a number)
        // lands on it.
        if (!(fStep < (fLeft < 0.0f ? -fLeft : fLeft)))
            m_fValue = m_fValueTarget;
        else
            m_fValue += fLeft < 0.0f ? -fStep : fStep;
    }
    if (pSky)
        pSky->m_fIntensity = m_fValue;
}
