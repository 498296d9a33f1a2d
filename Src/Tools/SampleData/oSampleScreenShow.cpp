#include "oSampleScreenShow.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Cinematics/Blocs/oPictureFadeCineBlocs.h"
#include "Engine/Cinematics/Blocs/oScreenCineBlocs.h"
#include "Engine/Cinematics/oCInputPadVibrationCineBloc.h"
#include "Engine/Cinematics/oCStickTimeBloc.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Engine/Entities/Visual/oCEntityCpntCinematic.h"
#include "Engine/Entities/oCEntityCpntKeyController.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Input/oInputKeys.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/Levels/oCGameLevel.h"

void oSampleAddBarsAndTitle(oCCinematic& a_rCinematic, const char* a_pszText, float a_fLength, float a_fTitleLength)
{
    auto* pBars = oTCreateSerializable<oCCineBlocBlackBars>();
    pBars->m_sBlocName = "Bars";
    pBars->m_fDuration = a_fLength;
    pBars->SetFadeDurations(0.25f);
    a_rCinematic.AddBloc(pBars);

    auto* pTitle = oTCreateSerializable<oCCineBloc2dText>();
    pTitle->m_sBlocName = "Title";
    pTitle->m_sText = a_pszText;
    pTitle->m_fTextScale = 2.0f;
    pTitle->m_fStartTime = 0.25f;
    pTitle->m_fDuration = a_fTitleLength;
    pTitle->m_fFadeDuration = 0.25f;
    pTitle->m_eAnchorX = 1;
    pTitle->m_eAlignX = 1;
    pTitle->m_eAlignY = 1;
    pTitle->m_fPosX = 0.0f;
    pTitle->m_fPosY = 0.18f;
    a_rCinematic.AddBloc(pTitle);
}

// The timeline, from the stroke of B:
// - 0 to 60 s: the bars, fading in and out over a quarter second;
// - 0.25 s on: the title, white, twice the label's size, centred across
//   and with its middle at 18 % of the height, fading in over a quarter
//   second; a game-call bloc logs "Screen show drew its bars and title";
// - 0.5 to 1.5 s: the scene fades out to the loading picture over a
//   quarter second and back in over the last quarter;
// - 0 to 1 s: the pad rumbles along a rising ramp, at half strength, then
//   stops;
// - a stick-time bloc holds the cinematic at 2 s: the bars and the title
//   stay as long as B is held, the same on every machine.
// The release deactivates the component: every bloc stops and takes its
// windows away.
void oSampleAddScreenShow(oCGameLevel& a_rLevel)
{
    auto* pShow = oTCreateSerializable<oCEntitySpawnerGo>();
    pShow->SetName(oCString("ScreenShow"));
    pShow->m_bSpawnAtStart = true;
    oCEntitySettings& rSettings = pShow->GetSettings();
    auto* pCinematic = static_cast<oCEntityCpntCinematicSettings*>(
        rSettings.CreateCpntSettings(oCEntityCpntCinematicSettings::GetStaticMetaClass()));
    auto* pKey = static_cast<oCEntityCpntKeyControllerSettings*>(
        rSettings.CreateCpntSettings(oCEntityCpntKeyControllerSettings::GetStaticMetaClass()));
    if (!pCinematic || !pKey)
    {
        oDestroySerializable(pShow);
        return;
    }
    pCinematic->SetUniqueName(oCString("Show"));
    pKey->m_bActivatedOnStart = true;
    pKey->m_uKey = oInputKeyByName("B");
    pKey->m_oTargetPicker.SetSelectionText(oCString("Show"));
    oCCinematic& rShow = pCinematic->m_oTimeline;
    constexpr float kfLong = 60.0f;
    rShow.SetDuration(kfLong);

    oSampleAddBarsAndTitle(rShow, "KORVEL", kfLong, kfLong);
    auto* pSaid = oTCreateSerializable<oCCineBlocGameCall>();
    pSaid->m_fStartTime = 0.25f;
    auto* pSaidLog = oTCreateSerializable<oCLogGameCall>();
    pSaidLog->m_sMsg = "Screen show drew its bars and title";
    pSaid->m_oGameSignal.AddCall(pSaidLog, true);
    rShow.AddBloc(pSaid);

    auto* pFade = oTCreateSerializable<oCPictureCineBlocFadeOutIn>();
    pFade->m_sBlocName = "Fade";
    pFade->m_fStartTime = 0.5f;
    pFade->m_fDuration = 1.0f;
    pFade->m_fFadeOutDuration = 0.25f;
    pFade->m_fFadeInDuration = 0.25f;
    pFade->m_rTexture.Set(oSStringRef("Textures"), oSStringRef("Loading\\Loading.png"));
    rShow.AddBloc(pFade);

    auto* pRumble = oTCreateSerializable<oCInputPadVibrationCineBloc>();
    pRumble->m_sBlocName = "Rumble";
    pRumble->m_fDuration = 1.0f;
    pRumble->m_fMagnitude = 0.5f;
    rShow.AddBloc(pRumble);

    auto* pHold = oTCreateSerializable<oCStickTimeBloc>();
    pHold->m_sBlocName = "Hold";
    pHold->m_fStartTime = 2.0f;
    rShow.AddBloc(pHold);
    a_rLevel.AddObject(pShow);
}
