#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTString.h"
#include "Kernel/Time/oSTime.h"
#include "Engine/World/GameObjects/Periphery/oCGoBoneAttach.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

#include <climits>
#include <cstdint>

// Keeps one object (the follower) on a named bone of an animated mesh that
// another object (the target) carries ("Bone attach", class 0x7282682,
// version 1.1). The attachment record resolves the target, the bone and
// the follower at registration and again after it; while attached the
// object is in a serial step that runs after every other step but the
// local-transform one (priority INT_MIN + 1, identifier its class
// identifier), shared by every attached bone-attach object of the scene and
// dropped with its last member. Each run puts the follower on the bone's
// final pose and, when asked, gives it the target's visibility.
//
// Attaching needs a resolved attachment (target, bone and follower); a
// refusal leaves the object detached with its diagnostic in
// GetDiagnostic(), also written to the console as "<object name>: <text>". Attaching does not resolve again: an object that failed
// stays unable to attach until it is registered again.
//
// Stored form, keyless: the game object, the record, the attach-on-start
// flag, then (minor 1 on) the visibility switch; older data keeps it off.
class oCBoneAttachGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oCBoneAttachGo);

public:
    static constexpr std::uint32_t ClassId = 0x7282682;
    static constexpr std::uint16_t VersionMinor = 1;
    static constexpr std::int32_t StepPriority = INT_MIN + 1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBoneAttachGo();
    oCBoneAttachGo(const oCBoneAttachGo&) = delete;
    oCBoneAttachGo& operator=(const oCBoneAttachGo&) = delete;
    ~oCBoneAttachGo() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The name; without one the class label.
    void GetDisplayName(oCString& a_rOut) const override;
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    // The record's line to the bone only.
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;

    // Target, bone and follower all found.
    bool IsResolved() const;
    // Attached when resolved; otherwise the diagnostic "Cannot attach to
    // {target path}/{bone}" and nothing else.
    void Attach();
    // Into, respectively out of, the step without any test.
    void ForceAttach();
    void ForceDetach();

    bool Sc_IsAttached() const { return m_bAttached; }
    void Sc_ToggleAttachement();
    void Sc_SetAttached(bool a_bAttached);
    void Sc_Attach();
    void Sc_Detach();

    // The step's call: the follower onto the bone, then the visibility.
    void _ApplyTransform(const oSTime& a_rTime);

    bool IsAttached() const { return m_bAttached; }
    // The last refusal's text (attach on start or by script).
    const oCString& GetDiagnostic() const { return m_sDiagnostic; }

    bool m_bAttachedOnStart = true;
    oCGoBoneAttach m_oBoneAttach;
    bool m_bSyncVisibility = false;

private:
    static void RegisterMethods(oCMetaClass* a_pClass);
    void Detach();
    void SetDiagnostic(const char* a_pcFormat);

    bool m_bAttached = false;
    oCString m_sDiagnostic;
    oCLifeAnchor m_oLife;
};
