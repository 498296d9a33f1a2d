// Hook framework records of arbitrary bytes. The first byte picks the class
// (low 4 bits, modulo the class count) and the record kind (high 4 bits,
// modulo 8); the rest is the record. One object of each class answers
// references (its word names the first object of its class: category |
// class << 6). The object read is made fresh through the factory, loaded,
// and when it loads: prepared, reset, run (hooks: position, entity and node
// swap; groups: admission, hook list; bundles: the life cycle and a frame;
// message actions: every entry's message in every state, each response's
// counted words read), saved through the writer and read back from what it
// saved (which must load and save the same bytes), released and destroyed.
// Besides the framework's classes: the heroes' group (its life's frames,
// events, messages and queries) and its life, the player record, a
// game manager with the base's records (kinds 0, 1 and 6), and the
// characters (walking characters run a start, three frames and a stop;
// animated ones take the sector messages and three frames awake; movable
// ones a start and three frames; viewers a reset and three frames of
// buttons; backgrounds their start and a frame; sky lives three running
// frames towards new targets); the front end's group and screens
// (entered, updated, left; the group switches screens); this game's
// manager (12, 51); the bonuses, their components, pools, group and life
// (spawned, thrown, attracted, placed and updated a few frames); the water
// surfaces, falls and pool (KWaterFuzz.h); the doors, the ashtray, pressure
// plates and telescopic bridges (KDoorFuzz.h); hearths, torches, water jets
// and the wind (started, sent their messages, run a few frames, stopped);
// the lifts, rolling stones, light pillars, bumpers, turnstiles,
// drawbridges and rotary beams (sent their messages, run a few frames);
// the three heroes (KHeroFuzz.h), whose records and saves (kinds 0-6) read
// and save as the other hooks', their lives (a table built, frames in the
// modes, cancel, sync and stop) and the slide path (its marks fired
// forwards and back, a hero put on it for a few slide frames); the basic
// enemy, its leader, the turtles, the enemy and turtle lives and the enemy
// components (KEnemyFuzz.h); the projectile service and the projectile
// kinds, the heroes' bombs among them (launched, run and stopped), the
// enemies' catapult and its life (messages, contacts, frames in and out of
// range, the last hit, a sink; KProjectileFuzz.h); the cinematic scenes,
// their actor slots, doors and simple blocs, the cinematic service, the
// dialogue sequences and the sequence service, the path, stream, group,
// camera, attach, picture, path-finding and lightning blocs
// (KCinematicFuzz.h). A first byte of 0xFF builds records of several
// objects that name one another instead (KChainFuzz.h): cinematic scenes
// with many blocs and links among them, squads with their choreographies.
#include "../Services/KServiceFuzz.h"
#include "KChainFuzz.h"
#include "KCinematicFuzz.h"
#include "KDoorFuzz.h"
#include "KEnemyFuzz.h"
#include "KHeroFuzz.h"
#include "KProjectileFuzz.h"
#include "KScrewFuzz.h"
#include "KSwitchFuzz.h"
#include "KWaterFuzz.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Core/IKGameManager.h"
#include "Legacy/Core/IKComponent.h"
#include "Legacy/Gameplay/Characters/CKHkAnimatedCharacter.h"
#include "Legacy/Gameplay/Characters/CKHkCharacterDemo.h"
#include "Legacy/Gameplay/Characters/CKHkMovableCharacter.h"
#include "Legacy/Gameplay/Bonuses/CKBonusCpnt.h"
#include "Legacy/Gameplay/Bonuses/CKGrpBonus.h"
#include "Legacy/Gameplay/Bonuses/CKHkBasicBonus.h"
#include "Legacy/Gameplay/Characters/CKHkScenery.h"
#include "Legacy/Gameplay/Characters/CKHkWalkingCharacter.h"
#include "Legacy/Gameplay/Enemies/CKGrpWildBoarPool.h"
#include "Legacy/Gameplay/Enemies/CKHkWildBoar.h"
#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Gameplay/Heroes/CKGrpTrio.h"
#include "Legacy/Gameplay/Heroes/CKGrpMecaCpntTorvik.h"
#include "Legacy/Gameplay/Mechanisms/CKCrateCpnt.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpMeca.h"
#include "Legacy/Gameplay/Mechanisms/CKHkCrate.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHearth.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/CKHkWaterJet.h"
#include "Legacy/Gameplay/Mechanisms/CKHkWind.h"
#include "Legacy/Gameplay/Mechanisms/CKHkHelmetCage.h"
#include "Legacy/Gameplay/Mechanisms/CKHkExplosiveObject.h"
#include "Legacy/Gameplay/Mechanisms/CKHkPowderKeg.h"
#include "Legacy/Gameplay/Mechanisms/CKHkMachinegun.h"
#include "Legacy/Gameplay/Heroes/CKHkGrumboCatapult.h"
#include "Legacy/Gameplay/Heroes/CKHkParkourSteleTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkPushPullTorvik.h"
#include "Legacy/Gameplay/Heroes/CKHkTelepher.h"
#include "Legacy/Gameplay/Heroes/CKHkTowedTelepher.h"
#include "Legacy/Gameplay/Heroes/CKHkTrioCatapult.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikCheckpoint.h"
#include "Legacy/Gameplay/Heroes/CKHkTorvikShop.h"
#include "Legacy/Gameplay/Mechanisms/CKGrpCatapult.h"
#include "Legacy/Gameplay/Mechanisms/CKHkBumper.h"
#include "Legacy/Gameplay/Mechanisms/CKHkDrawbridge.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLifter.h"
#include "Legacy/Gameplay/Mechanisms/CKHkLightPillar.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRollingStone.h"
#include "Legacy/Gameplay/Mechanisms/CKHkRotaryBeam.h"
#include "Legacy/Gameplay/Mechanisms/CKHkTurnstile.h"
#include "Legacy/Services/Collision/CKSrvCollision.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Volumes/IKBoundingVolume.h"
#include "Legacy/Services/CKBundle.h"
#include "Legacy/Services/KServiceRecord.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
// A hook (2, 240) whose own record is a component reference (read only with
// a reader) and a value.
class KFuzzHook : public IKHook
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, 240);
    bool IsKindOf(std::uint32_t a_u) const override { return a_u == ClassWord || IKHook::IsKindOf(a_u); }
    void Clear() override {}
    int GetClassId() const override { return 240; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override
    {
        IKHook::Save(a_pFile, a_iKind);
        if (a_iKind == KSaveLevel)
        {
            KWriteObjectRef(a_pFile, m_pComponent);
            a_pFile->WriteValues(&m_uValue, 4, 1);
        }
        return 1;
    }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        if (!IKHook::Load(a_pFile, a_iKind))
            return 0;
        if (a_iKind != KSaveLevel)
            return 1;
        return KRecordHolds(a_pFile, 8) && KReadKindRef(a_pFile, m_pComponent, IKComponent::ClassWord)
                       && a_pFile->ReadValues(&m_uValue, 4, 1) == 4
                   ? 1
                   : 0;
    }
    IKComponent* GetComponent(std::uint32_t a_u) override { return m_pComponent && m_pComponent->IsKindOf(a_u) ? m_pComponent : nullptr; }
    IKComponent* m_pComponent = nullptr;
    std::uint32_t m_uValue = 0;
};

template<class TBase>
class KTFuzzLife : public TBase
{
public:
    bool IsKindOf(std::uint32_t a_u) const override { return a_u == KMakeClassWord(TBase::Category, 240) || TBase::IsKindOf(a_u); }
    void Clear() override {}
    int GetClassId() const override { return 240; }
    int GetGroupClassId() const override { return 240; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int a_iKind) override { return TBase::Save(a_pFile, a_iKind); }
    int Load(IKFile* a_pFile, int a_iKind) override { return TBase::Load(a_pFile, a_iKind); }
    void Start() override { ++m_iCalls; }
    void Stop() override { ++m_iCalls; }
    void Pause() override { ++m_iCalls; }
    void Resume() override { ++m_iCalls; }
    void Update(IKTime*) override { ++m_iCalls; }
    int m_iCalls = 0;
};

template<class THook, int TClassId>
class KTFuzzGroup : public IKGroup<THook>
{
public:
    bool IsKindOf(std::uint32_t a_u) const override { return a_u == KMakeClassWord(4, TClassId) || IKGroup<THook>::IsKindOf(a_u); }
    void Clear() override { this->ClearGroup(); }
    int GetClassId() const override { return TClassId; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int a_iKind) override { return IKGroup<THook>::DeclareSave(a_iKind); }
    int Save(IKFile* a_pFile, int a_iKind) override { return a_iKind == KSaveLevel ? IKGroup<THook>::Save(a_pFile, a_iKind) : 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return a_iKind == KSaveLevel ? IKGroup<THook>::Load(a_pFile, a_iKind) : 1; }
};

class KFuzzComponent : public IKComponent
{
public:
    bool IsKindOf(std::uint32_t a_u) const override { return a_u == KMakeClassWord(6, 240) || IKComponent::IsKindOf(a_u); }
    void Clear() override {}
    int GetClassId() const override { return 240; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile* a_pFile, int) override { return a_pFile->WriteValues(&m_fValue, 4, 1) == 4 ? 1 : 0; }
    int Load(IKFile* a_pFile, int) override { return KRecordHolds(a_pFile, 4) && a_pFile->ReadValues(&m_fValue, 4, 1) == 4 ? 1 : 0; }
    float m_fValue = 0.0f;
};

// A game manager (12, 242) of the base's records only.
class KFuzzGameManager : public IKGameManager
{
public:
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 242; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime* a_pTime) override { UpdateBase(a_pTime); }
    int Init() override { return InitBase(); }
    void Shutdown() override { ShutdownBase(); }
    int StartGame() override { return StartGameBase(0); }
    void RequestQuit() override {}
    void NewGame() override { NewGameBase(); }
    void OpenLoadSave(bool) override {}
    std::uint8_t GetChosenSlot(bool, int* a_piSlot) override
    {
        *a_piSlot = -1;
        return 0;
    }
    void BackToPreviousScreen(bool) override {}
    std::uint32_t GetPlayerClass() const override { return CKTorvikPlayer::ClassWord; }
    KV3d GetRespawnPoint() const override { return KV3d(); }
    int GetGameConstant() const override { return 5; }
};

const CKTClassRegistration<KFuzzHook> s_oFuzzHook(2, 240);
const CKTClassRegistration<KFuzzGameManager> s_oFuzzGameManager(12, 242);
const CKTClassRegistration<KTFuzzLife<IKHookLife>> s_oFuzzHookLife(3, 240);
const CKTClassRegistration<KTFuzzLife<IKGroupLife>> s_oFuzzGroupLife(5, 240);
const CKTClassRegistration<KTFuzzGroup<IKHook, 240>> s_oFuzzGroup(4, 240);
const CKTClassRegistration<KTFuzzGroup<KFuzzHook, 241>> s_oFuzzHookGroup(4, 241);
const CKTClassRegistration<KFuzzComponent> s_oFuzzComponent(6, 240);

struct SFuzzClass
{
    std::uint32_t m_uCategory, m_uClassId;
};
// Index = the low 4 bits of the first byte; 15 and above take a second
// byte: index 15 + that byte modulo the classes from 15 on.
constexpr SFuzzClass s_aFuzzClasses[] = {{2, 240}, {3, 240}, {5, 240}, {4, 240}, {4, 241},  {6, 240},
                                         {12, 3},  {12, 24}, {12, 25}, {4, 12},  {12, 100}, {12, 242},
                                         {4, 11},  {5, 10},  {3, 59},  {2, 196}, {3, 126}, {4, 45},  {4, 59},
                                         {4, 53},  {2, 128}, {2, 192}, {2, 136}, {12, 51},
                                         {2, 97},  {3, 99},  {2, 208}, {3, 131}, {2, 138}, {2, 131}, {2, 133},
                                         {2, 204}, {3, 130}, {2, 209}, {3, 132}, {2, 163}, {3, 112},
                                         {6, 22},  {6, 25},  {2, 114}, {4, 61},  {4, 48},  {5, 19},  {4, 66},
                                         {2, 173}, {3, 115}, {2, 185}, {3, 125}, {2, 180}, {3, 120},
                                         {6, 5},   {2, 112}, {4, 60},  {6, 2},   {12, 77},
                                         {2, 39},  {3, 55},  {4, 16},
                                         {2, 144}, {2, 187},
                                         {2, 132},
                                         {2, 47},  {4, 24},
                                         {2, 194}, {4, 76},  {2, 183},
                                         {2, 105}, {3, 101}, {4, 47},  {2, 99},  {3, 100}, {4, 46},
                                         {2, 129}, {2, 141},
                                         {4, 56},  {5, 22},  {2, 161}, {2, 52},
                                         {2, 44},
                                         {2, 126},
                                         {2, 60},  {2, 160},
                                         {2, 100}, {2, 98},
                                         {2, 195}, {4, 77},
                                         {2, 207},
                                         {2, 102},
                                         {2, 33},
                                         {2, 37},
                                         {2, 32},
                                         {2, 179},
                                         {2, 76},
                                         {2, 73},
                                         {2, 77},  {2, 169},
                                         {2, 21},  {2, 111},
                                         {2, 31},  {3, 21},  {4, 10},  {4, 54},  {2, 130},
                                         {2, 108},
                                         {2, 45},  {2, 34},  {2, 57},
                                         {2, 28},  {2, 29},  {2, 30},
                                         {2, 93},  {2, 148}, {2, 125}, {2, 110}, {2, 124}, {2, 90},
                                         {3, 93},  {3, 105}, {3, 95},  {3, 102}, {3, 104},
                                         {6, 6},   {6, 7},   {6, 8},   {6, 9},   {6, 10},  {6, 11},
                                         {6, 17},  {6, 28},  {6, 29},  {6, 30},  {6, 31},
                                         {3, 27},  {3, 57},  {3, 66},  {12, 58},
                                         {5, 6},
                                         {4, 18},  {4, 26},  {4, 41},  {5, 8},   {5, 13},  {5, 14},
                                         {5, 18},  {12, 15}, {12, 27}, {4, 39},  {5, 24},  {4, 44},
                                         {1, 13},  {12, 80}, {12, 79}, {3, 108},
                                         {12, 37}, {12, 42}, {1, 4},   {8, 1},   {8, 2},   {8, 11},  {8, 17},
                                         {8, 31},  {8, 20},  {8, 25},  {8, 28},  {8, 29},  {8, 30},  {12, 61},
                                         {1, 10},
                                         // checkpoints, the heroes' bonus pool, the stele
                                         {2, 193}, {3, 124}, {4, 75},  {5, 29},  {4, 63},  {2, 214},
                                         // the play-animation bloc and the event blocs
                                         {8, 3},   {8, 15},  {8, 16},
                                         // the wild boar
                                         {2, 171},
                                         // the jumping Roman, its component, the siege tower's component
                                         {2, 75},  {6, 12},  {6, 26},
                                         // the group, stream group, flagged-path, attach, camera,
                                         // stream and stream-alone blocs
                                         {8, 7},   {8, 14},  {8, 5},   {8, 9},   {8, 23},  {8, 10},  {8, 13},
                                         // the heroes' shop
                                         {2, 172},
                                         // the picture bloc
                                         {8, 22},
                                         // the mobile siege tower
                                         {2, 176},
                                         // the path-finding and lightning blocs
                                         {8, 4},   {8, 27},
                                         // the archer
                                         {2, 95},
                                         // the boss machine and its life
                                         {2, 177}, {3, 118},
                                         // the cable car, the heroes' push-pull block, the two
                                         // heroes' catapults
                                         {2, 158}, {2, 147}, {2, 190}, {2, 191},
                                         // the towed cable car
                                         {2, 159},
                                         // the particle and sky blocs
                                         {8, 12},  {8, 26},
                                         // the rocket Roman and its component
                                         {2, 164}, {6, 19},
                                         // the jet-pack Roman, its component and the jet-pack squad
                                         {2, 167}, {6, 23},  {4, 64}};
constexpr std::size_t s_uFuzzClassCount = sizeof(s_aFuzzClasses) / sizeof(s_aFuzzClasses[0]);

// Texture names (the game manager's display records) are skipped and
// written as none.
struct KFuzzRecordReferences : KServiceFuzzReferences
{
    int ReadNamedRef(IKFile* a_pFile, void** a_ppResource) override
    {
        *a_ppResource = nullptr;
        std::uint16_t uLength = 0;
        if (a_pFile->Read(&uLength, 2) != 2)
            return 0;
        if (uLength == 0 || uLength == 0xFFFF)
            return 2;
        return a_pFile->BytesLeft() >= uLength && a_pFile->Seek(uLength, 1) == 0 ? 2 + uLength : 2;
    }
    int WriteNamedRef(IKFile* a_pFile, void*) override
    {
        const std::uint16_t uNone = 0;
        return a_pFile->Write(&uNone, 2);
    }
};
KServiceFuzzReferences* s_pFuzzRefs = nullptr;
CSGLeaf* s_pFuzzSlab = nullptr;

void FuzzSetUp()
{
    if (s_pFuzzRefs)
        return;
    oRestoreLegacyCore();
    s_pFuzzRefs = new KFuzzRecordReferences();
    for (const SFuzzClass& r : s_aFuzzClasses)
        s_pFuzzRefs->m_vObjects.push_back({KMakeClassWord(r.m_uCategory, r.m_uClassId), oGetLegacyFactory()->Create(r.m_uCategory, r.m_uClassId)});
    // A 2D text and a sound list (the game manager's), two leaves (nodes,
    // without the graphics library: no frames).
    s_pFuzzRefs->m_vObjects.push_back({KMakeObjectRef(13, 23, 0), oGetLegacyFactory()->Create(13, 23)});
    s_pFuzzRefs->m_vObjects.push_back({KMakeObjectRef(9, 4, 0), oGetLegacyFactory()->Create(9, 4)});
    s_pFuzzRefs->m_vObjects.push_back({KMakeObjectRef(11, 8, 0), oGetLegacyFactory()->Create(11, 8)});
    s_pFuzzRefs->m_vObjects.push_back({KMakeObjectRef(11, 8, 1), oGetLegacyFactory()->Create(11, 8)});
    // A node, a particle node, a ground, a flagged path and an animated node
    // (the water's and the boat's); a path-track camera (the camera bloc's),
    // a 2D picture (the picture bloc's) and a sky (the sky bloc's).
    for (const SFuzzClass& r : {SFuzzClass{11, 3}, SFuzzClass{11, 19}, SFuzzClass{12, 18}, SFuzzClass{12, 23}, SFuzzClass{11, 21}, SFuzzClass{12, 19}, SFuzzClass{11, 14}, SFuzzClass{9, 1}, SFuzzClass{12, 31}, SFuzzClass{7, 4}, SFuzzClass{13, 15}, SFuzzClass{11, 25}})
        s_pFuzzRefs->m_vObjects.push_back({KMakeObjectRef(r.m_uCategory, r.m_uClassId, 0), oGetLegacyFactory()->Create(r.m_uCategory, r.m_uClassId)});
    // An animation dictionary and two spheres (the activator's).
    for (std::uint32_t u : {KMakeObjectRef(9, 1, 0), KMakeObjectRef(11, 14, 0), KMakeObjectRef(11, 14, 1)})
        s_pFuzzRefs->m_vObjects.push_back({u, oGetLegacyFactory()->Create(u & 0x3F, (u >> 6) & 0x7FF)});
    // A branch whose first child is a leaf of its own (a pressure plate's
    // slab). The leaf is kept here too: a run may take it from the branch.
    if (auto* pBranch = dynamic_cast<CSGBranch*>(oGetLegacyFactory()->Create(11, 9)))
    {
        s_pFuzzSlab = dynamic_cast<CSGLeaf*>(oGetLegacyFactory()->Create(11, 8));
        pBranch->AddChild(s_pFuzzSlab);
        s_pFuzzRefs->m_vObjects.push_back({KMakeObjectRef(11, 9, 0), pBranch});
    }
    oGetLegacyYellowPages()->SetSavingManager(s_pFuzzRefs);
    // A marker service of one list of three markers: marker indices of the
    // records, message-action parameters among them, name real markers.
    static CKSrvMarker s_oMarkers;
    std::vector<std::uint8_t> vMarkers = {1, 0, 0, 0, 3, 0, 0, 0};
    vMarkers.resize(vMarkers.size() + 3 * 16, 0);
    // The second marker at x = 1.
    vMarkers[8 + 16 + 2] = 0x80;
    vMarkers[8 + 16 + 3] = 0x3F;
    CFileInMem oMarkerRecord;
    CKFileMem oMarkerFile;
    if (!KServiceFuzzOpen(oMarkerRecord, oMarkerFile, vMarkers.data(), vMarkers.size()) ||
        s_oMarkers.Load(&oMarkerFile, KSaveLevel) != 1)
        __builtin_trap();
    oGetLegacyYellowPages()->SetMarkerService(&s_oMarkers);
}

IKBaseClass* FuzzAnswer(std::uint32_t a_uWord)
{
    for (const auto& r : s_pFuzzRefs->m_vObjects)
        if (r.first == a_uWord)
            return r.second;
    return nullptr;
}

using KFuzzObject = std::unique_ptr<IKSerializable, void (*)(IKSerializable*)>;
KFuzzObject FuzzMake(const SFuzzClass& a_rClass)
{
    return KFuzzObject(dynamic_cast<IKSerializable*>(oGetLegacyFactory()->Create(a_rClass.m_uCategory, a_rClass.m_uClassId)),
                       [](IKSerializable* a_p) { oGetLegacyFactory()->Destroy(a_p); });
}

// A file over bytes with the reference table as reader and writer.
struct SFuzzFile
{
    explicit SFuzzFile(const std::uint8_t* a_pData, std::size_t a_uSize, bool a_bWrite)
    {
        if (a_bWrite)
            m_bOpen = m_oRecord.Init(64, 64) && m_oFile.Open(&m_oRecord, 1, 0);
        else
            m_bOpen = KServiceFuzzOpen(m_oRecord, m_oFile, a_pData, a_uSize);
        m_oFile.SetReader(s_pFuzzRefs);
        m_oFile.SetWriter(s_pFuzzRefs);
    }
    std::vector<std::uint8_t> Bytes() const { return std::vector<std::uint8_t>(m_oRecord.m_pData, m_oRecord.m_pData + m_oRecord.m_iUsed); }
    CFileInMem m_oRecord;
    CKFileMem m_oFile;
    bool m_bOpen = false;
};

std::vector<std::uint8_t> FuzzSave(IKSerializable* a_pObject, int a_iKind)
{
    SFuzzFile oOut(nullptr, 0, true);
    if (!oOut.m_bOpen || a_pObject->Save(&oOut.m_oFile, a_iKind) != 1)
        __builtin_trap();
    return oOut.Bytes();
}

bool FuzzRespond(void*, const CKMsgAction::SResponse& a_rResponse)
{
    std::uintptr_t uSum = 0;
    for (std::uint8_t i = 0; i < a_rResponse.m_uParameterCount; ++i)
        uSum += a_rResponse.m_pParameters[i] + a_rResponse.Kind(i);
    return (uSum & 1) == 0;
}

// The mechanism group and the lives run their cycle once.
void FuzzRunMeca(IKSerializable* a_pObject)
{
    CKTime oTime;
    oTime.Init(nullptr);
    if (auto* pGroup = dynamic_cast<CKGrpMeca*>(a_pObject))
    {
        pGroup->OnLifeStart();
        pGroup->UpdateGroup(&oTime);
        pGroup->OnMessage(0x1202, reinterpret_cast<void*>(std::uintptr_t(254)));
        pGroup->OnMessage(0x1203, reinterpret_cast<void*>(std::uintptr_t(254)));
        pGroup->OnLifeRestart();
        pGroup->OnLifeStop();
    }
    if (auto* pCpnt = dynamic_cast<CKCrateCpnt*>(a_pObject))
    {
        pCpnt->RequestPlacement(3);
        // A pass that let the component go leaves nothing to drive.
        if (!pCpnt->UpdatePlacement(3, &oTime))
            return;
        for (int iMessage : {0x1002, 0x1003, 0x1004})
            pCpnt->OnMessage(iMessage, reinterpret_cast<void*>(std::uintptr_t(0x0301)));
        const KV3d vAt{1.0f, 2.0f, 3.0f};
        pCpnt->PlayBreak(vAt, &vAt);
        pCpnt->PlayBlast(vAt);
        if (!pCpnt->TriggerChain(vAt))
            return;
    }
    if (auto* pCrate = dynamic_cast<CKHkCrate*>(a_pObject))
    {
        pCrate->OnStart();
        if (!pCrate->PlaceOnBeacon(0x01000000u))
            return; // the crate went: nothing of it is touched again
        pCrate->Update(&oTime);
        float afOut[4] = {};
        pCrate->OnMessage(0x0906, afOut);
        if (!pCrate->BreakAll() || !pCrate->ClearStack())
            return;
        pCrate->LeaveBeacon();
    }
    if (auto* pHearth = dynamic_cast<CKHkHearth*>(a_pObject))
    {
        std::uint8_t uLit = 0;
        pHearth->OnStart();
        pHearth->Activate();
        for (int iMessage : {0x5128, 0x5197, 0x519A, 0x512E, 0x512F, 0x512A, 0x5129, 0x512A, 0x090D, 0x090A})
            pHearth->OnMessage(iMessage, &uLit);
        pHearth->OnMessage(0x512A, nullptr);
        pHearth->Update(&oTime);
        pHearth->Deactivate();
        pHearth->OnStop();
    }
    if (auto* pTorch = dynamic_cast<CKHkTorch*>(a_pObject))
    {
        std::uint8_t uLit = 0;
        pTorch->OnStart();
        pTorch->Activate();
        for (int iMessage : {0x0C07, 0x5128, 0x512A})
            pTorch->OnMessage(iMessage, &uLit);
        pTorch->UpdateBy(0.5f);
        pTorch->OnMessage(0x5129, reinterpret_cast<void*>(std::intptr_t(1)));
        pTorch->UpdateBy(0.25f);
        pTorch->OnMessage(0x0C08, nullptr);
        pTorch->UpdateBy(0.25f);
        pTorch->OnMessage(0x5164, nullptr);
        pTorch->UpdateBy(0.25f);
        pTorch->OnRestart();
        pTorch->Deactivate();
    }
    if (auto* pJet = dynamic_cast<CKHkWaterJet*>(a_pObject))
    {
        pJet->OnStart();
        pJet->OnMessage(CKHkWaterJet::MessageOn, nullptr);
        pJet->Update(&oTime);
        pJet->OnPause();
        pJet->OnResume();
        pJet->OnMessage(CKHkWaterJet::MessageOff, nullptr);
        pJet->OnStop();
    }
    if (auto* pWind = dynamic_cast<CKHkWind*>(a_pObject))
    {
        pWind->OnStart();
        pWind->Activate();
        for (int iMessage = 0x5196; iMessage <= 0x519A; ++iMessage)
        {
            pWind->OnMessage(iMessage, nullptr);
            pWind->UpdateBy(0.5f);
        }
        for (int i = 0; i < 4; ++i)
            pWind->UpdateBy(1.0f);
        pWind->Deactivate();
    }
    if (auto* pKeg = dynamic_cast<CKHkPowderKeg*>(a_pObject))
    {
        std::uint32_t auAnswer[2] = {};
        pKeg->OnStart();
        pKeg->Activate();
        for (int iMessage : {0x5128, 0x512A, 0x0C0A, 0x5129, 0x5128, 0x090D, 0x090A, 0x0300, 0x0301})
            pKeg->OnMessage(iMessage, iMessage >= 0x0C00 ? auAnswer : nullptr);
        pKeg->Update(&oTime);
        pKeg->Deactivate();
        pKeg->Activate();
        pKeg->OnMessage(0x5196, nullptr);
        pKeg->Update(&oTime);
    }
    if (auto* pExplosive = dynamic_cast<CKHkExplosiveObject*>(a_pObject))
    {
        pExplosive->OnStart();
        for (int iMessage : {0x0996, 0x0998, 0x0996})
            pExplosive->OnMessage(iMessage, nullptr);
        pExplosive->Update(&oTime);
        pExplosive->OnPause();
        pExplosive->OnResume();
        pExplosive->OnMessage(0x0997, nullptr);
        pExplosive->Update(&oTime);
        pExplosive->OnPause();
        pExplosive->SetState(CKHkExplosiveObject::StateExploded);
        pExplosive->OnStop();
        pExplosive->OnMessage(0x0997, nullptr);
        pExplosive->OnStart();
    }
    if (auto* pCage = dynamic_cast<CKHkHelmetCage*>(a_pObject))
    {
        pCage->OnStart();
        pCage->Activate();
        float afOut[4] = {};
        pCage->OnMessage(0x0906, afOut);
        if (!pCage->Hit(pCage->m_pWall, pCage->m_pBrokenWall))
            return; // the cage went
        pCage->UpdateBy(0.5f);
        pCage->OnMessage(0x5196, nullptr);
        pCage->UpdateBy(0.5f);
        pCage->OnMessage(0x0906, afOut);
        pCage->Deactivate();
    }
    if (auto* pCpnt = dynamic_cast<CKGrpMecaCpntTorvik*>(a_pObject))
    {
        pCpnt->Prepare(0);
        pCpnt->OnStart();
        pCpnt->Update(&oTime);
        pCpnt->OnMessage(0x1202, nullptr);
        pCpnt->BreakBurstAt({1.0f, 2.0f, 3.0f}, nullptr);
        pCpnt->LaunchIndexed({}, 0xFFu);
        pCpnt->LaunchIndexed({}, 3u);
        pCpnt->LaunchTriple({}, {}, {});
        pCpnt->AddShadow();
        pCpnt->RemoveShadow();
        pCpnt->OnStop();
    }
    if (auto* pLife = dynamic_cast<IKUpdatable*>(a_pObject); pLife && (dynamic_cast<CKHkMecaLife*>(a_pObject) || dynamic_cast<CKGrpMecaLife*>(a_pObject) || dynamic_cast<CKHkMachinegunLife*>(a_pObject)))
    {
        pLife->Start();
        pLife->Update(&oTime);
        pLife->Pause();
        pLife->Resume();
        pLife->Stop();
    }
}

// Bonuses, their components, pools and the group's life run a few frames.
void FuzzRunBonus(IKSerializable* a_pObject)
{
    CKTime oTime;
    oTime.Init(nullptr);
    if (auto* pCpnt = dynamic_cast<CKBonusCpnt*>(a_pObject))
        pCpnt->UpdateAnimationAt(3.7f);
    if (auto* pBonus = dynamic_cast<CKHkBasicBonus*>(a_pObject))
    {
        pBonus->Spawn({1.0f, 2.0f, 3.0f}, 1.0f);
        pBonus->ThrowTo({1.0f, 0.0f, 0.5f});
        pBonus->UpdateBy(0.02f);
        pBonus->m_fAge = 1.0f;
        pBonus->Attract(pBonus, IKHkBonus::NoBeacon);
        pBonus->UpdateBy(0.02f);
        pBonus->PlaceAt({0.0f, 0.0f, 0.0f});
        pBonus->UpdateBy(0.02f);
        pBonus->ResetState();
        pBonus->Hide();
    }
    if (auto* pBoar = dynamic_cast<CKHkWildBoar*>(a_pObject))
    {
        pBoar->PlaceAt({1.0f, 2.0f, 3.0f});
        pBoar->SpawnOnBeacon(0);
        pBoar->Update(&oTime);
        pBoar->m_u8BoarState = CKHkWildBoar::StateStruck;
        pBoar->m_pHitBy = pBoar;
        for (int i = 0; i < 3; ++i)
            pBoar->Update(&oTime);
        (void)pBoar->WallPush();
        pBoar->OnMessage(CKHkWildBoar::MessageContacts, nullptr);
        pBoar->Vanish();
        pBoar->ClearContact();
    }
    if (auto* pPool = dynamic_cast<CKGrpBonusPool*>(a_pObject))
    {
        pPool->Update(&oTime);
        pPool->OnLifeStart();
        (void)pPool->Spawn({0.0f, 1.0f, 0.0f});
        pPool->Update(&oTime);
        for (int iMessage : {0x0E00, 0x0E01, 0x1002, 0x1003, 0x1004})
            pPool->OnMessage(iMessage, nullptr);
        pPool->OnLifeRestart();
        pPool->OnLifeStop();
    }
    if (auto* pGroup = dynamic_cast<CKGrpBonus*>(a_pObject))
        (void)pGroup->SpawnFromPool(0, {0.0f, 0.0f, 0.0f});
    if (auto* pLife = dynamic_cast<CKGrpBonusLife*>(a_pObject))
    {
        pLife->Start();
        pLife->Update(&oTime);
        pLife->Restart();
        pLife->Stop();
    }
}

// The moving mechanisms run a few frames of their cycle.
void FuzzRunMovers(IKSerializable* a_pObject)
{
    CKTime oTime;
    oTime.Init(nullptr);
    if (auto* pLift = dynamic_cast<CKHkLifter*>(a_pObject))
    {
        pLift->Activate();
        for (int i = 0; i < 3; ++i)
            pLift->Update(&oTime);
        (void)pLift->SquadTarget();
        pLift->OnRestart();
        pLift->Deactivate();
    }
    if (auto* pStone = dynamic_cast<CKHkRollingStone*>(a_pObject))
    {
        pStone->OnStart();
        pStone->Activate();
        pStone->OnMessage(0x0901, nullptr);
        float fValue = 0.5f;
        for (int iMessage : {0x0902, 0x0903})
            pStone->OnMessage(iMessage, &fValue);
        for (int i = 0; i < 3; ++i)
            pStone->Update(&oTime);
        std::uint32_t auReply[2] = {};
        pStone->OnMessage(0x0C0A, auReply);
        for (int iMessage : {0x0900, 0x0905, 0x0904})
            pStone->OnMessage(iMessage, nullptr);
        pStone->OnRestart();
        pStone->Deactivate();
    }
    if (auto* pGun = dynamic_cast<CKHkMachinegun*>(a_pObject))
    {
        pGun->m_pTime = &oTime;
        pGun->OnStart();
        pGun->Start(true);
        pGun->Activate();
        for (int iMessage : {0x4A08, 0x4A00, 0x090D, 0x090A})
            pGun->OnMessage(iMessage, pGun);
        for (int i = 0; i < 3; ++i)
            pGun->Update(&oTime);
        float fDrive = 0.0f;
        CSGLeaf* pSpot = nullptr;
        pGun->OnMessage(0x4A07, &fDrive);
        for (int iMessage : {0x4A04, 0x4A05, 0x4A06})
            pGun->OnMessage(iMessage, &pSpot);
        CSProjectileContactLink oHit;
        pGun->OnMessage(0x0301, &oHit);
        pGun->OnMessage(0x4A00, nullptr);
        pGun->Update(&oTime);
        pGun->Deactivate();
    }
    if (auto* pCatapults = dynamic_cast<CKGrpCatapult*>(a_pObject))
        for (std::uintptr_t uNumber : {0u, 3u, 0x1FFu})
            if (pCatapults->OnMessage(0x1202, reinterpret_cast<void*>(uNumber)) != 0)
                __builtin_trap();
    if (auto* pPillar = dynamic_cast<CKHkLightPillar*>(a_pObject))
    {
        pPillar->OnStart();
        for (int iMessage : {0x0900, 0x0901, 0x0900})
        {
            pPillar->OnMessage(iMessage, nullptr);
            pPillar->Update(&oTime);
        }
    }
    if (auto* pBumper = dynamic_cast<CKHkBumper*>(a_pObject))
    {
        pBumper->OnStart();
        CSCollisionPair oPair;
        oPair.m_pSecond = pBumper->m_pBody;
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        pBumper->OnMessage(0x0300, &oLink);
        CSProjectileContactLink oHit;
        pBumper->OnMessage(0x0301, &oHit);
        pBumper->OnMessage(0x5196, nullptr);
        for (int i = 0; i < 3; ++i)
            pBumper->Update(&oTime);
    }
    if (auto* pTurnstile = dynamic_cast<CKHkTurnstile*>(a_pObject))
    {
        pTurnstile->OnStart();
        pTurnstile->Activate();
        CSCollisionPair oPair;
        oPair.m_pFirst = pTurnstile->m_pCollision;
        oPair.m_pSecond = dynamic_cast<IKBoundingVolume*>(FuzzAnswer(KMakeObjectRef(11, 14, 1)));
        CSPairContactLink oLink;
        oLink.m_pPair = &oPair;
        pTurnstile->OnMessage(0x0300, &oLink);
        CSProjectileContactLink oHit;
        pTurnstile->OnMessage(0x0301, &oHit);
        float afOut[4] = {};
        for (int iMessage : {0x0906, 0x0996})
            pTurnstile->OnMessage(iMessage, afOut);
        for (int i = 0; i < 3; ++i)
            pTurnstile->Update(&oTime);
        pTurnstile->OnSelected();
        pTurnstile->OnMessage(0x0300, &oLink);
        pTurnstile->OnDeselected();
        pTurnstile->Update(&oTime);
        pTurnstile->Deactivate();
    }
    if (auto* pBridge = dynamic_cast<CKHkDrawbridge*>(a_pObject))
    {
        pBridge->Activate();
        for (int iMessage : {0x0999, 0x0997, 0x0998, 0x0996})
        {
            pBridge->OnMessage(iMessage, nullptr);
            pBridge->Update(&oTime);
        }
        pBridge->OnMessage(0x0998, nullptr);
        for (int i = 0; i < 3; ++i)
            pBridge->Update(&oTime);
    }
    if (auto* pBeam = dynamic_cast<CKHkRotaryBeam*>(a_pObject))
    {
        pBeam->OnStart();
        pBeam->Activate();
        for (int iMessage : {0x0903, 0x0903, 0x0902, 0x0901, 0x0C04})
        {
            pBeam->OnMessage(iMessage, nullptr);
            pBeam->Update(&oTime);
        }
        pBeam->OnMessage(0x0C05, pBeam);
        for (int i = 0; i < 3; ++i)
            pBeam->Update(&oTime);
        pBeam->OnMessage(0x0C05, nullptr);
        pBeam->Update(&oTime);
        pBeam->Deactivate();
    }
}

void FuzzRun(IKSerializable* a_pObject)
{
    FuzzRunMeca(a_pObject);
    KFuzzRunProjectiles(a_pObject);
    KFuzzRunCatapult(a_pObject);
    KFuzzRunBoss(a_pObject);
    FuzzRunMovers(a_pObject);
    FuzzRunBonus(a_pObject);
    if (auto* pHook = dynamic_cast<IKHook*>(a_pObject))
    {
        GfxVector3 vPosition, vAxis;
        pHook->GetPositionAndSize(&vPosition, &vAxis);
        if (pHook->SpawnEntity() || pHook->m_pEntity)
            __builtin_trap();
        CSGLeaf* pOld = pHook->m_pNode;
        pHook->SetNode(dynamic_cast<CSGLeaf*>(FuzzAnswer(KMakeObjectRef(11, 8, 1))));
        pHook->SetNode(pOld);
        (void)pHook->GetComponent(IKComponent::ClassWord);
    }
    if (auto* pGroup = dynamic_cast<IKBaseGroup*>(a_pObject))
    {
        auto* pAnswerHook = dynamic_cast<IKHook*>(FuzzAnswer(KMakeClassWord(2, 240)));
        for (const auto& r : s_pFuzzRefs->m_vObjects)
            (void)pGroup->Accepts(r.second);
        // The answering hook goes in and out again, leaving its link as it
        // was (none).
        if (pGroup->Accepts(pAnswerHook) && pAnswerHook->m_pNextHook == nullptr)
        {
            IKHook* pFirst = pGroup->GetFirstHook();
            bool bListed = false;
            for (IKHook* p = pFirst; p; p = p->m_pNextHook)
                bListed = bListed || p == pAnswerHook;
            if (!bListed)
            {
                pGroup->AddHook(pAnswerHook);
                if (pGroup->GetFirstHook() != pAnswerHook || !pGroup->RemoveHook(pAnswerHook) || pGroup->GetFirstHook() != pFirst)
                    __builtin_trap();
            }
        }
    }
    if (auto* pWalker = dynamic_cast<CKHkWalkingCharacter*>(a_pObject))
    {
        pWalker->StartWalk();
        for (int i = 0; i < 3; ++i)
            pWalker->UpdateWalk(nullptr);
        pWalker->StopWalk();
    }
    if (auto* pScreen = dynamic_cast<CKHkInterfaceBase*>(a_pObject))
    {
        pScreen->Enter();
        pScreen->UpdateScreen(nullptr);
        pScreen->ResetDisplay();
        pScreen->Leave();
    }
    if (auto* pFrontEnd = dynamic_cast<CKGrpFrontEnd*>(a_pObject))
        for (std::uint8_t uScreen : {0, 1, 11, 15, 9})
        {
            pFrontEnd->OnMessage(CKGrpFrontEnd::MessageGoTo, &uScreen);
            pFrontEnd->OnMessage(CKGrpFrontEnd::MessageBack, nullptr);
        }
    if (auto* pAnimated = dynamic_cast<CKHkAnimatedCharacter*>(a_pObject))
    {
        for (int iMessage : {0x1202, 0x1203})
            for (std::uintptr_t uSector = 0; uSector < 3; ++uSector)
                if (pAnimated->OnMessage(iMessage, reinterpret_cast<void*>(uSector)) != 0)
                    __builtin_trap();
        pAnimated->OnMessage(0x1202, reinterpret_cast<void*>(std::uintptr_t(pAnimated->m_u8Sector)));
        for (int i = 0; i < 3; ++i)
            pAnimated->UpdateCharacter(nullptr);
    }
    if (auto* pViewer = dynamic_cast<CKHkCharacterDemo*>(a_pObject))
    {
        pViewer->ResetViewer();
        for (std::uint16_t u : {0x4, 0x8, 0xC})
        {
            pViewer->m_u16Buttons = u;
            pViewer->m_u16AnimButtons = std::uint16_t(u << 3);
            pViewer->SelectCharacter();
            pViewer->ChooseAnimation();
            pViewer->StepAnimations(0.02f);
        }
        pViewer->HideAll();
    }
    if (auto* pBackGround = dynamic_cast<CKHkBackGround*>(a_pObject))
    {
        pBackGround->LockRenderMode();
        pBackGround->FollowCamera();
    }
    if (auto* pSkyLife = dynamic_cast<CKHkSkyLife*>(a_pObject))
    {
        pSkyLife->m_u32Flags |= CKHkSkyLife::FlagRuns;
        pSkyLife->Start();
        pSkyLife->SetTargets(~pSkyLife->m_u32ColourA, ~pSkyLife->m_u32ColourB, 0.0f);
        for (int i = 0; i < 3; ++i)
            pSkyLife->Update(nullptr);
    }
    if (auto* pMovable = dynamic_cast<CKHkMovableCharacter*>(a_pObject))
    {
        pMovable->BeginRoaming();
        for (int i = 0; i < 3; ++i)
            pMovable->UpdateRoaming(nullptr);
    }
    if (auto* pStone = dynamic_cast<CKHkTorvikCheckpoint*>(a_pObject))
    {
        pStone->OnLifeStart();
        pStone->Update(nullptr);
        pStone->OnMessage(CKHkTorvikCheckpoint::MessageActivate, nullptr);
        pStone->Update(nullptr);
        pStone->Update(nullptr);
    }
    if (auto* pStele = dynamic_cast<CKHkParkourSteleTorvik*>(a_pObject))
    {
        pStele->OnStart();
        pStele->OnMessage(CKHkParkourSteleTorvik::MessageStart, nullptr);
        pStele->OnMessage(CKHkParkourSteleTorvik::MessageCountdown, nullptr);
        for (int i = 0; i < 3; ++i)
            pStele->Update(nullptr);
        pStele->OnStop();
    }
    if (auto* pShop = dynamic_cast<CKHkTorvikShop*>(a_pObject))
    {
        // No beacon here: the items sold come from the record's last text
        // (low twelve bits), so that the menu, the purchases and the
        // removals run on fuzzed prices, amounts and steps.
        pShop->OnStart();
        pShop->m_u16BeaconData = std::uint16_t(pShop->m_aiItemTexts[CKHkTorvikShop::ItemTextCount - 1]);
        pShop->OnMessage(CKHkTorvikShop::MessageOpen, nullptr);
        for (int i = 0; i < 8; ++i)
        {
            pShop->SelectItem(pShop->m_aiItemTexts[i] % 16);
            CKHkTorvikShop::s_bBuyRequest = (i & 1) == 0;
            CKHkTorvikShop::s_bCancelRequest = i == 6;
            pShop->Update(nullptr);
        }
        CKHkTorvikShop::s_bBuyRequest = CKHkTorvikShop::s_bCancelRequest = false;
        pShop->OnStop();
    }
    if (auto* pCar = dynamic_cast<CKHkTelepher*>(a_pObject))
    {
        // Every command in turn between frames, a rider boarding half-way
        // and let off at the exit marker.
        CKTime oTime;
        oTime.Init(nullptr);
        pCar->OnStart();
        pCar->Activate();
        KHeroRideRecord oRide;
        for (int iMessage = 0x0996; iMessage <= 0x09A4; ++iMessage)
        {
            oTime.Update();
            pCar->Update(&oTime);
            pCar->OnMessage(iMessage == 0x0996 + 6 ? CKHkTelepher::MessageBoard : iMessage, &oRide);
            pCar->Update(&oTime);
        }
        pCar->OnMessage(0x09A4, nullptr);
        pCar->Deactivate();
    }
    if (auto* pTowed = dynamic_cast<CKHkTowedTelepher*>(a_pObject))
    {
        // Boarded, the handle touched, taken and let go between frames,
        // boarded again and left with the handle held.
        CKTime oTime;
        oTime.Init(nullptr);
        pTowed->OnStart();
        pTowed->Activate();
        KHeroRideRecord oRide;
        for (const int iMessage : {0x512B, 0x0300, 0x512C, 0x0301, 0x512D, 0x0908, 0x512C, 0x099B, 0x099C})
        {
            oTime.Update();
            pTowed->Update(&oTime);
            pTowed->OnMessage(iMessage, iMessage == 0x512B || iMessage == 0x0908 ? &oRide : nullptr);
            pTowed->Update(&oTime);
        }
        pTowed->OnStop();
        pTowed->Deactivate();
    }
    if (auto* pBlock = dynamic_cast<CKHkPushPullTorvik*>(a_pObject))
    {
        // Held, switched and released between frames, then destroyed.
        CKTime oTime;
        oTime.Init(nullptr);
        const int aiMessages[] = {0x5196, 0x5198, IKHkPushPull::MessageHold, 0x5197, 0x09A5, 0x5199, 0x09A6};
        for (const int iMessage : aiMessages)
        {
            oTime.Update();
            pBlock->Update(&oTime);
            pBlock->OnMessage(iMessage, iMessage == IKHkPushPull::MessageHold ? pBlock : nullptr);
        }
        pBlock->OnMessage(IKHkPushPull::MessageHold, nullptr);
        pBlock->OnMessage(CKHkPushPullTorvik::MessageDestroy, nullptr);
        pBlock->Update(&oTime);
    }
    if (auto* pCatapult = dynamic_cast<CKHkTrioCatapult*>(a_pObject))
    {
        // Seated, launched and flown to the end of its path (at most 64
        // steps), switched between.
        CKTime oTime;
        oTime.Init(nullptr);
        pCatapult->OnStart();
        IKHook* apSeats[3] = {};
        pCatapult->OnMessage(CKHkTrioCatapult::MessageSeats, apSeats);
        pCatapult->OnMessage(CKHkTrioCatapult::MessageLaunch, nullptr);
        KTrioCatapultFlight oFlight;
        for (int i = 0; i < 64 && pCatapult->Has(CKHkTrioCatapult::FlagLaunching); ++i)
        {
            oTime.Update();
            pCatapult->Update(&oTime);
            pCatapult->OnMessage(CKHkTrioCatapult::MessageFlight, &oFlight);
            if (i == 3)
                pCatapult->OnMessage(0x5196 + (i & 3), nullptr);
        }
        pCatapult->OnMessage(0x5199, nullptr);
        pCatapult->Update(&oTime);
    }
    if (auto* pLever = dynamic_cast<CKHkGrumboCatapult*>(a_pObject))
    {
        CKTime oTime;
        oTime.Init(nullptr);
        pLever->Activate();
        for (int i = 0; i < 6; ++i)
        {
            oTime.Update();
            pLever->Update(&oTime);
        }
    }
    KFuzzRunWater(a_pObject);
    KFuzzRunBoat(a_pObject);
    KFuzzRunSwitches(a_pObject);
    KFuzzRunScrews(a_pObject);
    KFuzzRunDoors(a_pObject);
    KFuzzRunCinematics(a_pObject);
    KFuzzRunHeroes(a_pObject);
    KFuzzRunTrio(a_pObject);
    KFuzzRunTrioLife(a_pObject);
    KFuzzRunEnemies(a_pObject);
    KFuzzRunHeroLives(a_pObject, dynamic_cast<IKHkTrio*>(FuzzAnswer(KMakeClassWord(2, 28))));
    if (auto* pBundle = dynamic_cast<CKBundle*>(a_pObject))
    {
        pBundle->Start();
        pBundle->Update(nullptr);
        pBundle->Pause();
        pBundle->Resume();
        pBundle->Stop();
        for (const auto& r : s_pFuzzRefs->m_vObjects)
            if (auto* pHook = dynamic_cast<IKHook*>(r.second))
                (void)IKHookLife::FindInBundle(pBundle, pHook);
    }
    if (auto* pTable = dynamic_cast<CKMsgAction*>(a_pObject))
    {
        for (int iState = -1; iState <= pTable->GetStateCount(); ++iState)
            for (const CKMsgAction::SEntry& rEntry : pTable->m_Entries)
                pTable->Answer(iState, std::uint16_t(rEntry.m_uMessage), &FuzzRespond, nullptr);
        for (int iState = 0; iState < pTable->GetStateCount(); ++iState)
            for (int r = 0; const CKMsgAction::SResponse* pResponse = pTable->GetResponse(iState, r); ++r)
                FuzzRespond(nullptr, *pResponse);
        KFuzzRunSquadTable(pTable);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    FuzzSetUp();
    if (a_uSize < 1)
        return 0;
    // Records of several objects naming one another (KChainFuzz.h).
    if (a_pData[0] == 0xFF)
    {
        KFuzzChain(a_pData + 1, a_uSize - 1, *s_pFuzzRefs, &FuzzRun);
        return 0;
    }
    std::size_t uClass = a_pData[0] & 0xF, uHeader = 1;
    if (uClass >= 15 && a_uSize >= 2 && s_uFuzzClassCount > 15)
    {
        uClass = 15 + a_pData[1] % (s_uFuzzClassCount - 15);
        uHeader = 2;
    }
    const SFuzzClass& rClass = s_aFuzzClasses[uClass % s_uFuzzClassCount];
    const int iKind = (a_pData[0] >> 4) % 8;
    // Outlive the object: a formation is lent them below. It may hang them
    // under a node that stays (one the references answer): they leave it
    // before they go.
    struct SLentNodes
    {
        CSGLeaf m_oIntact, m_oDamaged;
        ~SLentNodes()
        {
            for (CSGLeaf* p : {&m_oIntact, &m_oDamaged})
                if (p->m_pParent)
                    p->m_pParent->RemoveChild(p);
        }
    } oLent;
    KFuzzObject pObject = FuzzMake(rClass);
    if (!pObject)
        __builtin_trap();
    SFuzzFile oIn(a_pData + uHeader, a_uSize - uHeader, false);
    if (!oIn.m_bOpen || pObject->Load(&oIn.m_oFile, iKind) != 1)
        return 0;
    int iPrepared = pObject->Prepare(iKind);
    // A formation needs its two nodes, which no record here can name: the
    // target lends it two of its own to run it.
    if (auto* pTurtle = dynamic_cast<IKHkRomanTurtle*>(pObject.get()); pTurtle && iPrepared != 1)
    {
        pTurtle->m_pIntactNode = pTurtle->m_pIntactNode ? pTurtle->m_pIntactNode : &oLent.m_oIntact;
        pTurtle->m_pBrokenNode = pTurtle->m_pBrokenNode ? pTurtle->m_pBrokenNode : &oLent.m_oDamaged;
        iPrepared = pObject->Prepare(iKind);
    }
    if (iPrepared == 1)
        FuzzRun(pObject.get());
    pObject->DeclareSave(iKind);
    const std::vector<std::uint8_t> vSaved = FuzzSave(pObject.get(), iKind);
    // What was saved reads back into the same record (message actions and
    // their companions save nothing: nothing to read back).
    if (!vSaved.empty())
    {
        KFuzzObject pAgain = FuzzMake(rClass);
        // A mechanism saves its own fields only: its hook record comes from
        // the input again.
        std::vector<std::uint8_t> vBack = vSaved;
        // A squad keeps its boxes as corners (the centre and half-sizes it
        // writes back may round), a squad of enemies saves its two radii and
        // a pool its object only: no record of their own to read back.
        // A boar saves its hook part and its next bonus only.
        // Group, camera, picture, lightning and sky blocs save their base record only.
        if (dynamic_cast<CKGrpSquad*>(pObject.get()) || dynamic_cast<CKGrpPoolSquad*>(pObject.get())
            || dynamic_cast<CKHkWildBoar*>(pObject.get()) || dynamic_cast<CKGroupBlocCinematicBloc*>(pObject.get())
            || dynamic_cast<CKManageCameraCinematicBloc*>(pObject.get())
            || dynamic_cast<CKDisplayPictureCinematicBloc*>(pObject.get())
            || dynamic_cast<CKLightningCinematicBloc*>(pObject.get())
            || dynamic_cast<CKSkyCinematicBloc*>(pObject.get()))
        {
            pObject->Clear();
            return 0;
        }
        if (iKind == KSaveLevel
            && (dynamic_cast<IKHkMeca*>(pObject.get()) || dynamic_cast<CKHkTorvikCheckpoint*>(pObject.get()))
            && a_uSize - uHeader >= std::size_t(IKHook::RecordSize))
        {
            // A cable car's record holds the header twice.
            const std::size_t uHooks = dynamic_cast<CKHkTelepher*>(pObject.get()) ? 2 : 1;
            if (a_uSize - uHeader < uHooks * std::size_t(IKHook::RecordSize))
                __builtin_trap();
            vBack.insert(vBack.begin(), a_pData + uHeader, a_pData + uHeader + uHooks * IKHook::RecordSize);
        }
        SFuzzFile oBack(vBack.data(), vBack.size(), false);
        if (!oBack.m_bOpen || pAgain->Load(&oBack.m_oFile, iKind) != 1 || FuzzSave(pAgain.get(), iKind) != vSaved)
            __builtin_trap();
        pAgain->Clear();
    }
    pObject->Clear();
    return 0;
}
