#pragma once

#include "Engine/Cinematics/oIDurationCineBloc.h"
#include "Engine/World/GameObjects/Pointers/oCTGoPtr.h"

class oCCinematicGo;

// Drives another cinematic game object's cinematic from its own timeline
// (class 0xB70D5E2, version 1.4, "Cine controller", 1 s): while it runs,
// the driven play time follows the bloc's local time, stretched so that the
// bloc's duration covers the driven duration (stretch wins over loop),
// wrapped by the driven duration (loop), or as it is; the driven player
// advances by its scene's frame delta whether it plays or not. Its stop
// stops the driven component. An unresolved pointer does nothing. A time
// ratio without value (a stretch over an own duration of 0, a loop over a
// driven duration of 0, a time that is not a number) drives time 0.
//
// Stored form: the duration bloc's, the pointer, loop, stretch.
class oCCineControlerCineBloc : public oIDurationCineBloc
{
    oMETA_CLASS_DECLARE(oCCineControlerCineBloc);

public:
    static constexpr std::uint32_t ClassId = 0xB70D5E2;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCineControlerCineBloc();
    oCCineControlerCineBloc(const oCCineControlerCineBloc&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // The pointer's path.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    void CheckData(std::uint32_t a_uFlag, oSCheckReport& a_rReport, oCGameObject* a_pGame) override;
    void Register() override;
    void OnPostGameRegister() override;
    void Unregister() override;
    void Update(const oSCineBlocTime& a_rTime) override;
    void Stop(const oSCineBlocTime& a_rTime) override;

    // The driven time for a local time (see the class comment).
    static float DrivenTime(float a_fLocal, float a_fOwnDuration, float a_fDrivenDuration, bool a_bStretch,
                            bool a_bLoop);

    oCTGoPtrImpl<oCCinematicGo> m_pCineGo;
    bool m_bLoop = false;
    bool m_bStretch = false;
};
