#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/oSParticle.h"

#include <cstdint>

class oCGameScene;
class oI3dGraphNode;
class oIDebugDrawer;

// The particles an effector changes in one update: the live records of a
// tank, first to last.
struct oSParticleStorage
{
    oSParticle* m_pParticles = nullptr;
    std::uint32_t m_uCount = 0;
};

// What an effect hands its effectors each update: the frame time, the
// scene it runs in and the effect's placement.
struct oSParticleUpdateContext
{
    oSTime m_oTime;
    oCGameScene* m_pScene = nullptr;
    // The effect's world matrix (rows 0 to 2: its axes, row 3: its position).
    oCMatrix4 m_m4World;
    // The particle of another effect this one follows (sub-effects), or null.
    const oSParticle* m_pParentParticle = nullptr;
    // The node the effect is attached to, or null.
    oI3dGraphNode* m_pNode = nullptr;
    // The effect's target position.
    oCVec3 m_v3TargetPosition;
};

// The stored side of a particle effector (class 0x04BC30AA): its active
// flag, then what each kind adds. Stored form: the flag (bool).
class oI3dParticleEffectorSetting : public oIRsSettings
{
    oMETA_CLASS_DECLARE(oI3dParticleEffectorSetting);

public:
    static constexpr std::uint32_t ClassId = 0x04BC30AA;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    // How far a particle of half size a_fExtent reaches once this effector
    // changed it (a size ramp may enlarge it); the base leaves it.
    virtual float AdjustMaxParticleExtent(float a_fExtent) const { return a_fExtent; }

    bool GetActive() const { return m_bActive; }
    void UiSetActive(bool a_bActive) { m_bActive = a_bActive; }

    bool m_bActive = true;
};

// The running side of a particle effector (class 0x001DA1D4): once an update
// it changes the particles of its effect's storage. Inactive runtimes are
// skipped by their effect.
class oI3dParticleEffector : public oIRsRuntime
{
    oMETA_CLASS_DECLARE(oI3dParticleEffector);

public:
    static constexpr std::uint32_t ClassId = 0x001DA1D4;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    std::uint32_t GetClassHash() const override { return ClassId; }

    virtual void Apply(oSParticleStorage& a_rStorage, const oSParticleUpdateContext& a_rContext) = 0;
    // Gives a particle just born in the effect its first values; nothing here.
    virtual void InitParticle(oSParticle& /*a_rParticle*/) {}
    // The effect stopped (its particles cleared when a_bClear); nothing here.
    virtual void OnStop(bool /*a_bClear*/) {}
    // Whether the effect's update may run on a worker thread.
    virtual bool IsParallelSafe() const { return true; }
    virtual void DebugDraw(oIDebugDrawer& /*a_rDrawer*/, uint32_t /*a_uFlags*/, oI3dGraphNode* /*a_pNode*/,
                           const oCMatrix4& /*a_m4World*/)
    {
    }

    bool IsActive() const { return m_bActive; }

    // The generator state the effector draws from: the calling thread's
    // shared effector word (1 on each thread's first use) unless its effect
    // points it at the effect's own. Null points it back at the shared word.
    void SetRandomState(std::uint32_t* a_puState) { m_puRandomState = a_puState; }
    std::uint32_t* GetRandomState() const { return m_puRandomState ? m_puRandomState : &SharedRandomState(); }
    static std::uint32_t& SharedRandomState();
    // One 15-bit draw (0 to 32767) of the effects' generator.
    std::uint32_t DrawRaw()
    {
        std::uint32_t& ruState = *GetRandomState();
        ruState = ruState * 214013u + 2531011u;
        return (ruState >> 16) & 0x7FFFu;
    }

protected:
    // Takes the settings' active flag.
    void OnSettingsSet() override;

    bool m_bActive = true;
    std::uint32_t* m_puRandomState = nullptr;
};
