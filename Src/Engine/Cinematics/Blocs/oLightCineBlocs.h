#pragma once

#include "Kernel/Memory/oCLifeGuard.h"
#include "Kernel/Text/oCTriBool.h"
#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

#include <cstdint>
#include <memory>
#include <vector>

class oCBaseLightGo;

// Hides every visible light of the cinematic's scene for its span (class
// 0x79569B0, version 1.0, "Disable all lights") and shows the same lights
// again, in the scene's order, at its stop. A light that went meanwhile is
// dropped, not shown. Without a scene it does nothing.
//
// Stored form (keyless): the bloc's; the duration.
class oCLightOverrideCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCLightOverrideCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x79569B0;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCLightOverrideCineBloc() : oIDurationCineBloc(1.0f) {}
    // The duration and the hidden lights (each guarded again).
    oCLightOverrideCineBloc(const oCLightOverrideCineBloc& a_rOther);

    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // The hidden lights that are still there, in the order they were hidden.
    std::vector<oCBaseLightGo*> GetHiddenLights() const;

private:
    struct oSHidden
    {
        oCBaseLightGo* m_pLight = nullptr;
        std::unique_ptr<oCLifeGuard> m_pAlive;
    };
    void Hide(oCBaseLightGo* a_pLight);

    std::vector<oSHidden> m_vHidden;
};

// Sets one light's on flag for its span (class 0x86D74E8, version 1.0,
// "Force light activation"): on or off by its tri-state, nothing for
// Default. At its stop the saved flag comes back and the scene's active
// camera, when it is a camera game object, switches its lights again, so its
// own choice wins for the lights it lists. A light that refuses camera
// switching is left alone.
//
// Stored form (keyless): the bloc's; the duration; the light; the tri-state
// as an unsigned word (0 to 2).
class oCCameraActiveLightCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCCameraActiveLightCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0x86D74E8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCameraActiveLightCineBloc();
    oCCameraActiveLightCineBloc(const oCCameraActiveLightCineBloc& a_rOther);

    bool Serialize(oISerializer& a_rSerializer) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Start(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uLevel, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;

    oCTGoPtrImpl<oCBaseLightGo> m_pLight;
    oCTriBool m_bEnable{oCTriBool::True};

private:
    bool m_bSavedOn = false;
};
