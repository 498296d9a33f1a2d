/*
 * Turns a followed node or fixed point into the view on screen, once per Update. Each update reads
 * the followed point, lets a sector or a client request change the active camera, steps that
 * camera through the wall, ground and framing passes, and writes the result to the screen and the
 * view node. Client calls such as SwitchTo mostly store requests that the next Update carries out.
 * m_oView holds the view before effects; transition and shake work on a copy that ends up in
 * m_oLastOutput, where the next transition starts. Init looks up the screen and view node that
 * Start and Update write to.
 */
#include "Legacy/Services/Camera/CKSrvCamera.h"

#include "Kernel/Math/oRandom.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Graphics/Frames/GfxFrame.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/World/GfxCamera.h"
#include "Legacy/Scene/CRenderer.h"
#include "Legacy/Scene/CSGRootNode.h"
#include "Legacy/Scene/CScreen.h"
#include "Legacy/Scene/DODezedid.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/Camera/CKCameraSector.h"
#include "Legacy/Services/Camera/KCameraGameState.h"
#include "Legacy/Services/Camera/KCameraMath.h"
#include "Legacy/Services/Camera/KCameraRecords.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"

#include <cmath>
#include <string>

namespace
{
const CKTClassRegistration<CKSrvCamera> s_oServiceCameraRegistration(1, CKSrvCamera::ClassId);

// Radians per degree; fields of view are kept in degrees and converted where a tangent is needed.
constexpr float kfCamDegrees = 0.01745329f;
constexpr float kfCamPi = 3.14159265f;

// One state for the whole program, handed out by reference; its level slot selects the entry that
// GetLevelCamera and GetLevelNode return.
KCameraGameState s_oCameraGameState;

// Follows module, renderer and screen in turn and gives null as soon as one of them is absent, so
// callers test a single pointer.
CScreen* CameraServiceScreen()
{
    const DODezedid* pModule = KFindInPages<const DODezedid>(&CKYellowPages::GetGraphicsModule);
    const CRenderer* pRenderer = pModule ? pModule->GetRenderer() : nullptr;
    return pRenderer ? pRenderer->GetScreen() : nullptr;
}

// Lists of the level objects are walked a bounded number of steps.
template <class T, class TNext> bool CameraListLoops(const T* a_pFirst, TNext a_fnNext)
{
    // A damaged list whose links lead back into itself would never reach null, so passing the
    // object limit counts as a loop. A list of exactly MaxLevelObjects entries is still accepted.
    std::uint32_t uCount = 0;
    for (const T* p = a_pFirst; p; p = a_fnNext(p))
        if (++uCount > CKLoadingManager::MaxLevelObjects)
            return true;
    return false;
}

// The values are matched by position with the members of KCameraOutput, so the order here has to
// follow that struct. m_oView goes through here too, as it is itself a camera.
KCameraOutput CameraOutputOf(const CKCamera& a_rView)
{
    return {a_rView.m_vEye, a_rView.m_vTarget,       a_rView.m_fFov,
            a_rView.m_fFar, a_rView.m_fViewDistance, a_rView.m_fNear};
}

// Maps the linear share of a transition, 0 to 1, to an eased share with the same end points. At
// 0.25, curve 1 gives about 0.146 (slow at both ends), curve 2 gives 0.0625 (slow start), curve 3
// gives 0.5 (fast start), and other values leave 0.25.
float CameraCurve(std::uint8_t a_uCurve, float a_fT)
{
    switch (a_uCurve)
    {
    case 1:
        return (std::cos((1.0f - a_fT) * kfCamPi) + 1.0f) * 0.5f;
    case 2:
        return a_fT * a_fT;
    case 3:
        return std::sqrt(a_fT);
    default:
        return a_fT;
    }
}

// A + (B - A) * t
float CameraLerp(float a_fA, float a_fB, float a_fT)
{
    return a_fA + (a_fB - a_fA) * a_fT;
}
GfxVector3 CameraLerp(const GfxVector3& a_rA, const GfxVector3& a_rB, float a_fT)
{
    return {CameraLerp(a_rA.x, a_rB.x, a_fT), CameraLerp(a_rA.y, a_rB.y, a_fT),
            CameraLerp(a_rA.z, a_rB.z, a_fT)};
}

// The plane through a point with an outward normal.
KCameraPlane CameraPlane(const GfxVector3& a_rNormal, const GfxVector3& a_rPoint)
{
    // With this sign, normal · x + d is positive on the side the normal points to. Normal (0, 0,
    // 1) through (0, 0, 5) gives d = -5, so a point at z = 7 yields 2 and lies outside.
    return {a_rNormal, -GfxDot3(a_rNormal, a_rPoint)};
}

// A side plane through the eye spanned by the edge direction and the axis,
// its normal turned towards the outside direction.
KCameraPlane CameraSidePlane(const GfxVector3& a_rEdge, const GfxVector3& a_rAxis,
                             const GfxVector3& a_rOutside, const GfxVector3& a_rEye)
{
    // The direction of the cross product depends on the order of its operands, so its sign is
    // checked against the outside direction. Callers can therefore pass edge and axis without
    // caring about handedness.
    GfxVector3 vNormal = KCamCross(a_rEdge, a_rAxis);
    KCamNormalize(vNormal);
    if (GfxDot3(vNormal, a_rOutside) < 0.0f)
        vNormal = KCamScale(vNormal, -1.0f);
    return CameraPlane(vNormal, a_rEye);
}

// The service's life cycle reaches the legacy call record, as the service
// manager's order is read from it.
void CameraTrace(const char* a_pOperation)
{
    // The test comes first so that no string is built on ordinary, unrecorded runs.
    if (KIsCallRecording())
        KRecordCall(std::string("Service3.") + a_pOperation);
}

// A signed shake sign: bit 14 of a draw, 0 giving -1.
std::int8_t CameraShakeSign()
{
    return (oRand() & 0x4000) ? 1 : -1;
}
} // namespace

KCameraGameState& KGetCameraGameState()
{
    return s_oCameraGameState;
}

CKSrvCamera* KGetCameraService()
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? KCastRef<CKSrvCamera>(pPages->GetCameraService()) : nullptr;
}

const CKInputDico* KFindCameraInput(CKInput* a_pInput)
{
    return a_pInput ? a_pInput->GetCell(a_pInput->FindActionByName("Camera"), 0) : nullptr;
}

// Builds right, up and at axes that look from the node to the point with world y as the up
// reference. The position is read, not written, so callers must place the node before orienting
// it. In the degenerate cases below the node keeps its old orientation.
void KOrientViewNodeToPoint(CSGMovable* a_pNode, const GfxVector3& a_rPoint)
{
    GfxFrame* pFrame = a_pNode ? a_pNode->GetFrame() : nullptr;
    if (!pFrame)
        return;
    // A frame under a parent looks from its world position; its axes are
    // then taken into the parent's space.
    GfxFrame* pParent = reinterpret_cast<GfxFrame*>(pFrame->m_oObject.m_pParent);
    // A frame without a parent has its world position in its own model matrix, so no world matrix
    // is needed.
    const GfxVector3 vFrom = pParent ? GfxFrameGetWorldMatrix(pFrame)->m_vPos : pFrame->m_oModel.m_vPos;
    GfxVector3 vAt = KCamSub(a_rPoint, vFrom);
    // Closer than about 0.00001 units there is no usable direction to normalise.
    if (GfxDot3(vAt, vAt) < 1e-10f)
        return;
    KCamNormalize(vAt);
    GfxVector3 vRight = KCamCross(GfxVector3{0.0f, 1.0f, 0.0f}, vAt);
    // Before it is normalised, the right vector's length is the sine of the angle between the view
    // and the vertical. A squared length of 0.0175 is a sine of about 0.13, so within roughly 7.6
    // degrees of straight up or down the old orientation stays instead of spinning around the
    // vertical.
    if (GfxDot3(vRight, vRight) < 0.0175f)
        return;
    KCamNormalize(vRight);
    // Both operands are unit length and perpendicular, so the result needs no normalising.
    GfxVector3 vUp = KCamCross(vAt, vRight);
    if (pParent)
    {
        // The axes are directions, so just the three axis rows of the inverse are applied and its
        // position row is left out.
        GfxMatrix oInverse;
        GfxMatrixInvert(&oInverse, GfxFrameGetWorldMatrix(pParent));
        GfxVector3 av[3] = {vRight, vUp, vAt};
        for (GfxVector3& r : av)
        {
            const GfxVector3 v = r;
            r = KCamAdd(KCamAdd(KCamScale(oInverse.m_vRight, v.x), KCamScale(oInverse.m_vUp, v.y)),
                        KCamScale(oInverse.m_vAt, v.z));
        }
        vRight = av[0];
        vUp = av[1];
        vAt = av[2];
    }
    pFrame->m_oModel.m_vRight = vRight;
    pFrame->m_oModel.m_vUp = vUp;
    pFrame->m_oModel.m_vAt = vAt;
    // The old flags described the old axes. Identity above all must go, as the matrix now holds a
    // rotation; the assignment after the first dirty mark then leaves orthonormal as the sole
    // flag.
    pFrame->m_oModel.m_uFlags &= ~(GfxMatrixOrthonormal | GfxMatrixIdentity);
    GfxFrameMarkDirty(pFrame);
    pFrame->m_oModel.m_uFlags = GfxMatrixOrthonormal;
    GfxFrameMarkDirty(pFrame);
}

CKSrvCamera::CKSrvCamera()
{
    m_uPriority = 90;
    KFileInPages(&CKYellowPages::SetCameraService, this);
}

CKSrvCamera::~CKSrvCamera()
{
    KWithdrawFromPages(&CKYellowPages::GetCameraService, &CKYellowPages::SetCameraService, this);
}

// Drops the pointers into the level without destroying what they point to; just the objects in
// m_vOwnedObjects are destroyed here. The named pointers are nulled first, so none of them refers
// to an object while it is being destroyed.
void CKSrvCamera::Clear()
{
    for (CKCamera*& r : m_apLevelCameras)
        r = nullptr;
    for (CSGLeaf*& r : m_apLevelNodes)
        r = nullptr;
    m_pCameraList = nullptr;
    m_pSectorList = nullptr;
    m_pActiveCamera = nullptr;
    m_pFollowedNode = nullptr;
    m_pSavedNode = nullptr;
    // The other level objects the service names go with the level as well,
    // so that nothing is left pointing into a released level.
    m_pPendingCamera = nullptr;
    m_pPreviousCamera = nullptr;
    m_pCurrentSector = nullptr;
    m_pFrontVolume = nullptr;
    m_pEyeVolume = nullptr;
    if (const CKCoreFactory* pFactory = oGetLegacyFactory())
        for (IKBaseClass* p : m_vOwnedObjects)
            if (p)
                pFactory->Destroy(p);
    m_vOwnedObjects.clear();
}

// A level save declares the service itself, its cameras and its sectors, while checkpoint,
// progress and options saves declare the sectors alone. These walks are not counted, so they rely
// on lists that end; Prepare is where looping lists are detected.
int CKSrvCamera::DeclareSave(int a_iKind)
{
    if (KIsCallRecording())
        KRecordCall("Service3.DeclareSave(" + std::to_string(a_iKind) + ")");
    if (a_iKind == KSaveLevel)
    {
        KCameraRegisterForSave(this);
        for (CKCamera* p = m_pCameraList; p; p = p->m_pNextCamera)
            p->DeclareSave(a_iKind);
        for (CKCameraSector* p = m_pSectorList; p; p = p->m_pNextSector)
            p->DeclareSave(a_iKind);
    }
    else if (a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        for (CKCameraSector* p = m_pSectorList; p; p = p->m_pNextSector)
            p->DeclareSave(a_iKind);
    return 1;
}

// The reads follow the record's layout, so their order is the file format and cannot be changed on
// its own. Kinds other than the level read nothing and just adjust the flags at the end.
int CKSrvCamera::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveLevel)
    {
        KCameraReader oRead(a_pFile);
        oRead.Value(m_uFlags).Ref(m_pCameraList).Ref(m_pSectorList);
        for (CKCamera*& r : m_apLevelCameras)
            oRead.Ref(r);
        // The view reads from the same file straight after the cameras, so a failed read stops
        // here before the view is parsed from a wrong place.
        if (!oRead.Ok() || !m_oView.Load(a_pFile, KSaveLevel))
            return 0;
        for (CSGLeaf*& r : m_apLevelNodes)
            oRead.Ref(r);
        // A provisional choice of slot 0; StartOrRestart later takes the node of the slot in the
        // game state.
        m_pFollowedNode = m_apLevelNodes[0];
        m_pSavedNode = nullptr;
        for (float& r : m_afReservedA)
            oRead.Value(r);
        for (float& r : m_afReservedB)
            oRead.Value(r);
        // Each table is read completely before the next one, so the rows are not interleaved: all
        // damping rows, then stiffness, then the lower and upper framing bounds.
        for (GfxVector3* pTable : {m_avDamping, m_avStiffness, m_avFramingLower, m_avFramingUpper})
            for (int i = 0; i < ProfileRows; ++i)
                oRead.Vector(pTable[i]);
        for (float& r : m_afReservedC)
            oRead.Value(r);
        for (float& r : m_afFramingGain)
            oRead.Value(r);
        oRead.Ref(m_pFrontVolume).Ref(m_pEyeVolume);
        for (float& r : m_afReservedD)
            oRead.Value(r);
        oRead.Value(m_auReservedD[0]);
        // The second byte is not in the record, so it is set here rather than left with an earlier
        // level's value.
        m_auReservedD[1] = 0;
        oRead.Value(m_fDistanceStiffness)
            .Value(m_fDistanceDamping)
            .Value(m_fProbeWidth)
            .Value(m_fReferenceHeight);
        oRead.Vector(m_vClearance)
            .Value(m_fLedgeStiffness)
            .Value(m_fVerticalStiffness)
            .Value(m_fVerticalDamping);
        if (!oRead.Ok())
            return 0;
    }
    // Applied after the record's own flags, so sector choice is on and the kept view is off after
    // a successful load, whatever was stored.
    m_uFlags = (m_uFlags | FlagSectors) & ~FlagKeptView;
    return 1;
}

// Returns 0 when the camera or the sector list loops, which the unbounded walks in DeclareSave
// could not survive. The kind makes no difference.
int CKSrvCamera::Prepare(int a_iKind)
{
    (void)a_iKind;
    m_uFlags &= ~(FlagHeightRequested | FlagHeightActive);
    ResetHeightSpring();
    if (CameraListLoops(m_pCameraList, [](const CKCamera* a_p) { return a_p->m_pNextCamera; }) ||
        CameraListLoops(m_pSectorList, [](const CKCameraSector* a_p) { return a_p->m_pNextSector; }))
        return 0;
    return 1;
}

int CKSrvCamera::Init()
{
    CameraTrace("Init");
    // Looked up once and kept. Both pointers may stay null, which is why the later uses of the
    // screen test it.
    m_pScreen = CameraServiceScreen();
    m_pViewNode = m_pScreen ? m_pScreen->GetViewNode() : nullptr;
    for (int i = 0; i < 6; ++i)
        m_afReservedB[i] = 0.0f;
    m_afReservedB[6] = 1.0f;
    // The node set by Load is dropped here; Start takes the level node again through GetLevelNode.
    m_pFollowedNode = nullptr;
    m_pSavedNode = nullptr;
    m_pPendingCamera = nullptr;
    m_vTargetFramingVelocity = {};
    m_vEyeFramingVelocity = {};
    return 1;
}

void CKSrvCamera::Shutdown()
{
    CameraTrace("Shutdown");
    m_pViewNode = nullptr;
}

// ---------------------------------------------------------------- clients

void CKSrvCamera::SwitchTo(CKCamera* a_pCamera, float a_fDuration, std::uint8_t a_uCurve)
{
    // Stores a request that the next Update carries out. A second call before then replaces the
    // first, and so does a sector change to another camera, since ChooseSector runs earlier in
    // Update than the switch. A null camera means no switch.
    m_pPendingCamera = a_pCamera;
    m_fPendingDuration = a_fDuration;
    m_uPendingCurve = a_uCurve;
}

// Remembers one target, not a stack. Following A, then B, then C leaves B saved, so RestoreTarget
// returns to B.
void CKSrvCamera::SaveTarget()
{
    if (HasFlag(FlagFixedPoint))
    {
        m_vSavedFixedPoint = m_vFixedPoint;
        m_uFlags |= FlagSavedFixedPoint;
    }
    else
    {
        m_pSavedNode = m_pFollowedNode;
        m_uFlags &= ~FlagSavedFixedPoint;
    }
}

// Starts from the followed point of the last update, blended or not, so interrupting a running
// blend causes no jump. A duration of 0 makes the elapsed time equal to it at once, and the new
// target applies without a blend.
void CKSrvCamera::StartTargetBlend(float a_fDuration, bool a_bRestart)
{
    m_fBlendDuration = a_fDuration;
    m_fBlendElapsed = 0.0f;
    m_vBlendFrom = m_vFollowedPoint;
    if (!a_bRestart)
        return;
    // Restarts the active camera by asking for a switch to itself with the linear curve. The hold
    // flag keeps a sector change from replacing the duration and curve asked for here; Update
    // clears it once the target blend is over.
    m_uFlags |= FlagRestartHold;
    SwitchTo(m_pActiveCamera, a_fDuration, 0);
}

void CKSrvCamera::FollowNode(float a_fDuration, CSGLeaf* a_pNode, bool a_bRestart)
{
    // Has to come before the node and the fixed point flag change, or the new target would be
    // saved as the old one.
    SaveTarget();
    m_pFollowedNode = a_pNode;
    m_uFlags &= ~FlagFixedPoint;
    StartTargetBlend(a_fDuration, a_bRestart);
    // The smoothed height belongs to the former target, so the smoothing is switched off and its
    // spring reset rather than carried over to the new one.
    m_uFlags &= ~(FlagsTargetChange | FlagHeightActive);
    ResetHeightSpring();
}

void CKSrvCamera::FollowPoint(float a_fDuration, const GfxVector3& a_rPoint, bool a_bRestart)
{
    // The followed node is left in place behind the fixed point, so GetFollowedAt and
    // GetFollowedUp still answer from it.
    SaveTarget();
    m_vFixedPoint = a_rPoint;
    m_uFlags |= FlagFixedPoint;
    StartTargetBlend(a_fDuration, a_bRestart);
    m_uFlags &= ~(FlagsTargetChange | FlagHeightActive);
    ResetHeightSpring();
}

// Does not save the present target first, so calling it twice returns to the same saved target and
// does not swap between two.
void CKSrvCamera::RestoreTarget(float a_fDuration, bool a_bRestart)
{
    if (HasFlag(FlagSavedFixedPoint))
    {
        m_vFixedPoint = m_vSavedFixedPoint;
        m_uFlags |= FlagFixedPoint;
    }
    else
    {
        m_pFollowedNode = m_pSavedNode;
        m_uFlags &= ~FlagFixedPoint;
    }
    StartTargetBlend(a_fDuration, a_bRestart);
}

// Shows a camera's initial view without making it active: it uses the initial eye, target and
// field of view, not the current ones. The next Update writes over it.
void CKSrvCamera::ApplyCamera(const CKCamera* a_pCamera)
{
    if (!a_pCamera)
        return;
    if (m_pScreen)
        m_pScreen->SetFieldOfView(a_pCamera->m_fInitialFov, false);
    // The eye is set first because the orientation is computed from the node's position.
    SetNodeMatrixPosition(m_pViewNode, a_pCamera->m_vInitialEye);
    KOrientViewNodeToPoint(m_pViewNode, a_pCamera->m_vInitialTarget);
    if (m_pScreen)
    {
        m_pScreen->SetFarClipPlane(a_pCamera->m_fFar, a_pCamera->m_fViewDistance);
        m_pScreen->SetNearClipPlane(a_pCamera->m_fNear);
    }
}

CKCamera* CKSrvCamera::GetLevelCamera() const
{
    // A slot outside the table counts as no level camera, so the game state can hold any value
    // without an out-of-range read.
    const int iSlot = KGetCameraGameState().m_iLevelSlot;
    return iSlot >= 0 && iSlot < LevelSlots ? m_apLevelCameras[iSlot] : nullptr;
}

CSGLeaf* CKSrvCamera::GetLevelNode() const
{
    const int iSlot = KGetCameraGameState().m_iLevelSlot;
    return iSlot >= 0 && iSlot < LevelSlots ? m_apLevelNodes[iSlot] : nullptr;
}

void CKSrvCamera::SetViewAtRest(bool a_bAtRest)
{
    if (a_bAtRest)
        SetAtRestWhenAllowed();
    else
        m_uFlags &= ~FlagAtRest;
}

void CKSrvCamera::RequestShake(float a_fAmplitude, float a_fMinAmplitude, int a_iPeriodFrames,
                               float a_fDuration, float a_fDecay)
{
    // A period below one frame is taken as one, which avoids a division by zero; a period of 4
    // frames gives 0.25.
    const float fFrequency = 1.0f / float(a_iPeriodFrames < 1 ? 1 : a_iPeriodFrames);
    KCameraShake& r = m_oShake;
    if (!HasFlag(FlagShake))
    {
        m_uFlags |= FlagShake;
        r.m_fElapsed = 0.0f;
        r.m_uFrames = 0;
        r.m_fAmplitude = a_fAmplitude;
        r.m_fMinAmplitude = a_fMinAmplitude;
        r.m_fFrequency = fFrequency;
        r.m_fDuration = a_fDuration;
        r.m_fDecay = a_fDecay;
        return;
    }
    // A request during a running shake keeps the stronger of each pair of values. The frame count
    // goes back to 0, which renews the fade and draws new signs, but the elapsed time runs on.
    // With 0.8 s of 1.0 s gone, a new request for 0.5 s leaves 0.2 s.
    r.m_fAmplitude = std::fmax(r.m_fAmplitude, a_fAmplitude);
    r.m_fMinAmplitude = std::fmax(r.m_fMinAmplitude, a_fMinAmplitude);
    r.m_fFrequency = std::fmax(r.m_fFrequency, fFrequency);
    r.m_fDuration = std::fmax(r.m_fDuration, a_fDuration);
    r.m_fDecay = std::fmax(r.m_fDecay, a_fDecay);
    r.m_uFrames = 0;
}

// May be called repeatedly: the smoothed point is seeded from the followed point just when
// smoothing was off, so further requests do not throw away progress already made.
void CKSrvCamera::RequestHeightSmoothing()
{
    m_vHeightAxis = {0.0f, 1.0f, 0.0f};
    m_vHeightReference = m_vFollowedPoint;
    m_uFlags |= FlagHeightRequested;
    if (!HasFlag(FlagHeightActive))
    {
        m_vSmoothedPoint = m_vFollowedPoint;
        m_uFlags |= FlagHeightActive;
    }
}

GfxVector3 CKSrvCamera::GetFollowedAt() const
{
    // The node's world matrix is used even while a fixed point is followed; without a node or
    // matrix the world's z axis stands in.
    const GfxMatrix* pWorld = m_pFollowedNode ? m_pFollowedNode->GetWorldMatrix() : nullptr;
    return pWorld ? pWorld->m_vAt : GfxVector3{0.0f, 0.0f, 1.0f};
}

GfxVector3 CKSrvCamera::GetFollowedUp() const
{
    const GfxMatrix* pWorld = m_pFollowedNode ? m_pFollowedNode->GetWorldMatrix() : nullptr;
    return pWorld ? pWorld->m_vUp : GfxVector3{0.0f, 1.0f, 0.0f};
}

std::uint8_t CKSrvCamera::GetCameraAction(int a_iAction) const
{
    if (!m_pCameraInput || !m_pCameraInput->m_pOwner)
        return 0;
    return m_pCameraInput->m_pOwner->GetResult(m_pCameraInput->ActionAt(a_iAction));
}

// The planes have outward normals, so one positive result is enough to reject the point, and a
// point exactly on a plane counts as inside. The planes are those of the last ComputeFrustum that
// found a view frame and a camera.
bool CKSrvCamera::IsInFrustum(const GfxVector3& a_rPoint) const
{
    for (const KCameraPlane& r : m_aoFrustum)
        if (GfxDot3(r.m_vNormal, a_rPoint) + r.m_fD > 0.0f)
            return false;
    return true;
}

// ---------------------------------------------------------------- life cycle

GfxVector3 CKSrvCamera::ReadFollowedPoint() const
{
    // A fixed point takes precedence over a node, and with neither the origin is returned.
    if (HasFlag(FlagFixedPoint))
        return m_vFixedPoint;
    if (!m_pFollowedNode)
        return {};
    // A direct child of a sector root gives the position in its own model matrix; other nodes go
    // through GetPosition. A node without a parent fails the cast and takes the second way too.
    if (dynamic_cast<const CSGSectorRoot*>(m_pFollowedNode->m_pParent))
    {
        const GfxFrame* pFrame = m_pFollowedNode->GetFrame();
        return pFrame ? pFrame->m_oModel.m_vPos : GfxVector3{};
    }
    return m_pFollowedNode->GetPosition();
}

// The reference point lies m_fReferenceHeight above the followed point and is what WallTest
// receives. Without a target it is zero, not the origin raised by the height.
void CKSrvCamera::ReadFollowedAndReference()
{
    m_vFollowedPoint = ReadFollowedPoint();
    m_vReferencePoint = m_pFollowedNode || HasFlag(FlagFixedPoint)
                            ? KCamAdd(m_vFollowedPoint, GfxVector3{0.0f, m_fReferenceHeight, 0.0f})
                            : GfxVector3{};
}

// Where enabled sectors overlap, the earliest in the list wins. The step limit ends the walk in a
// looping list, and null means that no sector holds the point.
CKCameraSector* CKSrvCamera::FindSector(const GfxVector3& a_rPoint) const
{
    std::uint32_t uSteps = 0;
    for (CKCameraSector* p = m_pSectorList; p && ++uSteps <= CKLoadingManager::MaxLevelObjects;
         p = p->m_pNextSector)
        if (p->IsEnabled() && p->Contains(a_rPoint))
            return p;
    return nullptr;
}

void CKSrvCamera::TakeCameraView(const CKCamera& a_rCamera, bool a_bWithUp)
{
    m_oView.m_vEye = a_rCamera.m_vEye;
    m_oView.m_vTarget = a_rCamera.m_vTarget;
    if (a_bWithUp)
        m_oView.m_vUp = a_rCamera.m_vUp;
    m_oView.m_fFov = a_rCamera.m_fFov;
    m_oView.m_fFar = a_rCamera.m_fFar;
    m_oView.m_fViewDistance = a_rCamera.m_fViewDistance;
    m_oView.m_fNear = a_rCamera.m_fNear;
}

void CKSrvCamera::Start()
{
    CameraTrace("Start");
    StartOrRestart(false);
}

void CKSrvCamera::Restart()
{
    CameraTrace("Restart");
    StartOrRestart(true);
}

// Settles what is followed and which camera is active, then starts that camera and cancels running
// blends and transitions, so the new view is a cut. A restart differs in keeping the followed node
// and in asking sectors KeepsStateAtRestart instead of KeepsStateAtStart.
void CKSrvCamera::StartOrRestart(bool a_bRestart)
{
    ResetCorrection();
    // The level camera is the default; a sector around the followed point may replace it below.
    // Without sector choice the active camera stays as it was.
    if (HasFlag(FlagSectors))
        m_pActiveCamera = GetLevelCamera();
    m_pPreviousCamera = nullptr;
    m_pPendingCamera = nullptr;
    // With a kept view, the followed node and point stay as they are. FlagKeptView is cleared
    // further down, so this holds for one start.
    if (!HasFlag(FlagKeptView))
    {
        CSGLeaf* pLevelNode = GetLevelNode();
        if (pLevelNode && !a_bRestart)
            m_pFollowedNode = pLevelNode;
        if (pLevelNode && m_pFollowedNode)
        {
            // Brings the world matrix up to date before the position is read from the node.
            m_pFollowedNode->UpdateWorldMatrix();
            m_vFollowedPoint = ReadFollowedPoint();
        }
        else
            m_vFollowedPoint = {};
    }
    m_vTargetFramingVelocity = {};
    m_vEyeFramingVelocity = {};
    m_uFlags &= ~(FlagFixedPoint | FlagSavedFixedPoint);
    m_pSavedNode = nullptr;
    m_vSavedFixedPoint = {};
    m_pCurrentSector = nullptr;
    std::uint32_t uSteps = 0;
    // The reset comes before the search, so FindSector judges the sectors in their starting state.
    for (CKCameraSector* p = m_pSectorList; p && ++uSteps <= CKLoadingManager::MaxLevelObjects;
         p = p->m_pNextSector)
        if (!(a_bRestart ? p->KeepsStateAtRestart() : p->KeepsStateAtStart()))
            p->ResetToInitial();
    if (HasFlag(FlagSectors))
        if (CKCameraSector* pSector = FindSector(m_vFollowedPoint))
        {
            m_pCurrentSector = pSector;
            m_pActiveCamera = pSector->m_pCamera;
        }
    m_vReferencePoint = m_pFollowedNode
                            ? KCamAdd(m_vFollowedPoint, GfxVector3{0.0f, m_fReferenceHeight, 0.0f})
                            : GfxVector3{};
    if (m_pActiveCamera)
    {
        m_pActiveCamera->Start();
        // The up vector comes with the rest of the view: the basis of the
        // smoothing is built from it before any switch gives it.
        TakeCameraView(*m_pActiveCamera, true);
        m_vViewDirection = KCamSub(m_oView.m_vTarget, m_oView.m_vEye);
        // An eye on its own target gives no direction. The view then looks along z, with the
        // target one unit ahead: eye (1, 2, 3) gets target (1, 2, 4).
        if (KCamNormalize(m_vViewDirection) == 0.0f)
        {
            m_vViewDirection = {0.0f, 0.0f, 1.0f};
            m_oView.m_vTarget = KCamAdd(m_oView.m_vEye, m_vViewDirection);
        }
        if (m_pScreen)
        {
            m_pScreen->SetFieldOfView(m_oView.m_fFov, false);
            m_pScreen->SetFarClipPlane(m_oView.m_fFar, m_oView.m_fViewDistance);
            m_pScreen->SetNearClipPlane(m_oView.m_fNear);
        }
        SetNodeMatrixPosition(m_pViewNode, m_oView.m_vEye);
        KOrientViewNodeToPoint(m_pViewNode, m_oView.m_vTarget);
        // Both volumes start at the eye; later updates push the front one ahead along the view
        // direction.
        PlaceVolumes(m_oView.m_vEye, m_oView.m_vEye);
        EnableVolumes(true);
        m_vCorrectedEye = m_oView.m_vEye;
        m_vCorrectedTarget = m_oView.m_vTarget;
    }
    else
        EnableVolumes(false);
    // Elapsed equal to duration is the state in which no target blend runs.
    m_fBlendElapsed = m_fBlendDuration;
    m_uFlags &= ~(FlagsTargetChange | FlagTransition);
    SetAtRestWhenAllowed();
    m_uFlags &= ~(FlagEyeContact | FlagRestoreFov | FlagKeptView | FlagOverhang | FlagGroundClamped |
                  FlagWallMoved | FlagHeightActive | FlagGroundUnder | FlagSweepBlocked |
                  FlagEyeContactBefore | FlagGroundUnderBefore);
    ResetHeightSpring();
    m_uFlags &= ~FlagRestartHold;
    SetAtRestWhenAllowed();
    m_uFlags &= ~(FlagLedgeHold | FlagsClient);
    if (m_pActiveCamera)
        m_pActiveCamera->ResetEyeMotion();
    m_uFlags &= ~FlagDampedEye;
    m_oDistanceSpring = KCameraSpring{};
    m_vSideVector = {0.0f, 1.0f, 0.0f};
    m_vEyeMotionSum = {};
    m_uJitterFrames = 0;
    m_fEyePathLength = 0.0f;
    m_vFollowedDrift = {};
    m_uDistanceFrames = 200;
}

// The flag marks a field of view that was changed for a time. Clearing it makes this a one-time
// repair, and the view is corrected along with the camera. The camera must not be null once the
// flag is set; both callers test it first.
void CKSrvCamera::GiveBackInitialFov(CKCamera* a_pCamera)
{
    if (!HasFlag(FlagRestoreFov))
        return;
    m_uFlags &= ~FlagRestoreFov;
    a_pCamera->m_fFov = a_pCamera->m_fInitialFov;
    m_oView.m_fFov = a_pCamera->m_fInitialFov;
}

void CKSrvCamera::Stop()
{
    CameraTrace("Stop");
    if (!m_pActiveCamera)
        return;
    // Comes before the camera's own Stop, so the camera stops with its initial field of view.
    GiveBackInitialFov(m_pActiveCamera);
    m_pActiveCamera->Stop();
}

void CKSrvCamera::Pause()
{
    CameraTrace("Pause");
    if (m_pActiveCamera)
        m_pActiveCamera->Pause();
}

void CKSrvCamera::Resume()
{
    CameraTrace("Resume");
    if (m_pActiveCamera)
        m_pActiveCamera->Resume();
}

// ---------------------------------------------------------------- update

void CKSrvCamera::ChooseSector(const GfxVector3& a_rUnblended)
{
    // The search uses the unblended point, so the sector changes as soon as the new target is in
    // it, even if the blend has hardly moved. Outside all sectors the current one stays, so
    // leaving a sector and returning to it causes no switch.
    CKCameraSector* pSector = FindSector(a_rUnblended);
    if (!pSector || pSector == m_pCurrentSector)
        return;
    if (m_pCurrentSector)
        m_pCurrentSector->Leave();
    // Sectors may share a camera; moving between them then changes the current sector without
    // restarting the camera.
    if (pSector->m_pCamera != m_pActiveCamera)
    {
        if (!HasFlag(FlagRestartHold))
        {
            m_fPendingDuration = pSector->m_fDuration;
            m_uPendingCurve = pSector->m_uCurve;
        }
        // Update performs this switch later in the same call. A sector without a camera stores
        // null, which Update takes as no switch.
        m_pPendingCamera = pSector->m_pCamera;
    }
    m_pCurrentSector = pSector;
}

void CKSrvCamera::SwitchToPending(const GfxVector3& a_rUnblended, float a_fDt, int& a_riSteps)
{
    // The camera transition takes over the smoothing, so a target blend still running is finished
    // at once and the new camera starts from the real followed point.
    if (m_fBlendElapsed < m_fBlendDuration)
    {
        m_fBlendElapsed = m_fBlendDuration;
        m_vFollowedPoint = a_rUnblended;
    }
    // Moved out of the pending fields before those are cleared below.
    m_fTransitionDuration = m_fPendingDuration;
    m_uTransitionCurve = m_uPendingCurve;
    m_fTransitionElapsed = 0.0f;
    // Starts from what was last shown, not from the old camera's view, so a switch in the middle
    // of another transition continues without a jump.
    m_oTransitionStart = m_oLastOutput;
    m_uFlags |= FlagTransition;
    m_uFlags &= ~FlagHeightRequested;
    ResetHeightSpring();
    m_uFlags &= ~(FlagsTargetChange | FlagAtRest);
    if (m_pActiveCamera)
    {
        GiveBackInitialFov(m_pActiveCamera);
        m_pActiveCamera->Stop();
    }
    // Recorded before the new camera starts, since a passive path track in mode 2 places itself by
    // the previous camera's eye.
    m_pPreviousCamera = m_pActiveCamera;
    m_pActiveCamera = m_pPendingCamera;
    m_pPendingCamera = nullptr;
    m_fPendingDuration = 0.0f;
    m_uPendingCurve = 0;
    // A cut to a classic follow track lets it settle: two seconds of camera
    // steps in this update.
    if (m_fTransitionDuration == 0.0f && m_pActiveCamera && m_pActiveCamera->GetClassId() == 3 &&
        a_fDt > 0.0f)
    {
        // With a delta of 0.25 s this gives 8 steps, and with one above 2 s none. The upper limit
        // bounds the loop for tiny deltas and keeps the conversion to int in range.
        const float fSteps = std::floor(2.0f / a_fDt);
        a_riSteps = fSteps < 1.0f ? 0 : fSteps > 100000.0f ? 100000 : int(fSteps);
    }
    if (m_pActiveCamera)
    {
        // Start has to run first, as it sets the camera's values that are then taken as the view.
        m_pActiveCamera->Start();
        TakeCameraView(*m_pActiveCamera, true);
        m_vCorrectedEye = m_oView.m_vEye;
        m_vCorrectedTarget = m_oView.m_vTarget;
    }
    // Cleared a second time because the camera's Start has run since, so smoothing asked for
    // during it does not carry over.
    m_uFlags &= ~(FlagHeightRequested | FlagHeightActive);
    ResetHeightSpring();
}

// One camera step, in a fixed order: smooth the followed height, let the camera move, correct its
// eye against walls and ground, then pass eye and target through framing into m_oView. The active
// camera must not be null; Update checks that.
void CKSrvCamera::CameraStep(IKTime* a_pTime, float a_fDt)
{
    CKCamera& rCamera = *m_pActiveCamera;
    SmoothHeight(m_vFollowedPoint, a_fDt);
    rCamera.Update(a_pTime);
    GfxVector3 vEye = rCamera.m_vEye;
    const GfxVector3 vTarget = rCamera.m_vTarget;
    // The field of view is horizontal: 90 degrees gives a half-width slope of 1, and a 640 by 480
    // raster then gives a half-height slope of 0.75. Without a raster the view is taken as square.
    m_fHalfWidthSlope = std::tan(rCamera.m_fFov * kfCamDegrees * 0.5f);
    const GfxRaster* pRaster = m_pScreen ? m_pScreen->GetColourRaster() : nullptr;
    m_fHalfHeightSlope = pRaster && pRaster->m_iWidth > 0
                             ? m_fHalfWidthSlope * float(pRaster->m_iHeight) / float(pRaster->m_iWidth)
                             : m_fHalfWidthSlope;
    // m_oView still holds the previous step's result here, so the basis handed on through these
    // members describes the view before this step's movement.
    m_vViewForward = KCamSub(m_oView.m_vTarget, m_oView.m_vEye);
    KCamNormalize(m_vViewForward);
    m_vViewRight = KCamCross(m_oView.m_vUp, m_vViewForward);
    KCamNormalize(m_vViewRight);
    m_vViewUp = KCamCross(m_vViewForward, m_vViewRight);
    // The wall test comes first, so the ground clamp works on whatever eye the wall test leaves.
    WallTest(vEye, m_vReferencePoint);
    GroundClamp(vEye, vTarget);
    m_vCorrectedEye = vEye;
    m_vCorrectedTarget = m_oView.m_vTarget;
    // The camera is told the corrected eye, so it can continue from there on its next step.
    rCamera.OnEyeCorrected(m_vCorrectedEye, m_vCorrectedTarget);
    if (!HasFlag(FlagEyeContact | FlagGroundClamped) && !rCamera.HasFlag(CKCamera::FlagKeepEye) &&
        HasFlag(FlagWallMoved | FlagEyeContactBefore | FlagGroundUnderBefore) && !HasFlag(FlagsClient))
        rCamera.ResetEyeMotion();
    if (rCamera.HasFlag(CKCamera::FlagTargetFraming))
        FrameTarget(vTarget, a_fDt);
    else
        m_oView.m_vTarget = vTarget;
    if (rCamera.HasFlag(CKCamera::FlagEyeFraming))
        RunEyeChain(vEye, a_fDt);
    else
    {
        // Without eye framing the eye is taken directly, and the motion history is emptied so that
        // stale sums do not reach the eye chain when a later camera uses it.
        m_oView.m_vEye = vEye;
        m_vEyeMotionSum = {};
        m_uJitterFrames = 0;
        m_fEyePathLength = 0.0f;
    }
    m_oView.m_fFov = rCamera.m_fFov;
    m_oView.m_fFar = rCamera.m_fFar;
    m_oView.m_fNear = rCamera.m_fNear;
    m_oView.m_fViewDistance = rCamera.m_fViewDistance;
}

// Blends from the frozen start output to the live view, so the end point keeps moving with the
// camera while the transition runs. Without a transition the view is returned unchanged.
KCameraOutput CKSrvCamera::Transition(float a_fDt)
{
    const KCameraOutput oView = CameraOutputOf(m_oView);
    if (!HasFlag(FlagTransition))
        return oView;
    // A duration that is not a number (a damaged record) ends at once, as a
    // cut does, instead of blending the view into non-numbers for good.
    if (!(m_fTransitionElapsed < m_fTransitionDuration))
    {
        m_uFlags &= ~FlagTransition;
        SetAtRestWhenAllowed();
        return oView;
    }
    m_fTransitionElapsed += a_fDt;
    // Held at the duration so that the share never exceeds 1. With a duration of 1 s, 0.9 s
    // elapsed and a delta of 0.2 s, the share becomes 1 and the view is reached exactly when the
    // flag goes. A duration of 2 s with 0.5 s elapsed on curve 2 gives 0.0625.
    if (m_fTransitionElapsed > m_fTransitionDuration)
    {
        m_fTransitionElapsed = m_fTransitionDuration;
        m_uFlags &= ~FlagTransition;
        SetAtRestWhenAllowed();
    }
    const float fT = CameraCurve(m_uTransitionCurve, m_fTransitionElapsed / m_fTransitionDuration);
    const KCameraOutput& rStart = m_oTransitionStart;
    return {CameraLerp(rStart.m_vEye, oView.m_vEye, fT),
            CameraLerp(rStart.m_vTarget, oView.m_vTarget, fT),
            CameraLerp(rStart.m_fFov, oView.m_fFov, fT),
            CameraLerp(rStart.m_fFar, oView.m_fFar, fT),
            CameraLerp(rStart.m_fViewDistance, oView.m_fViewDistance, fT),
            CameraLerp(rStart.m_fNear, oView.m_fNear, fT)};
}

void CKSrvCamera::Shake(KCameraOutput& a_rOutput, float a_fDt)
{
    KCameraShake& r = m_oShake;
    if (r.m_fElapsed >= r.m_fDuration)
    {
        ClearShake();
        return;
    }
    // Frame 0 marks a new or renewed shake: the signs are drawn once and then hold, so each axis
    // keeps its side until the next request.
    if (r.m_uFrames == 0)
    {
        for (std::int8_t& i : r.m_aiSigns)
            i = CameraShakeSign();
        r.m_vEyeVelocity = {};
        r.m_vTargetVelocity = {};
    }
    r.m_fElapsed += a_fDt;
    r.m_uFrames += 1;
    // The fade counts updates, not seconds: with a decay of 5, the tenth update has exp(-1), about
    // 37 percent, of the amplitude left.
    const float fAmplitude = r.m_fAmplitude * std::exp(-0.02f * r.m_fDecay * float(r.m_uFrames));
    // A shake that has faded to its minimum ends early, before its duration is over.
    if (r.m_fElapsed >= r.m_fDuration || fAmplitude <= r.m_fMinAmplitude)
    {
        r.m_fElapsed = r.m_fDuration;
        ClearShake();
    }
    // The period is half a swing: at frequency 0.25 the cosine goes from 1 to -1 in 4 updates and
    // back in another 4.
    const float fWave = fAmplitude * std::cos(kfCamPi * r.m_fFrequency * float(r.m_uFrames));
    float af[3];
    // Each axis gets its own strength: a draw of 0 gives half the wave and one of 32767 about all
    // of it.
    for (float& f : af)
        f = (0.5f + 0.5f * float(oRand()) / 32766.5f) * fWave;
    const float fSy = r.m_aiSigns[0], fSx = r.m_aiSigns[1], fSz = r.m_aiSigns[2];
    GfxVector3& rEye = a_rOutput.m_vEye;
    GfxVector3& rTarget = a_rOutput.m_vTarget;
    rEye = KCamAdd(rEye, GfxVector3{fSx * af[1], fSy * af[0], fSz * af[2]});
    // The target reuses the draws in another order and at half strength, so the view turns as well
    // as shifts.
    rTarget = KCamAdd(rTarget, GfxVector3{fSx * af[2] * 0.5f, fSy * af[1] * 0.5f, fSz * af[0] * 0.5f});
    const GfxVector3& rK = m_avStiffness[1];
    const GfxVector3& rD = m_avDamping[1];
    // Cuts the delta into steps of at most 0.02 s, as 0.05 s into two of 0.02 and one of 0.01,
    // because large explicit steps become unstable with a stiff spring. A delta of 0 skips the
    // loop. Speed is updated before position, and the position uses the new speed.
    for (float fLeft = a_fDt; fLeft > 0.0f;)
    {
        const float h = fLeft < 0.02f ? fLeft : 0.02f;
        fLeft -= h;
        struct SAxis
        {
            float* m_pX;
            float* m_pV;
            float m_fLast;
            float m_fK;
            float m_fD;
        };
        const SAxis aAxes[6] = {
            {&rEye.x, &r.m_vEyeVelocity.x, m_oLastOutput.m_vEye.x, rK.x, rD.x},
            {&rEye.y, &r.m_vEyeVelocity.y, m_oLastOutput.m_vEye.y, rK.y, rD.y},
            {&rEye.z, &r.m_vEyeVelocity.z, m_oLastOutput.m_vEye.z, rK.z, rD.z},
            {&rTarget.x, &r.m_vTargetVelocity.x, m_oLastOutput.m_vTarget.x, rK.x, rD.x},
            {&rTarget.y, &r.m_vTargetVelocity.y, m_oLastOutput.m_vTarget.y, rK.y, rD.y},
            {&rTarget.z, &r.m_vTargetVelocity.z, m_oLastOutput.m_vTarget.z, rK.z, rD.z},
        };
        for (const SAxis& a : aAxes)
        {
            *a.m_pV += h * (a.m_fK * (*a.m_pX - a.m_fLast) - a.m_fD * *a.m_pV);
            *a.m_pX += h * *a.m_pV;
        }
    }
}

void CKSrvCamera::PlaceVolumes(const GfxVector3& a_rFront, const GfxVector3& a_rEye)
{
    SetNodeMatrixPosition(m_pFrontVolume, a_rFront);
    SetNodeMatrixPosition(m_pEyeVolume, a_rEye);
}

void CKSrvCamera::EnableVolumes(bool a_bEnable)
{
    CKSrvCollision* pCollision = KFindInPages<CKSrvCollision>(&CKYellowPages::GetCollisionService);
    if (!pCollision)
        return;
    for (IKBoundingVolume* p : {m_pFrontVolume, m_pEyeVolume})
    {
        if (a_bEnable)
            pCollision->EnableVolume(p);
        else
            pCollision->DisableVolume(p);
    }
}

// Rebuilds the six planes that IsInFrustum tests, in the order near, far, right, left, top,
// bottom. It reads the view node's world matrix, so it must run after the node has been placed and
// oriented. Without a frame or camera the old planes remain.
void CKSrvCamera::ComputeFrustum()
{
    GfxFrame* pFrame = m_pViewNode ? m_pViewNode->GetFrame() : nullptr;
    const GfxCamera* pCamera = m_pScreen ? m_pScreen->GetMainCamera() : nullptr;
    const GfxMatrix* pWorld = pFrame ? GfxFrameGetWorldMatrix(pFrame) : nullptr;
    if (!pWorld || !pCamera)
        return;
    const GfxMatrix& rWorld = *pWorld;
    const GfxVector3& r = rWorld.m_vRight;
    const GfxVector3& u = rWorld.m_vUp;
    const GfxVector3& a = rWorld.m_vAt;
    const GfxVector3& p = rWorld.m_vPos;
    const float wx = pCamera->m_vViewWindow.x, wy = pCamera->m_vViewWindow.y;
    const GfxVector3 vMinusA = KCamScale(a, -1.0f);
    // The near normal points back towards the eye: with the eye at the origin looking along z and
    // a near plane at 1, d is 1, and a point at z = 0.5 yields 0.5 and is outside.
    m_aoFrustum[0] = CameraPlane(vMinusA, KCamMad(p, a, pCamera->m_fNearPlane));
    m_aoFrustum[1] = CameraPlane(a, KCamMad(p, a, pCamera->m_fFarPlane));
    // The view window is the half extent at distance 1, so at plus right times the window is the
    // direction of the view's edge; a window of 1 gives an edge at 45 degrees.
    m_aoFrustum[2] = CameraSidePlane(KCamMad(a, r, wx), u, r, p);
    m_aoFrustum[3] = CameraSidePlane(KCamMad(a, r, -wx), u, KCamScale(r, -1.0f), p);
    m_aoFrustum[4] = CameraSidePlane(KCamMad(a, u, wy), r, u, p);
    m_aoFrustum[5] = CameraSidePlane(KCamMad(a, u, -wy), r, KCamScale(u, -1.0f), p);
}

// Puts the final output on the screen and view node and keeps what the next update needs from it.
// Called once at the end of Update, after transition and shake.
void CKSrvCamera::WriteOutput(const KCameraOutput& a_rOutput)
{
    GfxVector3 vDirection = KCamSub(a_rOutput.m_vTarget, a_rOutput.m_vEye);
    // When eye and target coincide the last valid direction is kept, so the front volume still has
    // a way to point.
    if (KCamNormalize(vDirection) > 0.0f)
        m_vViewDirection = vDirection;
    if (m_pScreen)
        m_pScreen->SetFieldOfView(a_rOutput.m_fFov, false);
    SetNodeMatrixPosition(m_pViewNode, a_rOutput.m_vEye);
    KOrientViewNodeToPoint(m_pViewNode, a_rOutput.m_vTarget);
    const float fFrontRadius = m_pFrontVolume ? m_pFrontVolume->m_fRadius : 0.0f;
    // The front volume stands half its radius ahead of the eye shown, one unit for a radius of 2.
    // The eye volume stays at the corrected eye, so contacts are found for the camera's own
    // position, free of transition and shake.
    PlaceVolumes(KCamMad(a_rOutput.m_vEye, m_vViewDirection, fFrontRadius * 0.5f), m_vCorrectedEye);
    if (m_pScreen)
    {
        if (m_pActiveCamera)
        {
            m_pScreen->SetFarClipPlane(a_rOutput.m_fFar, a_rOutput.m_fViewDistance);
            m_pScreen->SetNearClipPlane(a_rOutput.m_fNear);
        }
        else
        {
            m_pScreen->SetFarClipPlane(100.0f, 100.0f);
            m_pScreen->SetNearClipPlane(0.1f);
        }
    }
    ComputeFrustum();
    m_oLastOutput = a_rOutput;
    // Hands this update's contact state to the next step and clears the live flag, which
    // OnContacts sets again if a new contact message arrives.
    SetFlag(FlagEyeContactBefore, HasFlag(FlagEyeContact));
    m_uFlags &= ~FlagEyeContact;
    SetFlag(FlagGroundUnderBefore, HasFlag(FlagGroundUnder));
}

// Runs the stages in dependency order: followed point, target blend, sector choice, switch, camera
// steps, transition, shake, output. A time object that is not a CKTime gives a delta of 0, so
// nothing advances but the view is still written.
void CKSrvCamera::Update(IKTime* a_pTime)
{
    CameraTrace("Update");
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    const float fDt = pTime ? pTime->GetDelta() : 0.0f;
    m_vPreviousFollowedPoint = m_vFollowedPoint;
    ReadFollowedAndReference();
    // Adds up the followed point's movement, with back and forth cancelling out. The square is
    // compared with 1, so the limit is one unit: moves of 0.6 and 0.5 along x add up to 1.1 and
    // pass it. After a wall move the sum is kept and the view is not at rest; otherwise it starts
    // again from zero.
    m_vFollowedDrift = KCamAdd(m_vFollowedDrift, KCamSub(m_vPreviousFollowedPoint, m_vFollowedPoint));
    if (GfxDot3(m_vFollowedDrift, m_vFollowedDrift) >= 1.0f)
    {
        if (HasFlag(FlagWallMoved))
        {
            m_uFlags |= FlagDrift;
            m_uFlags &= ~FlagAtRest;
        }
        else
        {
            m_uFlags &= ~FlagDrift;
            SetAtRestWhenAllowed();
            m_vFollowedDrift = {};
        }
    }
    else
    {
        m_uFlags &= ~FlagDrift;
        SetAtRestWhenAllowed();
    }
    // Kept before the blend alters the point, since both the sector choice and a switch need the
    // real target position.
    const GfxVector3 vUnblended = m_vFollowedPoint;
    if (m_fBlendElapsed < m_fBlendDuration)
    {
        m_fBlendElapsed = std::fmin(m_fBlendElapsed + fDt, m_fBlendDuration);
        // With a duration of 2 s and 0.5 s elapsed, the followed point is a quarter of the way
        // from the blend's start to the target's present position.
        m_vFollowedPoint = CameraLerp(m_vBlendFrom, m_vFollowedPoint, m_fBlendElapsed / m_fBlendDuration);
    }
    // Comes before the pending test, so a sector's new camera starts in this same update.
    if (HasFlag(FlagSectors))
        ChooseSector(vUnblended);
    int iSteps = 1;
    if (m_pPendingCamera)
        SwitchToPending(vUnblended, fDt, iSteps);
    if (HasFlag(FlagRestartHold) && !(m_fBlendElapsed < m_fBlendDuration))
        m_uFlags &= ~FlagRestartHold;
    if (!m_pActiveCamera)
    {
        m_uFlags &= ~(FlagHeightRequested | FlagHeightActive);
        ResetHeightSpring();
    }
    else
        for (int i = 0; i < iSteps; ++i)
            CameraStep(a_pTime, fDt);
    // Applied once per update however many camera steps ran, so settling a camera does not speed
    // up the transition.
    KCameraOutput oOutput = Transition(fDt);
    // Shakes the output copy alone; m_oView stays steady, and the camera does not chase its own
    // shake.
    if (HasFlag(FlagShake))
        Shake(oOutput, fDt);
    WriteOutput(oOutput);
}

// ---------------------------------------------------------------- messages

int CKSrvCamera::OnMessage(int a_iMessage, void* a_pParameter)
{
    // Just the low 16 bits select the message, and the result is 0 whether or not the message was
    // known.
    switch (a_iMessage & 0xFFFF)
    {
    case MessageContacts:
        OnContacts(a_pParameter);
        break;
    case MessageSnapBehind:
        if (m_pActiveCamera)
            m_pActiveCamera->SnapBehindTarget();
        break;
    case MessageSwingBehind:
        if (m_pActiveCamera)
            m_pActiveCamera->SwingBehindTarget();
        break;
    default:
        break;
    }
    return 0;
}

// Adds up how far the contacts push the eye volume. The contact flag is set even if no pair below
// qualifies, and the push starts from zero with each message.
void CKSrvCamera::OnContacts(void* a_pParameter)
{
    m_uFlags |= FlagEyeContact;
    m_vContactPush = {};
    const CSPairContact* pContacts = KCollisionContacts();
    if (!pContacts || !m_pEyeVolume)
        return;
    // A frame hands out no more links than the collision service keeps.
    int iSteps = 0;
    for (const CSPairContactLink* pLink = static_cast<const CSPairContactLink*>(a_pParameter);
         pLink && iSteps++ < CKSrvCollision::PairLinkCount; pLink = pLink->m_pNext)
    {
        const CSCollisionPair* pPair = pLink->m_pPair;
        // Skips pairs that do not involve the eye volume and contact numbers beyond the table,
        // which would read past its end.
        if (!pPair || (pPair->m_pFirst != m_pEyeVolume && pPair->m_pSecond != m_pEyeVolume) ||
            pPair->m_uContact >= CKSrvCollision::ContactCount)
            continue;
        const CSPairContact& rContact = pContacts[pPair->m_uContact];
        if (rContact.m_uFlags == 0)
            continue;
        const bool bFirst = pPair->m_pFirst == m_pEyeVolume;
        const IKBoundingVolume* pOther = bFirst ? pPair->m_pSecond : pPair->m_pFirst;
        // Just volumes with kind bit 10 set push the eye, and a contact without a depth has no
        // length to push by.
        if (!pOther || !(pOther->m_uKindMask & (1u << 10)) || !(rContact.m_uFlags & CSPairContact::HasDepth))
            continue;
        const GfxVector3 vDirection = (rContact.m_uFlags & CSPairContact::HasNormal)
                                          ? rContact.m_vNormal
                                          : GfxVector3{0.0f, 0.0f, 1.0f};
        // The sign depends on the eye volume's place in the pair: normal (1, 0, 0) with depth 0.3
        // pushes by -0.3 along x when it is first and by 0.3 when it is second.
        m_vContactPush = KCamMad(m_vContactPush, vDirection, bFirst ? -rContact.m_fDepth : rContact.m_fDepth);
    }
}

void CKSrvCamera::ReleaseLevel()
{
    // Just recorded; the pointers into the level are dropped by Clear.
    CameraTrace("ReleaseLevel");
}
