#pragma once

#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/KCameraCorrection.h"
#include "Legacy/Services/IKService.h"

#include <cstdint>
#include <vector>

class CKCameraSector;
class CKInput;
class IKBoundingVolume;
class CKInputDico;
class CScreen;
class CSGLeaf;
class CSGMovable;

// A spring of the camera smoothing: rest, value, velocity.
struct KCameraSpring
{
    float m_fRest = 0.0f;
    float m_fValue = 0.0f;
    float m_fVelocity = 0.0f;
};

// The ten values the service writes to the screen.
struct KCameraOutput
{
    GfxVector3 m_vEye{};
    GfxVector3 m_vTarget{};
    float m_fFov = 0.0f;
    float m_fFar = 0.0f;
    float m_fViewDistance = 0.0f;
    float m_fNear = 0.0f;
};

// A plane of the view frustum: a point p is inside when n . p + d <= 0.
struct KCameraPlane
{
    GfxVector3 m_vNormal{};
    float m_fD = 0.0f;
};

// The running camera shake.
struct KCameraShake
{
    float m_fDuration = 0.0f;
    float m_fElapsed = 0.0f;
    float m_fAmplitude = 0.0f;
    float m_fMinAmplitude = 0.0f;
    float m_fFrequency = 0.0f;
    float m_fDecay = 0.0f;
    std::uint32_t m_uFrames = 0;
    GfxVector3 m_vEyeVelocity{};
    GfxVector3 m_vTargetVelocity{};
    std::int8_t m_aiSigns[3] = {};
};

// The camera service (1, 3; class word 193; priority 90): the view of the
// legacy game. It holds the level's cameras and camera sectors, keeps one
// active camera, follows a node (normally the controlled hero's), picks the
// camera from the sector holding the followed point, blends from one camera
// to the next over a timed transition (curves 0 linear, 1 cosine, 2
// quadratic, 3 square root), smooths what the active camera asks for with
// springs and framing boxes, keeps the eye out of walls and grounds, adds
// shakes and writes the result to the legacy screen: field of view, view
// node, far, view and near distances. It publishes the six planes of the
// view frustum. One instance, in the registry's camera entry while it
// lives. Main thread only.
//
// Level record (kind 0): flags, camera list, sector list, the 20 level
// cameras, the embedded current view (a camera record), the 20 level nodes,
// 40 reserved bytes, the damping, stiffness, framing lower and framing upper
// tables (13 vectors each), 13 reserved floats, the framing gains (13
// floats), the front and eye volumes, 16 reserved bytes, then distance
// stiffness, distance damping, probe width, reference height, the
// clearance vector, ledge stiffness, vertical stiffness and vertical
// damping. A short record fails the load; so does a camera or sector list
// that loops (at Prepare).
class CKSrvCamera : public IKService
{
public:
    static constexpr int ClassId = 3;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(1, ClassId);
    static constexpr int LevelSlots = 20;
    static constexpr int ProfileRows = CKCamera::ProfileRows;
    static constexpr int MessageContacts = 0x300;
    static constexpr int MessageSnapBehind = 0x600;
    static constexpr int MessageSwingBehind = 0x601;

    // Service flags.
    static constexpr std::uint32_t FlagLockX = 1u << 0;
    static constexpr std::uint32_t FlagHeightRequested = 1u << 1;
    static constexpr std::uint32_t FlagLockZ = 1u << 2;
    static constexpr std::uint32_t FlagFixedPoint = 1u << 6;
    static constexpr std::uint32_t FlagSavedFixedPoint = 1u << 7;
    static constexpr std::uint32_t FlagEyeContact = 1u << 8;
    static constexpr std::uint32_t FlagTransition = 1u << 9;
    static constexpr std::uint32_t FlagSectors = 1u << 10;
    static constexpr std::uint32_t FlagRestoreFov = 1u << 11;
    static constexpr std::uint32_t FlagShake = 1u << 12;
    static constexpr std::uint32_t FlagKeptView = 1u << 13;
    static constexpr std::uint32_t FlagOverhang = 1u << 14;
    static constexpr std::uint32_t FlagGroundClamped = 1u << 15;
    static constexpr std::uint32_t FlagWallMoved = 1u << 16;
    static constexpr std::uint32_t FlagHeightActive = 1u << 17;
    static constexpr std::uint32_t FlagRestartHold = 1u << 18;
    static constexpr std::uint32_t FlagGroundUnder = 1u << 19;
    static constexpr std::uint32_t FlagAtRest = 1u << 20;
    static constexpr std::uint32_t FlagLedgeHold = 1u << 21;
    static constexpr std::uint32_t FlagDrift = 1u << 22;
    static constexpr std::uint32_t FlagSweepBlocked = 1u << 23;
    static constexpr std::uint32_t FlagDampedEye = 1u << 24;
    static constexpr std::uint32_t FlagEyeContactBefore = 1u << 26;
    static constexpr std::uint32_t FlagGroundUnderBefore = 1u << 27;
    static constexpr std::uint32_t FlagsTargetChange = 0x3Fu; // bits 0 to 5
    static constexpr std::uint32_t FlagsClient = 0xF0000000u; // bits 28 to 31
    static constexpr std::uint32_t FlagsPresetRequest = 0xC0000000u;

    CKSrvCamera();
    ~CKSrvCamera() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKService::IsKindOf(a_uClassWord);
    }
    // Forgets every level object (tables, lists, cameras, sector, nodes,
    // volumes) and destroys the owned objects through the factory.
    void Clear() override;
    int GetClassCategory() const override { return 1; }
    int GetClassId() const override { return ClassId; }
    // Family 3 code 0: the collision service's pair contacts of this frame
    // (the first CSPairContactLink): the eye volume's pushes out of volumes
    // of kind-mask bit 10 are summed;
    // family 6: 0 snap, 1 swing the active camera behind its target.
    // Answers 0.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers with the saving manager, then resets every camera
    // and sector; kinds 4 to 6 reach the sectors. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // The record for kind 0; every kind then turns sector choice on and
    // drops a kept view. 1; 0 on a short record.
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Ends height smoothing. 1; 0 when the camera or sector list loops.
    int Prepare(int a_iKind) override;
    void Start() override;
    void Restart() override;
    void Stop() override;
    void Pause() override;
    void Resume() override;
    void Update(IKTime* a_pTime) override;
    // Takes the screen and its view node. 1.
    int Init() override;
    void Shutdown() override;
    void ReleaseLevel() override;

    // What clients do to the service.
    // Switches to a camera at the next update over a duration (0: a cut).
    void SwitchTo(CKCamera* a_pCamera, float a_fDuration, std::uint8_t a_uCurve);
    void FollowNode(float a_fDuration, CSGLeaf* a_pNode, bool a_bRestart);
    void FollowPoint(float a_fDuration, const GfxVector3& a_rPoint, bool a_bRestart);
    void RestoreTarget(float a_fDuration, bool a_bRestart);
    // The screen from the camera's initial view, at once.
    void ApplyCamera(const CKCamera* a_pCamera);
    // The current level slot's camera and node (none outside 0 to 19).
    CKCamera* GetLevelCamera() const;
    CSGLeaf* GetLevelNode() const;
    void SetViewAtRest(bool a_bAtRest);
    // A period of less than one frame counts as one.
    void RequestShake(float a_fAmplitude, float a_fMinAmplitude, int a_iPeriodFrames, float a_fDuration,
                      float a_fDecay);
    void RequestHeightSmoothing();
    // The camera's own field of view back when a temporary one was set
    // (FlagRestoreFov); nothing otherwise.
    void GiveBackInitialFov(CKCamera* a_pCamera);
    void ReleaseHeightSmoothing() { m_uFlags &= ~FlagHeightRequested; }

    // Small operations.
    GfxVector3* DampingRow(int a_iRow) { return &m_avDamping[RowIndex(a_iRow)]; }
    GfxVector3* StiffnessRow(int a_iRow) { return &m_avStiffness[RowIndex(a_iRow)]; }
    GfxVector3* FramingLowerRow(int a_iRow) { return &m_avFramingLower[RowIndex(a_iRow)]; }
    GfxVector3* FramingUpperRow(int a_iRow) { return &m_avFramingUpper[RowIndex(a_iRow)]; }
    float* FramingGainRow(int a_iRow) { return &m_afFramingGain[RowIndex(a_iRow)]; }
    void SetLedgeHold(bool a_b) { SetFlag(FlagLedgeHold, a_b); }
    void SetDrift(bool a_b) { SetFlag(FlagDrift, a_b); }
    void SetSweepBlocked(bool a_b) { SetFlag(FlagSweepBlocked, a_b); }
    void SetDampedEye(bool a_b) { SetFlag(FlagDampedEye, a_b); }
    // Bits 30-31 from the low two bits of the value; bits 28-29 cleared.
    void SetPresetRequest(std::uint32_t a_uRequest)
    {
        m_uFlags = (m_uFlags & ~FlagsClient) | ((a_uRequest & 3u) << 30);
    }
    // The followed node's world at and up rows ((0, 0, 1) and (0, 1, 0)
    // without a node).
    GfxVector3 GetFollowedAt() const;
    GfxVector3 GetFollowedUp() const;
    void GetVerticalSpring(float& a_rfStiffness, float& a_rfDamping) const
    {
        a_rfStiffness = m_fVerticalStiffness;
        a_rfDamping = m_fVerticalDamping;
    }
    // The value (0 to 255) of action i of the "Camera" map; 0 without one.
    std::uint8_t GetCameraAction(int a_iAction) const;
    void SetCameraInput(const CKInputDico* a_pInput) { m_pCameraInput = a_pInput; }
    const CKInputDico* GetCameraInput() const { return m_pCameraInput; }
    bool HasFlag(std::uint32_t a_uFlag) const { return (m_uFlags & a_uFlag) != 0; }
    void SetFlag(std::uint32_t a_uFlag, bool a_b)
    {
        m_uFlags = a_b ? m_uFlags | a_uFlag : m_uFlags & ~a_uFlag;
    }
    // Sets bit 20 when bits 9, 21 and 22 are all clear.
    void SetAtRestWhenAllowed()
    {
        if (!(m_uFlags & (FlagTransition | FlagLedgeHold | FlagDrift)))
            m_uFlags |= FlagAtRest;
    }
    const KCameraPlane* GetFrustumPlanes() const { return m_aoFrustum; }
    // Inside all six planes.
    bool IsInFrustum(const GfxVector3& a_rPoint) const;
    CKCameraSector* GetCurrentSector() const { return m_pCurrentSector; }
    CKCamera& GetCurrentView() { return m_oView; }

    // One integration step of a spring whose value stays within 0 and the
    // upper limit.
    static void SpringStep(KCameraSpring& a_rSpring, float a_fStiffness, float a_fDamping, float a_fStep,
                           float a_fUpper);

    // The smoothing steps of the camera step (each camera step, in order).
    void SmoothHeight(GfxVector3& a_rFollowed, float a_fDt);
    void FrameTarget(const GfxVector3& a_rTarget, float a_fDt);
    void RunEyeChain(const GfxVector3& a_rEye, float a_fDt);

    // The corrections against the level's geometry.
    void ResetCorrection();
    void WallTest(GfxVector3& a_rEye, const GfxVector3& a_rReference);
    void GroundClamp(GfxVector3& a_rEye, const GfxVector3& a_rTarget);
    void LedgeClamp(GfxVector3& a_rEye, const GfxVector3& a_rTarget);
    // The legacy game's fixed frame time, the step of the ledge spring.
    static constexpr float LegacyFrameTime = 0.02f;

    std::uint32_t m_uFlags = 0;
    CKCamera* m_apLevelCameras[LevelSlots] = {};
    CSGLeaf* m_apLevelNodes[LevelSlots] = {};
    CScreen* m_pScreen = nullptr;
    CSGMovable* m_pViewNode = nullptr;
    CKCamera* m_pCameraList = nullptr;
    CKCameraSector* m_pSectorList = nullptr;
    std::vector<IKBaseClass*> m_vOwnedObjects;
    CKCamera* m_pPendingCamera = nullptr;
    CKCamera* m_pActiveCamera = nullptr;
    CKCamera* m_pPreviousCamera = nullptr;
    CKCamera m_oView;
    GfxVector3 m_vViewDirection{0.0f, 0.0f, 1.0f};
    KCameraOutput m_oTransitionStart;
    float m_fTransitionDuration = 0.0f;
    float m_fTransitionElapsed = 0.0f;
    float m_fPendingDuration = 0.0f;
    std::uint8_t m_uPendingCurve = 0;
    std::uint8_t m_uTransitionCurve = 0;
    CSGLeaf* m_pFollowedNode = nullptr;
    CSGLeaf* m_pSavedNode = nullptr;
    GfxVector3 m_vFollowedPoint{};
    GfxVector3 m_vBlendFrom{};
    float m_afReservedA[3] = {};
    float m_afReservedB[7] = {};
    float m_fBlendDuration = 0.0f;
    float m_fBlendElapsed = 0.0f;
    GfxVector3 m_vKeptEye{};
    GfxVector3 m_vViewRight{1.0f, 0.0f, 0.0f};
    GfxVector3 m_vViewUp{0.0f, 1.0f, 0.0f};
    GfxVector3 m_vViewForward{0.0f, 0.0f, 1.0f};
    GfxVector3 m_avDamping[ProfileRows] = {};
    GfxVector3 m_avStiffness[ProfileRows] = {};
    GfxVector3 m_avFramingLower[ProfileRows] = {};
    GfxVector3 m_avFramingUpper[ProfileRows] = {};
    float m_afReservedC[ProfileRows] = {};
    float m_afFramingGain[ProfileRows] = {};
    GfxVector3 m_vTargetFramingVelocity{};
    GfxVector3 m_vEyeFramingVelocity{};
    GfxVector3 m_vLockedPoint{};
    KCameraCorrectionState m_oCorrection;
    CKCameraSector* m_pCurrentSector = nullptr;
    KCameraPlane m_aoFrustum[6];
    GfxVector3 m_vFixedPoint{};
    GfxVector3 m_vSavedFixedPoint{};
    GfxVector3 m_vCorrectedEye{};
    GfxVector3 m_vCorrectedTarget{};
    const CKInputDico* m_pCameraInput = nullptr;
    GfxVector3 m_vEyeMotionSum{};
    std::uint32_t m_uJitterFrames = 0;
    float m_fEyePathLength = 0.0f;
    GfxVector3 m_vPreviousFollowedPoint{};
    GfxVector3 m_vFollowedDrift{};
    KCameraOutput m_oLastOutput;
    IKBoundingVolume* m_pFrontVolume = nullptr;
    IKBoundingVolume* m_pEyeVolume = nullptr;
    float m_afReservedD[3] = {};
    std::uint32_t m_auReservedD[2] = {};
    GfxVector3 m_vContactPush{};
    KCameraSpring m_oDistanceSpring;
    float m_fDistanceStiffness = 0.0f;
    float m_fLedgeStiffness = 0.0f;
    float m_fDistanceDamping = 0.0f;
    std::uint32_t m_uDistanceFrames = 200;
    float m_fProbeWidth = 0.0f;
    float m_fReferenceHeight = 0.0f;
    GfxVector3 m_vClearance{};
    GfxVector3 m_vReferenceDirection{};
    GfxVector3 m_vSideVector{0.0f, 1.0f, 0.0f};
    float m_fHalfWidthSlope = 0.0f;
    float m_fHalfHeightSlope = 0.0f;
    KCameraShake m_oShake;
    float m_fVerticalStiffness = 25.0f;
    float m_fVerticalDamping = 5.0f;
    GfxVector3 m_vSmoothedPoint{};
    GfxVector3 m_vHeightReference{};
    GfxVector3 m_vHeightAxis{0.0f, 1.0f, 0.0f};
    KCameraSpring m_oHeightSpring;
    // The followed point raised by the reference height, this update.
    GfxVector3 m_vReferencePoint{};

private:
    // What a ground contact did to the eye: set above it (ground clamp bits
    // 15 and 19 set), put under it (bit 15 set, bit 19 cleared, or kept),
    // left above it (both cleared), or nothing.
    enum EClamp : int
    {
        ClampNone,
        ClampAboveSet,
        ClampBelowClearUnder,
        ClampBelowKeepUnder,
        ClampClear
    };
    // The eye volume's radius (0 without an eye volume).
    float EyeVolumeRadius() const;
    // Ground probe A (or B for the ledge) under the eye from a height: its
    // tolerances set from the eye's height difference (answered in
    // a_rfDy); true when a ground was found.
    bool ProbeUnderEye(const GfxVector3& a_rEye, float a_fFromY, bool a_bLedge, float& a_rfDy);
    EClamp ClampToContact(GfxVector3& a_rEye, const GfxVector3& a_rTarget, const CSGroundContact& a_rContact,
                          float a_fDy, bool a_bLedge);
    static int RowIndex(int a_iRow) { return a_iRow >= 0 && a_iRow < ProfileRows ? a_iRow : 0; }
    void StartOrRestart(bool a_bRestart);
    GfxVector3 ReadFollowedPoint() const;
    void ReadFollowedAndReference();
    void SaveTarget();
    void StartTargetBlend(float a_fDuration, bool a_bRestart);
    void ResetHeightSpring() { m_oHeightSpring = KCameraSpring{}; }
    // The first enabled sector whose box holds the point, or null.
    CKCameraSector* FindSector(const GfxVector3& a_rPoint) const;
    void ChooseSector(const GfxVector3& a_rUnblended);
    void TakeCameraView(const CKCamera& a_rCamera, bool a_bWithUp);
    void SwitchToPending(const GfxVector3& a_rUnblended, float a_fDt, int& a_riSteps);
    void CameraStep(IKTime* a_pTime, float a_fDt);
    KCameraOutput Transition(float a_fDt);
    void Shake(KCameraOutput& a_rOutput, float a_fDt);
    void WriteOutput(const KCameraOutput& a_rOutput);
    void ComputeFrustum();
    void PlaceVolumes(const GfxVector3& a_rFront, const GfxVector3& a_rEye);
    void EnableVolumes(bool a_bEnable);
    void OnContacts(void* a_pParameter);
    void ClearShake() { m_uFlags &= ~FlagShake; }
    // The screen's view window at unit distance (the half slopes without
    // a screen).
    GfxVector2 ViewWindow() const;
};

// The camera service of the registry, or null.
CKSrvCamera* KGetCameraService();

// The input's map named "Camera": its cell of action group 0, or null
// without an input or such a map.
const CKInputDico* KFindCameraInput(CKInput* a_pInput);

// Turns a view node to look at a point (its y axis kept up); nothing when
// the point is at the node or straight above or below it (within about 7.6
// degrees).
void KOrientViewNodeToPoint(CSGMovable* a_pNode, const GfxVector3& a_rPoint);
