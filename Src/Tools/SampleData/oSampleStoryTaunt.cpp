// The story cinematic's enemy and its taunt.
#include "oSampleStoryTaunt.h"

#include "oSampleSkinnedMeshes.h"

#include "Common/Files/oFileSystem.h"
#include "Common/Files/oISerializable.h"
#include "Common/Files/oObjectLoadSave.h"
#include "Engine/Animation/oCAnimation.h"
#include "Engine/Cinematics/Entity/oCEntityPlayAnimCineBloc.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/Entities/Visual/oCEntityCpnt3dGraphicObject.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimPlayer.h"
#include "Engine/Entities/Visual/oCEntityCpntAnimatic.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/Entities/oIEntityRetriever.h"
#include "Engine/Resources/oCookedFileSeal.h"
#include "Engine/World/Levels/oCGameLevel.h"

namespace
{
constexpr const char* kpTaunterModel = "Remaster\\personnages\\ennemis\\taunter\\taunter.fbx";
constexpr const char* kpTauntClip = "Samples\\taunt.oanim";

// Starts from the heroes' rig, so the taunter keeps its bone order, and swaps in a clip list of
// its own. The numbers in the tracks below are bone indices of that rig and have to follow any
// change to it.
oSSampleRig TaunterRig()
{
    oSSampleRig oRig = oSampleHeroRig("Taunter", 0.9f, 1.7f, 0.45f, {0.85f, 0.2f, 0.15f});
    const std::array<float, 3> afX = {1.0f, 0.0f, 0.0f}, afZ = {0.0f, 0.0f, 1.0f};
    // Seven key times, 0.2 s apart, shared by the three tracks. Each value list must hold seven
    // entries to match them, and the last time must equal the clip's duration of 1.2 s. Both arms
    // swing about z with opposite signs, so they mirror each other. The body's turn stays at zero
    // and its bob of 0.08 falls at 0.2, 0.6 and 1.0 s, the keys where the arms reach 2.7.
    const std::vector<float> vfTimes = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 1.0f, 1.2f};
    oSSampleRigClip oTaunt;
    oTaunt.m_sName = "Taunt";
    oTaunt.m_fDuration = 1.2f;
    // Bones 1 and 2 are the arms (the left on -x), 0 the body.
    oTaunt.m_vTracks = {{1, afZ, vfTimes, {0.0f, -2.7f, -2.2f, -2.7f, -2.2f, -2.7f, 0.0f}, {}},
                        {2, afZ, vfTimes, {0.0f, 2.7f, 2.2f, 2.7f, 2.2f, 2.7f, 0.0f}, {}},
                        {0,
                         afX,
                         vfTimes,
                         {0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
                         {0.0f, 0.08f, 0.0f, 0.08f, 0.0f, 0.08f, 0.0f}}};
    // Replaces the clips that came with the hero rig instead of adding to them, so the taunt is
    // clip 0, the index oSampleWriteTaunter builds from.
    oRig.m_vClips = {oTaunt};
    return oRig;
}
} // namespace

bool oSampleWriteTaunter(const std::string& a_sRoot)
{
    const oSSampleRig oRig = TaunterRig();
    // The model goes first, and a failure at any step returns false at once. Files written up to
    // then stay on disk.
    if (!oSampleWriteRigModel(a_sRoot, kpTaunterModel, oRig))
        return false;
    if (!oCreateFolderRecursive(oSStringRef(a_sRoot + "Animations\\Samples\\"), false) ||
        !oCreateFolderRecursive(oSStringRef(a_sRoot + "_Cooking\\Animations\\Samples\\"), false))
        return false;
    oCAnimation oClip;
    oSampleBuildRigClip(oRig, 0, oClip);
    // The cooked form after the source, so that it is never older.
    const std::string sEntry = kpTauntClip;
    return SaveObjectFile(&oClip, oCString(oSStringRef(a_sRoot + "Animations\\" + sEntry)), true) &&
           oSaveCookedObjectFile(
               &oClip, oCString(oSStringRef(a_sRoot + "_Cooking\\Animations\\" + sEntry + ".Animation.gen")));
}

// Whatever can fail is created and checked before the level or the cinematic is touched, so a
// failure leaves both as they were. The cinematic's duration must already be set, because the
// length of the loop is taken from it.
void oSampleAddTaunter(oCGameLevel& a_rLevel, oCCinematic& a_rCinematic, const oCVec3& a_v3At, float a_fStart)
{
    auto* pSpawner = oTCreateSerializable<oCEntitySpawnerGo>();
    pSpawner->SetName(oCString("Taunter"));
    pSpawner->SetPosition(a_v3At);
    pSpawner->m_bSpawnAtStart = true;
    oCEntitySettings& rSettings = pSpawner->GetSettings();
    // The unique name given here is the text by which the pickers below find a component. A failed
    // creation comes back as null and stays null through the static_cast, so the single check
    // after the calls covers it.
    const auto Add = [&](oIMetaClass* a_pClass, const char* a_pName)
    {
        oIEntityCpntSettings* p = rSettings.CreateCpntSettings(a_pClass);
        if (p != nullptr)
            p->SetUniqueName(oCString(a_pName));
        return p;
    };
    auto* pBody = static_cast<oCEntityCpnt3dGraphicObjectSettings*>(
        Add(oCEntityCpnt3dGraphicObjectSettings::GetStaticMetaClass(), "Body"));
    auto* pPlayer = static_cast<oCEntityCpntAnimPlayerSettings*>(
        Add(oCEntityCpntAnimPlayerSettings::GetStaticMetaClass(), "Player"));
    auto* pClip = static_cast<oCEntityCpntAnimaticSettings*>(
        Add(oCEntityCpntAnimaticSettings::GetStaticMetaClass(), "Clip"));
    auto* pRetriever = oTCreateSerializable<oCSpawnerGoEntityRetriever>();
    if (!pBody || !pPlayer || !pClip || !pRetriever)
    {
        if (pRetriever != nullptr)
            oDestroySerializable(pRetriever);
        oDestroySerializable(pSpawner);
        return;
    }
    // Body and player refer to each other by name, and the clip refers to both. Renaming one means
    // changing each SetSelectionText that holds its name, including the bloc's "Player" further
    // down.
    pBody->m_bActivatedOnStart = true;
    pBody->m_eAttachMode = oSEntityCpnt3dNodeAttachMode::WorldAttach;
    pBody->m_rGeometry.Set(oSStringRef("Meshes"), oSStringRef(kpTaunterModel));
    pBody->m_oAnimNodePicker.SetSelectionText(oCString("Player"));
    pPlayer->m_bActivatedOnStart = true;
    pPlayer->m_oGraphicObject.SetSelectionText(oCString("Body"));
    pClip->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef(kpTauntClip));
    pClip->m_oGraphicObject.SetSelectionText(oCString("Body"));
    pClip->m_oAnimaticPlayer.SetSelectionText(oCString("Player"));
    a_rLevel.AddObject(pSpawner);

    auto* pTaunt = oTCreateSerializable<oCEntityPlayAnimCineBloc>();
    pTaunt->m_sBlocName = "Taunt";
    pTaunt->m_fStartTime = a_fStart;
    pTaunt->m_rAnimation.Set(oSStringRef("Animations"), oSStringRef(kpTauntClip));
    pTaunt->m_bLoop = true;
    // Fills the rest of the cinematic: with a duration of 4 s and a start at 0.5 s it is 3.5 s,
    // just under three passes of the 1.2 s clip.
    pTaunt->m_fLoopDuration = a_rCinematic.GetDuration() - a_fStart;
    pTaunt->m_fBlendTime = 0.2f;
    // The bloc finds its entity through the retriever rather than through an owner. The path below
    // ends in the name given to the spawner above, so the two strings must change together.
    pTaunt->m_oSelector.m_bUseOwnerEntity = false;
    pRetriever->m_pSpawner.SetPath(oSStringRef("level:Taunter"));
    pTaunt->m_oSelector.SetRetriever(pRetriever);
    pTaunt->m_oCpntPicker.SetSelectionText(oCString("Player"));
    a_rCinematic.AddBloc(pTaunt);
}
