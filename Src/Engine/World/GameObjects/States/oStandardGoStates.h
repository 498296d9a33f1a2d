#pragma once

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec3.h"
#include "Kernel/Text/oCTriBool.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

#include <cstdint>

// The saved states of the standard game objects: the timer, the detector,
// the basic signal, the toggles, the counter, the lights and the static mesh. Each is a plain record of the values its
// owner needs to resume; the owners copy them out (SaveState) and back
// (LoadState). Values are stored in the order of their members, without
// keys.

class oCTimerGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCTimerGoState);

public:
    static constexpr std::uint32_t ClassId = 0x08855C69;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t m_uRunLoopsLeft = 0;
    std::uint32_t m_uRunLoopDone = 0;
    float m_fRunLoopsDuration = 0.0f;     // seconds per loop
    float m_fCurrentLoopTimeLeft = 0.0f;  // seconds; above 0 while the timer runs
};

class oCGoStateDetectorGo : public oIGoState
{
    oMETA_CLASS_DECLARE(oCGoStateDetectorGo);

public:
    static constexpr std::uint32_t ClassId = 0x06E65D74;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = false; // detection enabled
};

class oCGoStateBasicSignalGo : public oIGoState
{
    oMETA_CLASS_DECLARE(oCGoStateBasicSignalGo);

public:
    static constexpr std::uint32_t ClassId = 0x08CC6660;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bActive = false; // signal active
};

// Class version 1.1: data of 1.0 has no camera flag (it reads as true).
class oCToggleGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCToggleGoState);

public:
    static constexpr std::uint32_t ClassId = 0x077183E8;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bCurrentValue = false;
};

class oCMultiToggleGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCMultiToggleGoState);

public:
    static constexpr std::uint32_t ClassId = 0x08338FA0;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    std::uint32_t m_uCurrentValue = 0;
};

// The counter's current value.
class oCCounterGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCCounterGoState);

public:
    static constexpr std::uint32_t ClassId = 0x08142727;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    std::int32_t m_iCurrentValue = 0;
};

class oCGoStateBaseLight : public oIGoState
{
    oMETA_CLASS_DECLARE(oCGoStateBaseLight);

public:
    static constexpr std::uint32_t ClassId = 0x06AD825A;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bVisible = false;
    bool m_bCameraEnabled = true;
};

// The decal's saved state (oCDecalGo's): its visibility.
class oCDecalGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCDecalGoState);

public:
    static constexpr std::uint32_t ClassId = 124881075;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bVisible = true;
};

// The static mesh's saved state (oCStaticMeshGO's). Class version 1.2: the
// self-illumination from 1.1 on, the run-time placement from 1.2 on; older
// data leaves the later values at their defaults.
class oCGoStateStaticMesh : public oIGoState
{
    oMETA_CLASS_DECLARE(oCGoStateStaticMesh);

public:
    static constexpr std::uint32_t ClassId = 112459609;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bVisible = true;
    // Not set (Default): loading leaves the self-illumination alone.
    oCTriBool m_bSelfIllumActivated;
    // The world placement, kept only when its flag is set.
    bool m_bSaveRuntimePosition = false;
    oCVec3 m_v3RuntimePosition{0.0f, 0.0f, 0.0f};
    bool m_bSaveRuntimeOrientation = false;
    oCQuaternion m_qRuntimeOrientation{0.0f, 0.0f, 0.0f, 1.0f};
};
