#pragma once

#include "Engine/Navigation/Objects/oCDetourAreaMarkGoCpt.h"
#include "Engine/World/GameObjects/Periphery/oCPosRotGo.h"
#include "Engine/World/GameObjects/States/oIGoState.h"

#include <cstdint>

// The saved choice of an area-mark object: whether its inverted value is
// the applied one.
class oCBasicDetourAreaMarkGoState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCBasicDetourAreaMarkGoState);

public:
    static constexpr std::uint32_t ClassId = 0x0D0E73F0;
    oMETA_CLASS_VIRTUALS()
    // "Basic Detour Area Mark state", version 1; nothing reflected.
    static void RegisterMembers(oCMetaClass* a_pClass);

    bool Serialize(oISerializer& a_rSerializer) override;

    bool m_bInverted = false;
};

// A placed area mark: a position-rotation object carrying one mark
// component (following the object), with script methods that apply its
// value, its inverted value or the other one of the two. At GameStart the
// choice of a loaded saved state is applied, else the plain value.
class oCBasicDetourAreaMarkGo : public oCPosRotGo
{
    oMETA_CLASS_DECLARE(oCBasicDetourAreaMarkGo);

public:
    static constexpr std::uint32_t ClassId = 3700;
    static constexpr std::uint16_t VersionMinor = 3;
    // The script methods' member identifiers.
    static constexpr std::uint32_t ApplyFlagsMethodId = 0x0D0D8070;
    static constexpr std::uint32_t ApplyInvertedFlagsMethodId = 0x0D0D8071;
    static constexpr std::uint32_t ToggleFlagsMethodId = 0x0D0D8072;

    oMETA_CLASS_VIRTUALS()
    // "Basic detour area mark", category "Detour", version 3, and the three
    // script methods.
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCBasicDetourAreaMarkGo();
    oCBasicDetourAreaMarkGo(const oCBasicDetourAreaMarkGo&) = delete;
    oCBasicDetourAreaMarkGo& operator=(const oCBasicDetourAreaMarkGo&) = delete;
    ~oCBasicDetourAreaMarkGo() override;

    // The placed object's part, the component embedded, from minor 3 the
    // oriented switch (minor 1 holds a box, read and dropped).
    bool Serialize(oISerializer& a_rSerializer) override;

    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    // The component's extent under the object's position and rotation.
    void GetBounds(oCBox3& a_rOut) const override;

    oIMetaClass* GetSaveStateClass() const override;
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    // The loaded choice when a state was loaded since registration, else
    // the plain value.
    void ApplyCurrentFlags();
    void Sc_ApplyFlags();
    void Sc_ApplyInvertedFlags();
    void Sc_ToggleFlags();

    oCDetourAreaMarkGoCpt& GetAreaMark() { return m_oAreaMark; }
    bool IsInverted() const { return m_bInverted; }

    bool m_bOriented = false;

private:
    void Apply(bool a_bInverted);

    oCDetourAreaMarkGoCpt m_oAreaMark;
    bool m_bInverted = false;
    bool m_bStateLoaded = false;
    bool m_bLoadedInverted = false;
};
