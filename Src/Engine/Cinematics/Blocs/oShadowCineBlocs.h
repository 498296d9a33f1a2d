#pragma once

#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>

class oCSpotLightShadowMaskGo;

// Switches shadows off for its span (class 0x11EDA729, version 1.0,
// "Disable shadows"): the render switches' shadow flag. Blocs that overlap
// are counted across the process, so shadows come back at the last running
// one's stop (or destruction), not at the first. Main thread only.
//
// Stored form: the duration bloc's.
class oCDisableShadowCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCDisableShadowCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x11EDA729;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCDisableShadowCineBloc() : oIDurationCineBloc(1.0f) {}
    // The duration; the copy holds shadows off for nobody.
    oCDisableShadowCineBloc(const oCDisableShadowCineBloc& a_rOther) : oIDurationCineBloc(a_rOther) {}
    ~oCDisableShadowCineBloc() override;

    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // How many blocs hold shadows off now.
    static std::uint32_t GetHoldCount();

private:
    void Let();

    bool m_bHolding = false;
};

// Activates a spot shadow mask for its span (class 0x7FB0039, version 1.0,
// "Activate light shadow mask"): the start applies the mask to its light
// even when it was active already, the stop deactivates it, also when its
// own script had activated it before. An empty or unresolved pointer
// changes nothing but the running flag. The label is the pointer's path.
//
// Stored form (keyless): the bloc's; the duration; the mask pointer.
class oCSpotLightShadowMaskCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCSpotLightShadowMaskCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x7FB0039;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCSpotLightShadowMaskCineBloc();
    oCSpotLightShadowMaskCineBloc(const oCSpotLightShadowMaskCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    void AppendLabel(oCTString<char>& a_rOut) const override { a_rOut.Append(m_pShadowMask.GetPath()); }

    oCTGoPtrImpl<oCSpotLightShadowMaskGo> m_pShadowMask;
};
