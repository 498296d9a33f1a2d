#pragma once

#include "Kernel/Math/oSPlaneSet.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

class CGeometry;
class CNode;
class IKBaseClass;
class CSGBranch;
class CSGLeaf;

// An engine mesh that the game layer's bridge found for a legacy model name:
// the resource path and the mesh's name inside it, and two words the bridge
// keeps for itself. Empty when the engine has no mesh for the model.
struct KSGeometryMeshRef
{
    oCString m_sResource;
    oCString m_sMesh;
    std::uint32_t m_auBridge[2] = {};
};

// The spawn data of the engine entity that mirrors a legacy hook: where it
// stands, its orientation (a quaternion x, y, z, w), scale and owner, and the
// hook it mirrors.
struct KSEntitySpawnData
{
    float m_afPosition[3] = {};
    float m_afOrientation[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    float m_fScale = 1.0f;
    void* m_pOwner = nullptr;
    IKBaseClass* m_pHook = nullptr;
};

// What the legacy scene reaches of the game layer above it: one call table
// that the game layer fills when it starts the legacy game and clears when
// it stops it, and the view planes it rebuilds once a frame from the engine
// camera before the legacy frame runs. The scene never includes a game-layer
// header.
//
// Every entry may be null. A null mirror or bridge entry is a recording
// stand-in: the call is appended to the legacy call record (KCallRecord) as
// "Mirror.<operation>" or "Bridge.<operation>" and nothing else happens.
// Main thread only, except the mirror and bridge entries, which the game
// layer must accept from the sector loader thread too (it queues them).
struct KSceneGameLayer
{
    // The engine-side data of a leaf, stored in the leaf's mirror handle.
    void (*m_pfnMirrorCreate)(CSGLeaf* a_pLeaf) = nullptr;
    // The leaf now hangs under the parent (bone 255: the parent's own frame).
    void (*m_pfnMirrorAttach)(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone) = nullptr;
    void (*m_pfnMirrorDetach)(CSGBranch* a_pParent, CSGLeaf* a_pLeaf) = nullptr;
    // The leaf goes: its mirror data is destroyed and the handle cleared.
    void (*m_pfnMirrorRelease)(CSGLeaf* a_pLeaf) = nullptr;
    // Rewrites a hero model's name (a buffer of a_iCapacity bytes) for an
    // outfit 1-3.
    void (*m_pfnBridgeApplyOutfitToName)(char* a_pName, int a_iCapacity, int a_iOutfit) = nullptr;
    // Fills the reference with the engine mesh of the model for a look (0
    // legacy, 1 remastered), or leaves it empty.
    void (*m_pfnBridgeResolveGeometryMesh)(const char* a_pName, KSGeometryMeshRef* a_pRef, int a_iLook) = nullptr;
    void (*m_pfnBridgeRegisterGeometry)(CGeometry* a_pGeometry) = nullptr;
    void (*m_pfnBridgeUnregisterGeometry)(CGeometry* a_pGeometry) = nullptr;
    // A clone or animated clone (a_bAnimated) now names its shared model
    // (name and resolved meshes read): the mirror builds its engine side.
    void (*m_pfnMirrorRefreshClone)(CNode* a_pClone, bool a_bAnimated) = nullptr;
    // A clone or animated clone goes: the mirror forgets its entries.
    void (*m_pfnMirrorForgetClone)(CNode* a_pClone, bool a_bAnimated) = nullptr;
    // The look switch (true while the original look is shown) and the
    // option that lets the remastered look play the alternative animations.
    // Null reads false.
    bool (*m_pfnLookSwitch)() = nullptr;
    bool (*m_pfnAlternativeAnimations)() = nullptr;
    // The entity spawner of legacy hooks. Create answers a new engine entity
    // made from a hook kind's entity settings (null: none); Append links it
    // at the tail of the spawner's counted list of hook entities; Spawn
    // places it in the world from the spawn data and answers the spawn's
    // result; UnlinkAndDelete unlinks it from its owner's list, despawns it,
    // calls the owner's release callback and frees it. Null entries are
    // recording stand-ins ("Entity.<operation>"); a null Create makes no
    // entity.
    void* (*m_pfnEntityCreate)(const void* a_pSettings) = nullptr;
    void (*m_pfnEntityAppend)(void* a_pEntity) = nullptr;
    bool (*m_pfnEntitySpawn)(void* a_pEntity, const KSEntitySpawnData* a_pData) = nullptr;
    void (*m_pfnEntityUnlinkAndDelete)(void* a_pEntity) = nullptr;
    // The size in pixels of the engine's main render window (0, 0 while
    // there is none). Null reads 0, 0.
    void (*m_pfnMainWindowSize)(int* a_piWidth, int* a_piHeight) = nullptr;
    // The sparkle distance the game layer's graphic synchronisation sets each
    // frame: bonuses emit sparkles while it exceeds their depth before the
    // camera's near plane. Null reads 0.
    float (*m_pfnSparkleDistance)() = nullptr;

    // The game flow's notices and questions: whether the engine's loading
    // screen is up (the legacy game manager waits), a legacy level was
    // finished, chapter n (1 to 6) is achieved, the game was completed (the
    // end-of-game achievements of the current difficulty and every lower
    // one).
    bool (*m_pfnLoadingScreenShown)() = nullptr;
    void (*m_pfnLegacyLevelFinished)(int a_iLevel) = nullptr;
    void (*m_pfnChapterAchieved)(int a_iChapter) = nullptr;
    void (*m_pfnGameCompleted)() = nullptr;

    // The front end's links to the legacy screens and mechanisms.
    // The world map: the map group records itself when it loads, with the
    // operation that clears its collection bit, and null when it is
    // released; it calls the map-ready listeners with 1 after it loads. The
    // map-menu flag and the leave-map request are bytes the front end sets.
    void (*m_pfnMapLinkSetMap)(IKBaseClass* a_pMap, void (*a_pfnClearCollection)(IKBaseClass*)) = nullptr;
    void (*m_pfnMapLinkNotifyReady)(int a_iValue) = nullptr;
    std::uint8_t (*m_pfnMapLinkMenuFlag)() = nullptr;
    std::uint8_t (*m_pfnMapLinkLeaveRequest)() = nullptr;
    // A bumper completed a bounce (the front end counts them).
    void (*m_pfnBounceRecorded)(const void* a_pBumper) = nullptr;
    // The gallery's purchase dialog: the answer bits (KGalleryDialogConfirmed,
    // KGalleryDialogDeclined), clearing some of them, the gallery screen that
    // is current (null: none) and the modal state (not 0 blocks Back).
    std::uint32_t (*m_pfnGalleryDialogAnswer)() = nullptr;
    void (*m_pfnGalleryDialogClear)(std::uint32_t a_uBits) = nullptr;
    void (*m_pfnGalleryDialogSetCurrent)(IKBaseClass* a_pGallery) = nullptr;
    std::uint8_t (*m_pfnGalleryDialogModal)() = nullptr;
    // The dialogue window: bit n of its visibility word set or cleared (its
    // windows are shown while the word is not 0), the whole word cleared,
    // and the panel's colour (ARGB) and slide offset.
    void (*m_pfnDialogueWindowBit)(int a_iBit, bool a_bSet) = nullptr;
    void (*m_pfnDialogueWindowHide)() = nullptr;
    void (*m_pfnDialogueWindowPanel)(std::uint32_t a_uColour, float a_fOffset) = nullptr;
    // The world map starts a level change (the game object is told).
    void (*m_pfnLevelChangeStarts)() = nullptr;

    // The front end's collection screens: entry n of the game's
    // achievement values is achieved (the shop's money goal is entry 19).
    void (*m_pfnAchieveValue)(int a_iEntry) = nullptr;
    // The gallery was left with purchases made: the game layer calls its
    // listeners with the current profile value.
    void (*m_pfnGalleryPurchased)() = nullptr;

    // The lights' engine side: the game layer's light entity settings (null:
    // none), the bulb of a light entity (null: none; an opaque handle that
    // switches nothing once its entity is gone), a bulb's light switched on
    // (an activation request) or off (deactivated, or one more pending
    // request), and the value (three floats) an entity takes.
    // Null switch and value entries are recording stand-ins
    // ("Entity.LightOn", "Entity.LightOff", "Entity.SetValue").
    const void* (*m_pfnLightEntitySettings)() = nullptr;
    void* (*m_pfnLightBulb)(void* a_pEntity) = nullptr;
    void (*m_pfnLightBulbSwitch)(void* a_pBulb, bool a_bOn) = nullptr;
    void (*m_pfnEntitySetValue)(void* a_pEntity, const float* a_pafValue) = nullptr;

    // The heroes' links: the game layer's index (0-19) of the legacy level
    // being played, which picks the heroes' start points (null reads 0); an
    // achievement of the game's table marked achieved by its name (null:
    // recorded as "Game.Achieve(<name>)"); the engine object the game
    // layer's bridge keeps for a hero hook (null: none, recorded as
    // "Bridge.HeroCounterpart").
    int (*m_pfnLegacyLevelIndex)() = nullptr;
    void (*m_pfnAchieveByName)(const char* a_pName) = nullptr;
    void* (*m_pfnHeroCounterpart)(IKBaseClass* a_pHero) = nullptr;
    // The heroes' damage settings: the factor of the current difficulty
    // (null: 1, recorded as "Game.HeroDamageFactor") and the cooldown after
    // a hit in seconds (null: 0, recorded as "Game.HeroDamageCooldown");
    // the hero's engine component plays its impact at a point (null:
    // recorded as "Bridge.HeroImpact").
    float (*m_pfnHeroDamageFactor)() = nullptr;
    float (*m_pfnHeroDamageCooldown)() = nullptr;
    void (*m_pfnHeroImpact)(IKBaseClass* a_pHero, const float* a_pafPoint) = nullptr;
    // The entity of the hero's engine component asked to activate (a_bOn)
    // or to deactivate (null: recorded as "Bridge.HeroActivate" or
    // "Bridge.HeroDeactivate").
    void (*m_pfnHeroActivation)(void* a_pEngineCpnt, bool a_bOn) = nullptr;
    // One of the three effects of the hero's engine component (a_iFx 0, 1
    // or 2: the first, second or third) switched on or off (null: nothing;
    // the third is only ever started).
    void (*m_pfnHeroFx)(void* a_pEngineCpnt, int a_iFx, bool a_bOn) = nullptr;
    // The entity settings a hero's engine entity is made from, by hero
    // index (0 to 2; null, or a null answer: the hero has no entity).
    const void* (*m_pfnHeroEntitySettings)(int a_iHero) = nullptr;

    // --- Checkpoints, steles and the shop ---
    // The game saved at a checkpoint the heroes reached (null: recorded as
    // "Game.CheckpointSave"); tutorial n shown once (null: recorded as
    // "Game.Tutorial(<n>)"); an achievement value of the game's table raised
    // by an amount (null: recorded as "Game.AchieveAdd(<entry>,<amount>)").
    void (*m_pfnRequestCheckpointSave)() = nullptr;
    void (*m_pfnShowTutorial)(int a_iTutorial) = nullptr;
    void (*m_pfnAchieveAdd)(int a_iEntry, std::uint32_t a_uAmount) = nullptr;
    // The HUD's stele panel: a stele switched on is shown for 10 s (level
    // index, stele index 0-2, time attack or collect; null: recorded as
    // "Hud.StelePanel(<stele>,<mode>)"); a challenge ended with a result 0-3
    // (null: recorded as "Hud.SteleEnd(<mode>,<result>)"); the medal 0-3 of a
    // stele's best time for the profile's table (null: recorded as
    // "Hud.SteleMedal(<stele>,<medal>)").
    void (*m_pfnStelePanel)(int a_iLevel, int a_iStele, bool a_bTimeAttack) = nullptr;
    void (*m_pfnSteleEnd)(bool a_bTimeAttack, int a_iResult) = nullptr;
    void (*m_pfnSteleMedal)(int a_iLevel, int a_iStele, int a_iMedal) = nullptr;
    // The start banner of a challenge that begins (level index, stele index,
    // time attack or collect): true when the HUD shows it and tells the
    // active stele its countdown (0x0997) once it closes. Null, or false: the
    // stele counts down at once (recorded as "Hud.SteleStart(<stele>,<mode>)"
    // when null).
    bool (*m_pfnSteleStart)(int a_iLevel, int a_iStele, bool a_bTimeAttack) = nullptr;
    // The shop's menu opened (the shop hook) or closed (null: recorded as
    // "Hud.ShopOpened" and "Hud.ShopClosed").
    void (*m_pfnShopOpened)(IKBaseClass* a_pShop) = nullptr;
    void (*m_pfnShopClosed)(int a_iValue) = nullptr;

    // The view planes; a bounding sphere is outside when n . c > d + r for
    // some plane. No planes (the start) leave every sphere visible.
    oSPlaneSet m_oViewPlanes = NoPlanes();

    static oSPlaneSet NoPlanes()
    {
        oSPlaneSet oSet;
        oSet.m_uCount = 0;
        return oSet;
    }
};

// The one table (read by the traversal for every node: a plain global).
extern KSceneGameLayer g_oSceneGameLayer;
inline KSceneGameLayer& KGetSceneGameLayer()
{
    return g_oSceneGameLayer;
}

// The calls, through the table or its recording stand-in.
void KMirrorCreate(CSGLeaf* a_pLeaf);
void KMirrorAttach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf, std::uint8_t a_uBone);
void KMirrorDetach(CSGBranch* a_pParent, CSGLeaf* a_pLeaf);
void KMirrorRelease(CSGLeaf* a_pLeaf);
void KBridgeApplyOutfitToName(char* a_pName, int a_iCapacity, int a_iOutfit);
void KBridgeResolveGeometryMesh(const char* a_pName, KSGeometryMeshRef* a_pRef, int a_iLook);
void KBridgeRegisterGeometry(CGeometry* a_pGeometry);
void KBridgeUnregisterGeometry(CGeometry* a_pGeometry);
void KMainWindowSize(int* a_piWidth, int* a_piHeight);
float KSparkleDistance();
void KMirrorRefreshClone(CNode* a_pClone, bool a_bAnimated);
void KMirrorForgetClone(CNode* a_pClone, bool a_bAnimated);
void* KEntityCreate(const void* a_pSettings);
void KEntityAppend(void* a_pEntity);
bool KEntitySpawn(void* a_pEntity, const KSEntitySpawnData* a_pData);
void KEntityUnlinkAndDelete(void* a_pEntity);
// The game flow's notices (nothing without an entry; no loading screen).
bool KLoadingScreenShown();
void KLegacyLevelFinished(int a_iLevel);
void KChapterAchieved(int a_iChapter);
void KGameCompleted();
// The front end's links (null entries: nothing happens and reads answer 0;
// the calls that change something are recorded as "FrontEnd.<operation>"
// while the legacy call record runs).
enum : std::uint32_t
{
    KGalleryDialogConfirmed = 1u << 0,
    KGalleryDialogDeclined = 1u << 1,
};
void KMapLinkSetMap(IKBaseClass* a_pMap, void (*a_pfnClearCollection)(IKBaseClass*));
void KMapLinkNotifyReady(int a_iValue);
std::uint8_t KMapLinkMenuFlag();
std::uint8_t KMapLinkLeaveRequest();
void KBounceRecorded(const void* a_pBumper);
std::uint32_t KGalleryDialogAnswer();
void KGalleryDialogClear(std::uint32_t a_uBits);
void KGalleryDialogSetCurrent(IKBaseClass* a_pGallery);
std::uint8_t KGalleryDialogModal();
void KDialogueWindowBit(int a_iBit, bool a_bSet);
void KDialogueWindowHide();
void KDialogueWindowPanel(std::uint32_t a_uColour, float a_fOffset);
// Entry n of the game's achievement values (nothing without an entry).
void KAchieveValue(int a_iEntry);
// The heroes' links (see the table; recorded or 0 without the entries).
int KLegacyLevelIndex();
void KAchieveByName(const char* a_pName);
void* KHeroCounterpart(IKBaseClass* a_pHero);
float KHeroDamageFactor();
float KHeroDamageCooldown();
void KHeroImpact(IKBaseClass* a_pHero, const float* a_pafPoint);
void KHeroActivation(void* a_pEngineCpnt, bool a_bOn);
void KHeroFx(void* a_pEngineCpnt, int a_iFx, bool a_bOn);
// The checkpoint, stele and shop links (recorded without the entries).
void KRequestCheckpointSave();
void KShowTutorial(int a_iTutorial);
void KAchieveAdd(int a_iEntry, std::uint32_t a_uAmount);
void KStelePanel(int a_iLevel, int a_iStele, bool a_bTimeAttack);
void KSteleEnd(bool a_bTimeAttack, int a_iResult);
void KSteleMedal(int a_iLevel, int a_iStele, int a_iMedal);
bool KSteleStart(int a_iLevel, int a_iStele, bool a_bTimeAttack);
void KShopOpened(IKBaseClass* a_pShop);
void KShopClosed(int a_iValue);
// Recorded as "Game.GalleryPurchased" without an entry.
void KGalleryPurchased();
void KLevelChangeStarts();
// The lights' engine side (none, or recorded, without the entries).
const void* KLightEntitySettings();
const void* KHeroEntitySettings(int a_iHero);
void* KLightBulb(void* a_pEntity);
void KLightBulbSwitch(void* a_pBulb, bool a_bOn);
void KEntitySetValue(void* a_pEntity, const float* a_pafValue);
// Whether a pair of animations plays its alternative: the look switch off
// and the alternative-animation option on.
bool KPlayAlternativeAnimations();
