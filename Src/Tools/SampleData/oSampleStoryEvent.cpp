#include "oSampleStoryEvent.h"

#include "oSampleScreenShow.h"
#include "oSampleStagingLevel.h"
#include "oSampleStoryTaunt.h"

#include "Common/Files/oISerializable.h"
#include "Engine/Cinematics/Blocs/oCCamAnimPointsCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCamRootCineBloc.h"
#include "Engine/Cinematics/Blocs/oCCineBlocCamShake.h"
#include "Engine/Cinematics/oCCinematicGo.h"
#include "Engine/Cinematics/oCallCineBlocs.h"
#include "Engine/Script/Objects/oCGlobalScriptCall.h"
#include "Engine/Script/Objects/oCGlobalScriptGo.h"
#include "Engine/Script/Objects/oScriptParameters.h"
#include "Engine/World/GameObjects/Calls/oCLogGameCall.h"
#include "Engine/World/GameObjects/Standard/oCDetectorGo.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "oSampleRemasterEntities.h"

namespace
{
void StoryLogAt(oCCinematic& a_rCinematic, float a_fTime, const char* a_pszLine)
{
    auto* pBloc = oTCreateSerializable<oCCineBlocGameCall>();
    pBloc->m_fStartTime = a_fTime;
    auto* pLog = oTCreateSerializable<oCLogGameCall>();
    pLog->m_sMsg = a_pszLine;
    pBloc->m_oGameSignal.AddCall(pLog, true);
    a_rCinematic.AddBloc(pBloc);
}

// The timeline: the bars over the whole length, fading a quarter second in
// and out; the title from a quarter second, white, twice the label's size,
// centred across with its middle at 18 % of the height (over the upper
// bar); the camera root blends the shot in and out over half a second; the
// shot travels from low beside the zone to higher, looking at the enemy
// beyond it, who taunts from half a second; a roll shake from half a second, largest at 1.5 s; the chirp at
// half a second.
void StoryCinematic(oCGameLevel& a_rLevel, const oCVec3& a_v3Zone)
{
    auto* pGo = oTCreateSerializable<oCCinematicGo>();
    pGo->SetName(oCString("StoryCinematic"));
    oCCinematic& rStory = pGo->m_oCinematic.m_oCinematic;
    rStory.SetDuration(oSampleStoryLength);
    oSampleAddBarsAndTitle(rStory, "ZADAZ", oSampleStoryLength, oSampleStoryLength - 0.5f);
    auto* pRoot = oTCreateSerializable<oCCamRootCineBloc>();
    pRoot->m_eBlend = oCCameraModifier::BlendLinear;
    pRoot->m_fBlendTime = 0.5f;
    pRoot->m_fDuration = oSampleStoryLength;
    rStory.AddBloc(pRoot);
    auto* pShot = oTCreateSerializable<oCCamAnimPointsCineBloc>();
    pShot->m_iShot = oSCamAnimShot::Linear;
    // From beside the zone, rising, on the enemy that taunts the heroes.
    const oCVec3 v3Enemy =
        a_v3Zone + oCVec3(oSampleTaunterFromZone[0], oSampleTaunterFromZone[1], oSampleTaunterFromZone[2]);
    pShot->m_v3StartEye = a_v3Zone + oCVec3(-1.0f, 3.5f, 5.0f);
    pShot->m_v3EndEye = a_v3Zone + oCVec3(-1.0f, 4.5f, 5.0f);
    pShot->m_v3StartTarget = pShot->m_v3EndTarget = v3Enemy + oCVec3(0.0f, 1.2f, 0.0f);
    pShot->m_fStartFieldOfView = pShot->m_fEndFieldOfView = 60.0f;
    pShot->m_fDuration = oSampleStoryLength;
    rStory.AddBloc(pShot);
    auto* pShake = oTCreateSerializable<oCCineBlocCamShake>();
    pShake->m_fStartTime = 0.5f;
    pShake->m_fDuration = oSampleStoryLength - 0.5f;
    pShake->m_fDecayStart = oSampleStoryLength - 0.5f;
    // sin(0.5 π τ): largest at τ = 1, 1.5 s into the cinematic.
    pShake->m_oShake.m_oRollZ.m_fAmplitudeMean = 0.25f;
    pShake->m_oShake.m_oRollZ.m_fFrequenceMean = 0.5f;
    pShake->m_oShake.m_oRollZ.m_bInverseSinRand = false;
    rStory.AddBloc(pShake);
    oSampleAddChirpBloc(rStory, "StorySound", 0.5f);
    oSampleAddTaunter(a_rLevel, rStory, v3Enemy, 0.5f);
    StoryLogAt(rStory, 0.25f, "Story event started its cinematic");
    StoryLogAt(rStory, oSampleStoryLength, "Story cinematic gave the camera back");
    a_rLevel.AddObject(pGo);
}
} // namespace

void oSampleAddStoryEvent(oCGameLevel& a_rLevel)
{
    const oCVec3 v3Zone(oSampleStoryZoneAt[0], oSampleStoryZoneAt[1], oSampleStoryZoneAt[2]);
    StoryCinematic(a_rLevel, v3Zone);

    auto* pScript = oTCreateSerializable<oCGlobalScriptGo>();
    pScript->SetName(oCString("Story"));
    pScript->GetComponent().m_oScript.Set(oSStringRef("Scripts"), oSStringRef("Sample\\Story.gm"));
    auto* pCinematic = oTCreateSerializable<oCScriptParameterGoPtr>();
    pCinematic->m_sName = oCString("cinematic");
    pCinematic->m_bOverride = true;
    pCinematic->m_pValue.SetPath(oSStringRef("StoryCinematic"));
    pScript->GetComponent().AddParameter(pCinematic);
    a_rLevel.AddObject(pScript);

    // A sphere 1.5 m round the zone's point, its centre half a metre up.
    auto* pZone = oTCreateSerializable<oCDetectorGo>();
    pZone->SetName(oCString("StoryZone"));
    pZone->SetPosition(v3Zone + oCVec3(0.0f, 0.5f, 0.0f));
    pZone->m_oExtent.SetSphere(1.5f);
    pZone->m_vpTargets.AddPath(oSStringRef(oSampleHeroMarkerPath));
    auto* pCall = oTCreateSerializable<oCGlobalScriptCall>();
    pCall->m_oDelegate.m_pGo.SetPath(oSStringRef("Story"));
    pCall->m_oDelegate.m_sFunction = oCString("OnZone");
    pZone->m_oEnterSignal.AddCall(pCall, true);
    a_rLevel.AddObject(pZone);
}
