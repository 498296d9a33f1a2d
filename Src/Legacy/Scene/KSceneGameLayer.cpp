/*
 * Carries the legacy scene's calls up to the game layer through the function pointers in
 * g_oSceneGameLayer. A call reads its entry anew each time; when the entry is set, the arguments
 * go to it and nothing is recorded here. When it is null, many of the calls that change something
 * append a line of text to the call record, while plain questions answer a neutral value such as
 * 0, false or null without a record. Callers therefore need no test for a running game layer, but
 * must cope with the neutral answers.
 */
#include "Legacy/Scene/KSceneGameLayer.h"

#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Scene/CNode.h"

#include <string>

namespace
{
// What the recording stand-in writes for a leaf: a node's name, else its
// class identifier.
std::string SceneLayerLeafName(const CSGLeaf* a_pLeaf)
{
    // A null leaf gets a name of its own so that calls with a null parent can still be recorded,
    // as in "Mirror.Detach(none,#12)" for a leaf of class 12.
    if (!a_pLeaf)
        return "none";
    // The static_cast checks nothing at run time, so IsNode has to be asked first.
    if (a_pLeaf->IsNode())
        return static_cast<const CNode*>(a_pLeaf)->GetName();
    return std::string("#").append(std::to_string(a_pLeaf->GetClassId()));
}

void SceneLayerRecord(const std::string& a_rCall)
{
    if (KIsCallRecording())
        KRecordCall(a_rCall);
}
} // namespace

// The entries start null and the plane count starts at 0, so until the game layer fills the table
// the calls take their fallback path and no sphere is culled.
KSceneGameLayer g_oSceneGameLayer;

void KMirrorCreate(CSGLeaf* a_pLeaf)
{
    // The return ends the function after forwarding; without it a forwarded call would be recorded
    // as well. The other recorded calls follow the same pattern.
    if (auto pfn = KGetSceneGameLayer().m_pfnMirrorCreate)
        return pfn(a_pLeaf);
    SceneLayerRecord("Mirror.Create(" + SceneLayerLeafName(a_pLeaf) + ")");
}

void KMirrorAttach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnMirrorAttach)
        return pfn(a_pParent, a_pLeaf, a_uBone);
    // std::to_string takes the bone as a number, so 255 is written as "255" and not as a single
    // character.
    SceneLayerRecord("Mirror.Attach(" + SceneLayerLeafName(a_pParent) + "," + SceneLayerLeafName(a_pLeaf) + ","
                     + std::to_string(a_uBone) + ")");
}

void KMirrorDetach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnMirrorDetach)
        return pfn(a_pParent, a_pLeaf);
    SceneLayerRecord("Mirror.Detach(" + SceneLayerLeafName(a_pParent) + "," + SceneLayerLeafName(a_pLeaf) + ")");
}

void KMirrorRelease(CSGLeaf* a_pLeaf)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnMirrorRelease)
        return pfn(a_pLeaf);
    SceneLayerRecord("Mirror.Release(" + SceneLayerLeafName(a_pLeaf) + ")");
}

void KBridgeApplyOutfitToName(char* a_pName, int a_iCapacity, int a_iOutfit)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnBridgeApplyOutfitToName)
        return pfn(a_pName, a_iCapacity, a_iOutfit);
    SceneLayerRecord("Bridge.ApplyOutfit(" + std::string(a_pName ? a_pName : "") + "," + std::to_string(a_iOutfit) + ")");
}

void KBridgeResolveGeometryMesh(const char* a_pName, KSGeometryMeshRef* a_pRef, int a_iLook)
{
    // Without the entry the reference is not touched, so it is empty afterwards only if the caller
    // passed it in empty.
    if (auto pfn = KGetSceneGameLayer().m_pfnBridgeResolveGeometryMesh)
        return pfn(a_pName, a_pRef, a_iLook);
    SceneLayerRecord("Bridge.Resolve(" + std::string(a_pName ? a_pName : "") + "," + std::to_string(a_iLook) + ")");
}

void KBridgeRegisterGeometry(CGeometry* a_pGeometry)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnBridgeRegisterGeometry)
        return pfn(a_pGeometry);
    // The geometry is not named, so registering two different ones leaves two equal lines.
    SceneLayerRecord("Bridge.Register");
}

void KBridgeUnregisterGeometry(CGeometry* a_pGeometry)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnBridgeUnregisterGeometry)
        return pfn(a_pGeometry);
    SceneLayerRecord("Bridge.Unregister");
}

void KMainWindowSize(int* a_piWidth, int* a_piHeight)
{
    // The zeros are the answer when there is no entry, and also when the entry writes nothing.
    int iWidth = 0, iHeight = 0;
    if (auto pfn = KGetSceneGameLayer().m_pfnMainWindowSize)
        pfn(&iWidth, &iHeight);
    // Either output may be null when the caller wants only one size. A negative size is raised to
    // 0, so -1 reads as 0.
    if (a_piWidth)
        *a_piWidth = iWidth < 0 ? 0 : iWidth;
    if (a_piHeight)
        *a_piHeight = iHeight < 0 ? 0 : iHeight;
}

float KSparkleDistance()
{
    auto pfn = KGetSceneGameLayer().m_pfnSparkleDistance;
    // Sparkles need a distance greater than the bonus's depth, so 0 gives none to a bonus in front
    // of the near plane.
    return pfn ? pfn() : 0.0f;
}

void KMirrorRefreshClone(CNode* a_pClone, bool a_bAnimated)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnMirrorRefreshClone)
        return pfn(a_pClone, a_bAnimated);
    // The choice between the two literals is a plain character pointer, so it is made a
    // std::string before the + can join the name to it.
    SceneLayerRecord(std::string(a_bAnimated ? "Mirror.RefreshAnimatedClone(" : "Mirror.RefreshClone(")
                     + SceneLayerLeafName(a_pClone) + ")");
}

void KMirrorForgetClone(CNode* a_pClone, bool a_bAnimated)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnMirrorForgetClone)
        return pfn(a_pClone, a_bAnimated);
    SceneLayerRecord(std::string(a_bAnimated ? "Mirror.ForgetAnimatedClone(" : "Mirror.ForgetClone(")
                     + SceneLayerLeafName(a_pClone) + ")");
}

bool KLoadingScreenShown()
{
    const auto pfn = KGetSceneGameLayer().m_pfnLoadingScreenShown;
    // Without the entry the answer is false, so a game manager that waits for the loading screen
    // goes on.
    return pfn && pfn();
}

// Without the entry this notice is dropped and leaves no line in the record, as are
// KChapterAchieved, KGameCompleted and KAchieveValue.
void KLegacyLevelFinished(int a_iLevel)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnLegacyLevelFinished)
        pfn(a_iLevel);
}

void KChapterAchieved(int a_iChapter)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnChapterAchieved)
        pfn(a_iChapter);
}

void KGameCompleted()
{
    if (auto pfn = KGetSceneGameLayer().m_pfnGameCompleted)
        pfn();
}

void KAchieveValue(int a_iEntry)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnAchieveValue)
        pfn(a_iEntry);
}

int KLegacyLevelIndex()
{
    const auto pfn = KGetSceneGameLayer().m_pfnLegacyLevelIndex;
    // 0 is also a valid level index, so a caller cannot tell a missing entry from the first level.
    return pfn ? pfn() : 0;
}

void KAchieveByName(const char* a_pName)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnAchieveByName)
        return pfn(a_pName);
    SceneLayerRecord(std::string("Game.Achieve(") + (a_pName ? a_pName : "") + ")");
}

// Null has two sources: the bridge keeps no object for the hero, or there is no entry. Only the
// second leaves a line in the record.
void* KHeroCounterpart(IKBaseClass* a_pHero)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnHeroCounterpart)
        return pfn(a_pHero);
    SceneLayerRecord("Bridge.HeroCounterpart");
    return nullptr;
}

float KHeroDamageFactor()
{
    if (auto pfn = KGetSceneGameLayer().m_pfnHeroDamageFactor)
        return pfn();
    SceneLayerRecord("Game.HeroDamageFactor");
    // A factor of 1 leaves the damage it multiplies unchanged.
    return 1.0f;
}

float KHeroDamageCooldown()
{
    if (auto pfn = KGetSceneGameLayer().m_pfnHeroDamageCooldown)
        return pfn();
    SceneLayerRecord("Game.HeroDamageCooldown");
    // 0 seconds means no cooldown after a hit.
    return 0.0f;
}

void KHeroImpact(IKBaseClass* a_pHero, const float* a_pafPoint)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnHeroImpact)
        return pfn(a_pHero, a_pafPoint);
    SceneLayerRecord("Bridge.HeroImpact");
}

void KHeroActivation(void* a_pEngineCpnt, bool a_bOn)
{
    // The component handle is passed on untested, null included, so the entry has to deal with
    // whatever the caller holds.
    if (auto pfn = KGetSceneGameLayer().m_pfnHeroActivation)
        return pfn(a_pEngineCpnt, a_bOn);
    SceneLayerRecord(a_bOn ? "Bridge.HeroActivate" : "Bridge.HeroDeactivate");
}

void KHeroFx(void* a_pEngineCpnt, int a_iFx, bool a_bOn)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnHeroFx)
        pfn(a_pEngineCpnt, a_iFx, a_bOn);
}

void KGalleryPurchased()
{
    if (auto pfn = KGetSceneGameLayer().m_pfnGalleryPurchased)
        return pfn();
    SceneLayerRecord("Game.GalleryPurchased");
}

bool KPlayAlternativeAnimations()
{
    const KSceneGameLayer& rLayer = KGetSceneGameLayer();
    // The look switch overrules the option: switch off and option on gives true, while switch on
    // gives false whatever the option says. A missing entry counts as false, so an empty table
    // never plays alternatives.
    const bool bSwitch = rLayer.m_pfnLookSwitch && rLayer.m_pfnLookSwitch();
    const bool bOption = rLayer.m_pfnAlternativeAnimations && rLayer.m_pfnAlternativeAnimations();
    return !bSwitch && bOption;
}

// The handle made here is what KEntityAppend, KEntitySpawn and KEntityUnlinkAndDelete take. Those
// calls do not test it for null, so a caller checks this answer before it goes on.
void* KEntityCreate(const void* a_pSettings)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnEntityCreate)
        return pfn(a_pSettings);
    SceneLayerRecord("Entity.Create");
    return nullptr;
}

void KEntityAppend(void* a_pEntity)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnEntityAppend)
        return pfn(a_pEntity);
    SceneLayerRecord("Entity.Append");
}

bool KEntitySpawn(void* a_pEntity, const KSEntitySpawnData* a_pData)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnEntitySpawn)
        return pfn(a_pEntity, a_pData);
    SceneLayerRecord("Entity.Spawn");
    // False tells the caller that nothing was placed in the world.
    return false;
}

void KEntityUnlinkAndDelete(void* a_pEntity)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnEntityUnlinkAndDelete)
        return pfn(a_pEntity);
    SceneLayerRecord("Entity.UnlinkAndDelete");
}

// The same call registers and withdraws the map: a null map means withdrawal and is recorded as
// "FrontEnd.ClearMap". The callback does not appear in the record.
void KMapLinkSetMap(IKBaseClass* a_pMap, void (*a_pfnClearCollection)(IKBaseClass*))
{
    if (auto pfn = KGetSceneGameLayer().m_pfnMapLinkSetMap)
        return pfn(a_pMap, a_pfnClearCollection);
    SceneLayerRecord(a_pMap ? "FrontEnd.SetMap" : "FrontEnd.ClearMap");
}

void KMapLinkNotifyReady(int a_iValue)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnMapLinkNotifyReady)
        return pfn(a_iValue);
    SceneLayerRecord("FrontEnd.MapReady(" + std::to_string(a_iValue) + ")");
}

std::uint8_t KMapLinkMenuFlag()
{
    const auto pfn = KGetSceneGameLayer().m_pfnMapLinkMenuFlag;
    return pfn ? pfn() : 0;
}

std::uint8_t KMapLinkLeaveRequest()
{
    const auto pfn = KGetSceneGameLayer().m_pfnMapLinkLeaveRequest;
    return pfn ? pfn() : 0;
}

void KBounceRecorded(const void* a_pBumper)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnBounceRecorded)
        return pfn(a_pBumper);
    SceneLayerRecord("FrontEnd.Bounce");
}

// The answer is a set of bits, 1 for confirmed and 2 for declined. 0 means no answer yet, which is
// also what a missing entry gives.
std::uint32_t KGalleryDialogAnswer()
{
    const auto pfn = KGetSceneGameLayer().m_pfnGalleryDialogAnswer;
    return pfn ? pfn() : 0;
}

void KGalleryDialogClear(std::uint32_t a_uBits)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnGalleryDialogClear)
        return pfn(a_uBits);
    // The argument names the bits to clear, not those to keep, and is written in decimal: clearing
    // both answers records "FrontEnd.GalleryClear(3)".
    SceneLayerRecord("FrontEnd.GalleryClear(" + std::to_string(a_uBits) + ")");
}

void KGalleryDialogSetCurrent(IKBaseClass* a_pGallery)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnGalleryDialogSetCurrent)
        return pfn(a_pGallery);
    SceneLayerRecord(a_pGallery ? "FrontEnd.SetGallery" : "FrontEnd.ClearGallery");
}

std::uint8_t KGalleryDialogModal()
{
    const auto pfn = KGetSceneGameLayer().m_pfnGalleryDialogModal;
    // 0 is the state that does not block Back, so the gallery can still be left without a front
    // end.
    return pfn ? pfn() : 0;
}

void KDialogueWindowBit(int a_iBit, bool a_bSet)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnDialogueWindowBit)
        return pfn(a_iBit, a_bSet);
    // The first number is a bit's position, not a mask: setting bit 3 records
    // "FrontEnd.DialogueBit(3,1)".
    SceneLayerRecord("FrontEnd.DialogueBit(" + std::to_string(a_iBit) + "," + (a_bSet ? "1" : "0") + ")");
}

void KDialogueWindowHide()
{
    if (auto pfn = KGetSceneGameLayer().m_pfnDialogueWindowHide)
        return pfn();
    SceneLayerRecord("FrontEnd.DialogueHide");
}

void KDialogueWindowPanel(std::uint32_t a_uColour, float a_fOffset)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnDialogueWindowPanel)
        return pfn(a_uColour, a_fOffset);
    // The panel follows the clue man every frame while it moves: not recorded.
    (void)a_uColour;
    (void)a_fOffset;
}

void KLevelChangeStarts()
{
    if (auto pfn = KGetSceneGameLayer().m_pfnLevelChangeStarts)
        return pfn();
    SceneLayerRecord("Game.LevelChangeStarts");
}

const void* KLightEntitySettings()
{
    auto pfn = KGetSceneGameLayer().m_pfnLightEntitySettings;
    return pfn ? pfn() : nullptr;
}

const void* KHeroEntitySettings(int a_iHero)
{
    auto pfn = KGetSceneGameLayer().m_pfnHeroEntitySettings;
    // Null covers both a missing entry and a hero without settings, and in either case the hero
    // gets no entity.
    return pfn ? pfn(a_iHero) : nullptr;
}

void* KLightBulb(void* a_pEntity)
{
    auto pfn = KGetSceneGameLayer().m_pfnLightBulb;
    // The entity is tested here too, so a null answer from KEntityCreate may be passed straight in
    // and gives no bulb.
    return pfn && a_pEntity ? pfn(a_pEntity) : nullptr;
}

void KLightBulbSwitch(void* a_pBulb, bool a_bOn)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnLightBulbSwitch)
        return pfn(a_pBulb, a_bOn);
    SceneLayerRecord(a_bOn ? "Entity.LightOn" : "Entity.LightOff");
}

// The pointer must lead to three floats. The values themselves are left out of the record.
void KEntitySetValue(void* a_pEntity, const float* a_pafValue)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnEntitySetValue)
        return pfn(a_pEntity, a_pafValue);
    SceneLayerRecord("Entity.SetValue");
}

// --- Checkpoints, steles and the shop ---

void KRequestCheckpointSave()
{
    if (auto pfn = KGetSceneGameLayer().m_pfnRequestCheckpointSave)
        return pfn();
    SceneLayerRecord("Game.CheckpointSave");
}

void KShowTutorial(int a_iTutorial)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnShowTutorial)
        return pfn(a_iTutorial);
    SceneLayerRecord("Game.Tutorial(" + std::to_string(a_iTutorial) + ")");
}

// The amount is unsigned, so a value can be raised but not lowered. Adding 250 to entry 19 is
// recorded as "Game.AchieveAdd(19,250)".
void KAchieveAdd(int a_iEntry, std::uint32_t a_uAmount)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnAchieveAdd)
        return pfn(a_iEntry, a_uAmount);
    SceneLayerRecord("Game.AchieveAdd(" + std::to_string(a_iEntry) + "," + std::to_string(a_uAmount) + ")");
}

void KStelePanel(int a_iLevel, int a_iStele, bool a_bTimeAttack)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnStelePanel)
        return pfn(a_iLevel, a_iStele, a_bTimeAttack);
    // The level is left out, so steles with the same index in two levels record the same text.
    // Stele 2 in time attack gives "Hud.StelePanel(2,1)".
    SceneLayerRecord("Hud.StelePanel(" + std::to_string(a_iStele) + "," + std::to_string(a_bTimeAttack ? 1 : 0) + ")");
}

// The mode comes first here, whereas KStelePanel and KSteleStart take it last; a swapped bool and
// int would still compile.
void KSteleEnd(bool a_bTimeAttack, int a_iResult)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnSteleEnd)
        return pfn(a_bTimeAttack, a_iResult);
    SceneLayerRecord("Hud.SteleEnd(" + std::to_string(a_bTimeAttack ? 1 : 0) + "," + std::to_string(a_iResult) + ")");
}

void KSteleMedal(int a_iLevel, int a_iStele, int a_iMedal)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnSteleMedal)
        return pfn(a_iLevel, a_iStele, a_iMedal);
    SceneLayerRecord("Hud.SteleMedal(" + std::to_string(a_iStele) + "," + std::to_string(a_iMedal) + ")");
}

bool KSteleStart(int a_iLevel, int a_iStele, bool a_bTimeAttack)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnSteleStart)
        return pfn(a_iLevel, a_iStele, a_bTimeAttack);
    SceneLayerRecord("Hud.SteleStart(" + std::to_string(a_iStele) + "," + std::to_string(a_bTimeAttack ? 1 : 0) + ")");
    // False makes the stele count down at once. True would leave it waiting for a message that
    // only a closing banner sends.
    return false;
}

void KShopOpened(IKBaseClass* a_pShop)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnShopOpened)
        return pfn(a_pShop);
    SceneLayerRecord("Hud.ShopOpened");
}

void KShopClosed(int a_iValue)
{
    if (auto pfn = KGetSceneGameLayer().m_pfnShopClosed)
        return pfn(a_iValue);
    SceneLayerRecord("Hud.ShopClosed(" + std::to_string(a_iValue) + ")");
}
