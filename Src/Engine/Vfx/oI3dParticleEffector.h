#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"
#include "Common/Kernel/Time/oSTime.h"
#include "Engine/Render/Pipeline/oRenderSettingsRuntimes.h"
#include "Engine/Vfx/oSParticle.h"

#include <cstdint>

class oCGameScene;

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

    bool IsActive() const { return m_bActive; }

protected:
    // Takes the settings' active flag.
    void OnSettingsSet() override;

    bool m_bActive = true;
};
