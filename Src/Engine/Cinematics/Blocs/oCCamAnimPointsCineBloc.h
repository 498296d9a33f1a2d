#pragma once

#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oEasing.h"
#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Camera/Objects/Modifiers/oCFogCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCNearFarCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCPositionCameraModifier.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"
#include "Engine/World/GameObjects/Standard/oCCurve3dGo.h"

class oCCamera;
class oCMatrix4;

// How the point shot travels ("Cam Anim Shot", class 0x11985694; value v
// has the identifier 0x11985695 + v).
namespace oSCamAnimShot
{
enum EType : std::int32_t
{
    Linear = 0,                   // eye and target on straight lines
    Orbit = 1,                    // the eye turns around the start target
    Rotation = 2,                 // the eye stays, the view turns
    LateralTracking = 3,          // the eye keeps its offset to the moving target
    DistanceTracking = 4,         // the eye travels along the start view
    Static = 5,                   // the start eye and target throughout
    OrbitWithTargetMovement = 6,  // an orbit about a moving pivot
    Spline = 7,                   // along two curve objects
    Last = Spline,
};
}
oMETA_ENUM_DECLARE(oSCamAnimShot::EType);

// A camera shot from a few points (class 0x07FAE6BB, version 1.15, "Camera
// point animation"): start and end eye and target, stored or taken from
// objects, placed by a reference object or the cinematic's placement, and a
// shot kind that says how the camera travels between them over the bloc's
// duration with its ease; roll and field of view go from their start to
// their end values. It may blend in (from the camera shown at its start)
// and out, override the near and far planes and the fog. It writes through
// modifiers under the cinematic's "Camera Root" bloc's modifier (or the
// camera context's root), in the tree exactly between start and stop, or
// straight to the game's main camera record without a tree. A skip never
// starts it.
//
// Unregistering takes the modifiers out of any tree, releases the object
// pointers and forgets the placement and the tree.
//
// Stored form: see Serialize. A stored "oCCineBlocCamAnimPoints" of
// version 1.1 loads as this class.
class oCCamAnimPointsCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCCamAnimPointsCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x07FAE6BB;
    static constexpr std::uint16_t VersionMinor = 15;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCamAnimPointsCineBloc();
    oCCamAnimPointsCineBloc(const oCCamAnimPointsCineBloc&) = delete;

    // Keyless: the duration bloc's; the four points (version 1.0: start eye,
    // a rotation, end eye, a rotation; the targets keep their defaults);
    // the ease (before 1.8 a flag: InOutSine or Linear); start field of
    // view, start and end roll; from 1.2 the near/far override and planes;
    // 1.3 blend-in time; 1.4 fog mode, distances and colour; 1.5 blend-out
    // time; 1.6 the cinematic-placement flag; 1.7 the reference pointer;
    // 1.9 the four point pointers, shot, keep distance, tracking distance,
    // end field of view (before: the start one) and the objects flag; 1.10
    // both ramp eases and blend from previous camera; 1.12 the pairs flag
    // and pair A; 1.13 pair B (before: near and far); 1.14 the curve
    // pointers; 1.15 the follow and orbit flags. Eases above 30, shots above
    // 7 and non-finite values fail the load; a refused file leaves the
    // values (not the pointers) as they were.
    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    void Register() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    bool IsIgnoredOnSkip() const override { return true; }
    void BuildTimelineCurve(oCTVector<oCVec2>& a_rvPoints) const override;
    void Translate(const oCVec3& a_rv3Offset) override;
    void DrawGizmo(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions, float a_fLocalTime) override;

    // The shot at a local time, before any blend: eye, target, field of
    // view and roll.
    struct oSShot
    {
        oCVec3 m_v3Eye;
        oCVec3 m_v3Target;
        float m_fFieldOfView = 70.0f;
        float m_fRoll = 0.0f;
    };
    oSShot EvaluateShot(float a_fLocalTime) const;
    // The four placed points: start eye, start target, end eye, end target.
    void GetWorldPoints(oCVec3 (&a_rav3Out)[4]) const;
    // The position modifier's weight at a local time (1 without blends).
    float GetWeight(float a_fLocalTime) const;

    const oCPositionCameraModifier& GetPositionModifier() const { return m_oPosition; }
    const oCNearFarCameraModifier& GetNearFarModifier() const { return m_oNearFar; }
    const oCFogCameraModifier& GetFogModifier() const { return m_oFog; }
    oCCameraModifier* GetTargetModifier() const { return m_pTargetModifier; }

    // Editing operations for tools: from the main camera record of the
    // cinematic's scene. The refusals of the shots that cannot take the
    // change say so in a message box.
    void SetStartFieldOfViewFromCamera();
    void SetEndFieldOfViewFromCamera();
    void SetStartEyeAndTargetFromCamera();
    void SetEndEyeAndTargetFromCamera();
    // After a confirmation, the stored points onto the point objects.
    void CopyPointsToObjects();

    oSEase::EType m_eEase = oSEase::InOutSine;
    std::int32_t m_iShot = oSCamAnimShot::Linear;
    bool m_bUseGameObjects = false;
    oCTGoPtrImpl<oCGameObject> m_pReference;
    bool m_bUseCinematicPlacement = false;
    oCVec3 m_v3StartEye{5.0f, 0.0f, 0.0f};
    oCVec3 m_v3StartTarget{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3EndEye{0.0f, 0.0f, 5.0f};
    oCVec3 m_v3EndTarget{0.0f, 0.0f, 0.0f};
    // Start eye, start target, end eye, end target.
    oCTGoPtrImpl<oCGameObject> m_apPoints[4];
    oCTGoPtrImpl<oCCurve3dGo> m_pEyeCurve;
    oCTGoPtrImpl<oCCurve3dGo> m_pTargetCurve;
    bool m_bFollowTargetCurve = false;
    bool m_bOrbitTargetCurve = false;
    bool m_bKeepDistance = false;
    float m_fTrackingDistance = 5.0f;
    float m_fStartRoll = 0.0f; // radians
    float m_fEndRoll = 0.0f;
    float m_fStartFieldOfView = 70.0f; // degrees
    float m_fEndFieldOfView = 70.0f;
    float m_fBlendInTime = 0.0f;
    float m_fBlendOutTime = 0.0f;
    oSEase::EType m_eBlendInEase = oSEase::InOutSine;
    oSEase::EType m_eBlendOutEase = oSEase::InOutSine;
    bool m_bBlendFromPreviousCamera = false;
    bool m_bOverrideNearFar = false;
    float m_fNear = 1.0f;
    float m_fFar = 5000.0f;
    // Stored with the bloc; nothing reads them.
    bool m_bGlobalPairs = false;
    float m_afPairA[2] = {50.0f, 50.0f};
    float m_afPairB[2] = {1.0f, 100.0f};
    // 0 fog off, 1 fog on, 2 fog left alone.
    std::uint32_t m_uFogMode = 2;
    float m_fFogNear = 0.0f;
    float m_fFogFar = 0.0f;
    oCColor m_cFogColor{1.0f, 1.0f, 1.0f, 1.0f};

private:
    // Every pointer of the bloc, for linking and releasing together.
    template <class TFn> void ForEachPointer(TFn a_fnDo);
    oCCameraModifier* FindTargetModifier();
    oCCamera* GetMainCamera() const;
    void SetPointsFromCamera(bool a_bEnd);
    void WritePoint(int a_iPoint, const oCVec3& a_rv3World);

    const oCMatrix4* m_pPlacement = nullptr;
    oCCameraModifier* m_pTargetModifier = nullptr;
    oSCamRootLink m_oRootBloc;
    oCPositionCameraModifier m_oPosition;
    oCNearFarCameraModifier m_oNearFar;
    oCFogCameraModifier m_oFog;
    oCVec3 m_v3CapturedEye{0.0f, 0.0f, 0.0f};
    oCVec3 m_v3CapturedTarget{0.0f, 0.0f, 0.0f};
    float m_fCapturedFieldOfView = 0.0f;
    // Ends with the bloc: the copy of the points onto their objects stands
    // on it while their listeners run.
    oCLifeAnchor m_oLife;
};
