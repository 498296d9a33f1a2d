/*
 * Builds a level in memory around one looping cinematic and saves it as text. The cinematic's
 * timeline holds a single bloc, whose signal carries a log call, so each pass leaves a line in the
 * log. The parts are nested from the inside out: call into signal, bloc into timeline, object into
 * level.
 */
#include "oSampleCinematicLevel.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Levels/oCGameLevelIdentifier.h"
#include "Engine/World/Levels/oCGameLevelLinks.h"

bool oSampleWriteCinematicLevel(const std::string& a_sRoot)
{
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\"), false))
        return false;
    oCGameLevel oLevel;
    auto* pGo = oTCreateSerializable<oCCinematicGo>();
    pGo->SetName(oCString("Cinematic"));
    pGo->m_oCinematic.m_bPlayOnStart = true;
    pGo->m_oCinematic.m_bLoopOnStart = true;
    oCCinematic& rTimeline = pGo->m_oCinematic.m_oCinematic;
    rTimeline.SetDuration(oSampleCinematicSeconds);
    auto* pSignal = oTCreateSerializable<oCCineBlocGameCall>();
    pSignal->m_sBlocName = "Pass";
    // The start has to lie within the timeline's 2 seconds for the bloc to be reached; looping
    // then logs at about 0.5, 2.5 and 4.5 seconds.
    pSignal->m_fStartTime = 0.5f;
    auto* pLog = oTCreateSerializable<oCLogGameCall>();
    pLog->m_sMsg = "Cinematic pass";
    pSignal->m_oGameSignal.AddCall(pLog, true);
    rTimeline.AddBloc(pSignal);
    oLevel.AddObject(pGo);
    oCGameLevelIdentifier oIdentifier;
    oCGameLevelLinks oLinks;
    return oLevel.SaveLevelText(oCString(oSStringRef(a_sRoot + "Levels\\01_Zadaz\\LVL01_Cinematic.level.ot")), 0,
                                &oIdentifier, &oLinks);
}
