#pragma once

#include "Kernel/Math/oCExtentUnion.h"
#include "Common/Reflection/oCTypedPtr.h"
#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/Pointers/oCGoPtrList.h"

struct oSTime;

// The detector game object: watches its targets and fires its signals when
// they enter, stay in and leave an extent carried by the detector's own
// position and rotation. "Inside" means one target inside, or every target
// inside in all-targets mode (an empty list then counts as inside; a target
// that names no object counts as outside).
//
// An active detector is in the scene's array step 8220 (priority 40,
// serial). Each run of the step tests the targets: becoming inside fires
// enter then inside (and, with auto-deactivation, leaves the step), staying
// inside fires inside, stopping to be inside fires exit. The inside flag
// outlives activation: a detector switched on again with its targets still
// inside fires inside at once and no enter.
//
// The world setters move the current transform (what detection uses); the
// stored setters move both.
class oCDetectorGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCDetectorGo);

public:
    static constexpr std::uint32_t ClassId = 8220;
    static constexpr std::uint32_t VersionMinor = 3;
    static constexpr std::int32_t UpdatePriority = 40;

    oMETA_CLASS_VIRTUALS() static void RegisterMembers(oCMetaClass* a_pClass);

    oCDetectorGo();
    oCDetectorGo(const oCDetectorGo&) = delete;

    // The position-rotation part, the active-on-start flag, (minor 0: an
    // old box, dropped; minors 0 to 2: the single target, appended to the
    // list), the enter, inside and exit signals, then the extent (from minor
    // 1), the auto-deactivation flag (from minor 2), the target list and the
    // all-targets flag (from minor 3).
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport) override;
    // The base; current transform := stored; joins the step when active on
    // start.
    void GameStart() override;
    // Out of the step, then the base.
    void GameStop() override;
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The extent's box in the current frame.
    void GetBounds(oCBox3& a_rOut) const override;

    // oCGoStateDetectorGo.
    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    // Joins or leaves the step when the saved value differs.
    void LoadState(oIGoState* a_pState) override;

    void SetPosition(const oCVec3& a_rv3Position) override;
    void SetRotation(const oCQuaternion& a_rqRotation) override;
    oCVec3 GetWorldPosition() const override { return m_v3CurrentPosition; }
    oCQuaternion GetWorldRotation() const override { return m_qCurrentRotation; }
    void SetWorldPosition(const oCVec3& a_rv3Position) override { m_v3CurrentPosition = a_rv3Position; }
    void SetWorldRotation(const oCQuaternion& a_rqRotation) override;

    // The detection step's member.
    void GameUpdateDetector(const oSTime& a_rTime);
    // The targets test on the current transform.
    bool AreTargetsInside() const;
    // A world point in the detector's current frame.
    oCVec3 WorldToLocal(const oCVec3& a_rv3Point) const;
    const oCVec3& GetRow(std::uint32_t a_uRow) const { return m_av3Rows[a_uRow]; }
    bool IsActive() const { return m_bActive; }
    bool IsInside() const { return m_bInside; }
    // Fires the enter signal as the detector would.
    void FireEnter() { Fire(m_oEnterSignal); }

    // --- Script methods (oStandardGoScript.cpp) ------------------------------------
    void Sc_EnableDetection();
    void Sc_DisableDetection();
    // Active and inside.
    bool Sc_ContainsTarget() { return m_bActive && m_bInside; }
    // The first target with its meta class while the list is linked (null
    // when that entry names no object); null for an empty or unlinked list.
    oCTypedPtr Sc_GetFirstTarget();
    // Publishes the methods above (from RegisterMembers).
    static void RegisterMethods(oCMetaClass* a_pClass);

    // Stored options.
    bool m_bActiveOnStart = true;
    bool m_bAutoDeactivate = false;
    oCTGoPtrList<oCGameObject> m_vpTargets;
    bool m_bAllTargets = false;
    oCGameCallSignal m_oEnterSignal;
    oCGameCallSignal m_oInsideSignal;
    oCGameCallSignal m_oExitSignal;
    oCExtentUnion m_oExtent;

private:
    void Fire(oCGameCallSignal& a_rSignal);
    void JoinStep();
    void LeaveStep();
    void ResetCurrent();
    void UpdateRows();
    oCMatrix4 CurrentFrame() const;

    oCVec3 m_v3CurrentPosition;
    oCQuaternion m_qCurrentRotation;
    oCVec3 m_av3Rows[3] = {{1.0f, 0.0f, 0.0f}, {0.0f, 1.0f, 0.0f}, {0.0f, 0.0f, 1.0f}};
    bool m_bInside = false;
    bool m_bActive = false;
};
