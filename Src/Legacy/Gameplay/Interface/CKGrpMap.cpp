/*
 * Runs the world map on which the player picks a level. The life object forwards start, stop and
 * update to the group, which drives two state tables: one for the screens (menu, browsing, reveal
 * of a new chapter, game menu) and one for the two figures (idle, walking). They meet in a few
 * shared fields: the packed map word with the requested states and chapters, the flags, and the
 * pair of locations left and reached. Browsing changes the reached location, and the figures'
 * table then walks there. The start must run before updates, since it computes the locations'
 * positions.
 */
#include "Legacy/Gameplay/Interface/CKGrpMap.h"

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Characters/KCharacterHelpers.h"
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Interface/CKGrpFrontEnd.h"
#include "Legacy/Gameplay/Interface/CKHkInterfaceBase.h"
#include "Legacy/Gameplay/Interface/CKHkInterfacePause.h"
#include "Legacy/Gameplay/Interface/KInterfaceHelpers.h"
#include "Legacy/Cinematics/CKSrvDovizivo.h"
#include "Legacy/Scene/CNode.h"
#include "Legacy/Scene/Clones/CAnimatedNode.h"
#include "Legacy/Scene/Clones/CAnimationManager.h"
#include "Legacy/Scene/Effects/CParticlesNodeFx.h"
#include "Legacy/Scene/Effects/INodeFx.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Scene/Ui2d/CContainer2d.h"
#include "Legacy/Scene/Ui2d/IKButton2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Services/Camera/CKCamera.h"
#include "Legacy/Services/Camera/CKCameraTracks.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/IKPath.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace
{
const CKTClassRegistration<CKGrpMap> s_oMapGroup(4, CKGrpMap::ClassId);
const CKTClassRegistration<CKGrpMapLife> s_oMapLife(5, CKGrpMapLife::ClassId);

// A chapter takes a run of locations: its monument first, then its levels, so each level base is
// its monument plus one. Chapter 2 has its monument at location 8 and its first level at 9, and
// chapter 3 begins at 13. The two tables must change together, along with the path's flags.
constexpr int s_aMapMonuments[CKGrpMap::ChapterCount] = {0, 2, 8, 13, 19, 25};
constexpr int s_aMapLevelBases[CKGrpMap::ChapterCount] = {1, 3, 9, 14, 20, 26};
// Radians per second, from 250 degrees: a frame of 0.02 seconds turns the arrows by 5 degrees.
constexpr float s_fMapArrowTurn = 250.0f * 3.14159265f / 180.0f;

// The state table calls plain functions with an untyped owner, so the state number is fixed as a
// template argument here and handed on to the member function. The owner must be the map itself,
// as InitStates sets it.
template<int N>
int MapScreenState(void* a_pOwner, int a_iPhase, int)
{
    return static_cast<CKGrpMap*>(a_pOwner)->OnScreenState(N, a_iPhase);
}
template<int N>
int MapFigureState(void* a_pOwner, int a_iPhase, int)
{
    return static_cast<CKGrpMap*>(a_pOwner)->OnFigureState(N, a_iPhase);
}
// An entry's position is its state number, so the order here must match the screen state constants
// that OnScreenState compares with.
const KStateEntry s_aMapScreenStates[4] = {
    {&MapScreenState<0>, 0}, {&MapScreenState<1>, 0}, {&MapScreenState<2>, 0}, {&MapScreenState<3>, 0}};
const KStateEntry s_aMapFigureStates[2] = {{&MapFigureState<0>, 0}, {&MapFigureState<1>, 0}};

// Handed to the game layer when the map is linked, so that the layer can drop the collection flag
// without knowing the map's type.
void MapClearCollection(IKBaseClass* a_pMap)
{
    if (auto* pMap = dynamic_cast<CKGrpMap*>(a_pMap))
        pMap->m_u8MapFlags &= std::uint8_t(~CKGrpMap::MapCollection);
}

// The record's fields read or written in one order.
struct MapReader
{
    // The first failed read sticks: the later calls in the chain are skipped and leave their
    // fields as they were, so one test at the end is enough.
    IKFile* m_pFile;
    bool m_bOk = true;
    template<class T>
    MapReader& Refs(T** a_ppFields, int a_iCount, std::uint32_t a_uKind)
    {
        m_bOk = m_bOk && KReadRefRun(m_pFile, a_ppFields, a_iCount, a_uKind);
        return *this;
    }
    template<class T, std::size_t N>
    MapReader& Raw(T (&a_rValues)[N])
    {
        m_bOk = m_bOk && KReadValues(m_pFile, a_rValues);
        return *this;
    }
};
// Offers the same calls as the reader so that RecordFields compiles with either. The kind is not
// needed for writing, and the result stays true.
struct MapWriter
{
    IKFile* m_pFile;
    bool m_bOk = true;
    template<class T>
    MapWriter& Refs(T** a_ppFields, int a_iCount, std::uint32_t)
    {
        KWriteRefRun(m_pFile, a_ppFields, a_iCount);
        return *this;
    }
    template<class T, std::size_t N>
    MapWriter& Raw(T (&a_rValues)[N])
    {
        for (T& rValue : a_rValues)
            m_pFile->WriteValues(&rValue, int(sizeof(T)), 1);
        return *this;
    }
};

// The arrays come in as untyped pointers because one loop serves fields of several node types; a
// null entry fails the run.
bool MapAllPresent(void* const* a_ppFields, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
        if (!a_ppFields[i])
            return false;
    return true;
}

// A null object, or one that is not serializable, gives a null cast and is passed over, so callers
// can hand in optional references directly.
void MapDeclare(IKBaseClass* a_pObject, int a_iKind)
{
    if (auto* pSerializable = dynamic_cast<IKSerializable*>(a_pObject))
        pSerializable->DeclareSave(a_iKind);
}

GfxMatrix* MapNodeFrame(CSGLeaf* a_pNode)
{
    return KCharacterModel(dynamic_cast<CSGMovable*>(a_pNode));
}

// Moves the node without touching its orientation, and marks it dirty because the frame was
// written directly. A node without a frame stays where it is.
void MapPlaceNode(CSGLeaf* a_pNode, const KV3d& a_rPosition)
{
    if (GfxMatrix* pFrame = MapNodeFrame(a_pNode))
    {
        pFrame->m_vPos = KCharacterGfx(a_rPosition);
        KCharacterMarkDirty(dynamic_cast<CSGMovable*>(a_pNode));
    }
}

void MapShowLeaf(CSGLeaf* a_pNode, bool a_bShow)
{
    // Just the hidden bit changes; the node's other flags are kept.
    if (a_pNode)
        a_pNode->m_uFlags = a_bShow ? std::uint16_t(a_pNode->m_uFlags & ~CSGLeaf::FlagHidden)
                                    : std::uint16_t(a_pNode->m_uFlags | CSGLeaf::FlagHidden);
}

bool MapLeafShown(const CSGLeaf* a_pNode)
{
    return a_pNode && (a_pNode->m_uFlags & CSGLeaf::FlagHidden) == 0;
}

// The cross product of up and the vector, scaled to length one. With up (0, 1, 0) it is the
// horizontal (z, 0, -x): (3, 0, 4) gives (4, 0, -3) and then (0.8, 0, -0.6). A vector parallel to
// up, or a zero one, gives zero, which is returned undivided.
KV3d MapNormalisedCross(const KV3d& a_rUp, const KV3d& a_rV)
{
    KV3d v{a_rUp.y * a_rV.z - a_rUp.z * a_rV.y, a_rUp.z * a_rV.x - a_rUp.x * a_rV.z, a_rUp.x * a_rV.y - a_rUp.y * a_rV.x};
    const float fLength = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    if (fLength > 0.0f)
        v = {v.x / fLength, v.y / fLength, v.z / fLength};
    return v;
}

CKSrvCamera* MapCameraService()
{
    return KFindInPages<CKSrvCamera>(&CKYellowPages::GetCameraService);
}

CKSoundManager* MapSoundManager()
{
    return KFindInPages<CKSoundManager>(&CKYellowPages::GetSoundModule);
}

// Steps up or down without passing the target: 9.9 towards 10 with a step of 0.5 ends at exactly
// 10. The step must not be negative.
void MapMoveTowards(float& a_rValue, float a_fTarget, float a_fStep)
{
    if (a_rValue < a_fTarget)
        a_rValue = std::min(a_fTarget, a_rValue + a_fStep);
    else
        a_rValue = std::max(a_fTarget, a_rValue - a_fStep);
}
} // namespace

CKGrpMap::CKGrpMap()
{
    InitStates();
}

CKGrpMap::~CKGrpMap()
{
    // The game layer never keeps a map that is gone.
    if (m_bLinked)
        KMapLinkSetMap(nullptr, nullptr);
}

void CKGrpMap::Clear()
{
    ClearGroup();
    // Without entries the tables can run no state; Load fills them again through InitStates.
    m_oScreenStates.m_pEntries = m_oFigureStates.m_pEntries = nullptr;
    m_oScreenStates.m_uCount = m_oFigureStates.m_uCount = 0;
    m_oScreenStates.m_uCurrent = m_oFigureStates.m_uCurrent = CKStateTable::NoState;
    // Only a map that linked itself cuts the link. Dropping the flag afterwards keeps the
    // destructor from cutting a link that another map may have made since.
    if (m_bLinked)
        KMapLinkSetMap(nullptr, nullptr);
    m_bLinked = false;
}

// The counts must equal the lengths of the static tables. Starting from no state makes the first
// tick enter the requested state instead of updating one that was not entered.
void CKGrpMap::InitStates()
{
    m_oScreenStates.m_pOwner = m_oFigureStates.m_pOwner = this;
    m_oScreenStates.m_pEntries = s_aMapScreenStates;
    m_oScreenStates.m_uCount = 4;
    m_oScreenStates.m_uCurrent = CKStateTable::NoState;
    m_oFigureStates.m_pEntries = s_aMapFigureStates;
    m_oFigureStates.m_uCount = 2;
    m_oFigureStates.m_uCurrent = CKStateTable::NoState;
}

// One function for both directions, so the order of the calls is the record's layout and reading
// and writing cannot drift apart. Moving, adding or resizing a field here changes what existing
// level files mean.
template<class TIo>
bool CKGrpMap::RecordFields(TIo& a_rIo)
{
    a_rIo.Refs(m_apFigures, 2, CAnimatedNode::ClassWord)
        .Refs(m_apMarkers, MarkerCount, CAnimatedNode::ClassWord)
        .Refs(m_apMonuments, ChapterCount, CAnimatedNode::ClassWord)
        .Refs(m_apArrows, 2, CNode::ClassWord);
    // The record holds these three in one run while the members are separate, so they pass through
    // a local array. It is filled from the members first: writing needs their values, and after a
    // failed read the copy back below then changes nothing that was not read.
    CAnimationDictionary* apAnimations[3] = {m_apFigureAnimations[0], m_apFigureAnimations[1], m_pMarkerAnimations};
    a_rIo.Refs(apAnimations, 3, CAnimationDictionary::ClassWord)
        .Refs(m_apMonumentAnimations, ChapterCount, CAnimationDictionary::ClassWord)
        .Refs(&m_pSounds, 1, CKSoundDictionaryID::ClassWord)
        .Refs(&m_pPath, 1, CKFlaggedPath::ClassWord)
        .Refs(&m_pCameraTrack, 1, CKCameraPathTrack::ClassWord)
        .Refs(m_apEffects, 6, INodeFx::ClassWord)
        .Refs(m_apMenuItems, 5, IKNode2d::ClassWord)
        .Refs(m_apTexts, 6, CText2d::ClassWord)
        .Refs(m_apCounters, 3, CText2d::ClassWord)
        .Refs(m_apSpares, 2, KAnyKind)
        .Raw(m_ai32Screens)
        .Raw(m_ai32Sequences)
        .Raw(m_au32Variables)
        .Raw(m_au8Reserved)
        .Raw(m_afTuning);
    // The targets are stored as a flat run of floats, x, y and z for each chapter in turn: chapter
    // 2 takes entries 6 to 8.
    float afTargets[ChapterCount * 3];
    for (int i = 0; i < ChapterCount; ++i)
    {
        afTargets[3 * i] = m_av3MonumentTargets[i].x;
        afTargets[3 * i + 1] = m_av3MonumentTargets[i].y;
        afTargets[3 * i + 2] = m_av3MonumentTargets[i].z;
    }
    a_rIo.Raw(afTargets).Refs(&m_pCounterText, 1, CText2d::ClassWord).Raw(m_au8CounterSpare).Raw(m_au16LocationValues);
    CKCamera* apCameras[2] = {m_pMapCamera, m_pRevealCamera};
    float afTimes[2] = {m_fRevealTime, m_fMapTime};
    std::uint8_t au8Bytes[2] = {m_u8RevealByte, m_u8MapByte};
    a_rIo.Refs(apCameras, 2, CKCamera::ClassWord).Raw(afTimes).Raw(au8Bytes).Refs(m_apExtras, 3, KAnyKind).Refs(
        m_apExtras + 3, 1, KAnyKind);
    // When writing, these assignments put back the values just taken from the members.
    m_apFigureAnimations[0] = apAnimations[0];
    m_apFigureAnimations[1] = apAnimations[1];
    m_pMarkerAnimations = apAnimations[2];
    for (int i = 0; i < ChapterCount; ++i)
        m_av3MonumentTargets[i] = {afTargets[3 * i], afTargets[3 * i + 1], afTargets[3 * i + 2]};
    m_pMapCamera = apCameras[0];
    m_pRevealCamera = apCameras[1];
    m_fRevealTime = afTimes[0];
    m_fMapTime = afTimes[1];
    m_u8RevealByte = au8Bytes[0];
    m_u8MapByte = au8Bytes[1];
    return a_rIo.m_bOk;
}

// A map whose record is cut short or lacks a needed object returns 0 before the link is made, so
// the game layer is not given a half-read map.
int CKGrpMap::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!IKGroup<IKHook>::Load(a_pFile, a_iKind))
        return 0;
    MapReader oReader{a_pFile};
    if (!RecordFields(oReader))
        return 0;
    // Without the file's reader (a record read on its own) references stay
    // none and are not asked for.
    if (a_pFile->GetReader())
    {
        // These are the references a level must supply. The others, such as arrows, sounds,
        // effects, cameras and menu items, may be null, so the code using them has to test for it.
        if (!MapAllPresent(reinterpret_cast<void* const*>(m_apFigures), 2)
            || !MapAllPresent(reinterpret_cast<void* const*>(m_apMarkers), MarkerCount)
            || !MapAllPresent(reinterpret_cast<void* const*>(m_apMonuments), ChapterCount)
            || !MapAllPresent(reinterpret_cast<void* const*>(m_apTexts), 6)
            || !MapAllPresent(reinterpret_cast<void* const*>(m_apCounters), 3) || !m_pCounterText || !m_pPath)
            return 0;
    }
    // The tables are rebuilt because Clear may have emptied them. The map is linked next, and
    // readiness is announced last, when the fields are in place.
    InitStates();
    KMapLinkSetMap(this, &MapClearCollection);
    m_bLinked = true;
    KMapLinkNotifyReady(1);
    return 1;
}

int CKGrpMap::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    IKGroup<IKHook>::Save(a_pFile, a_iKind);
    MapWriter oWriter{a_pFile};
    // The writer passes through the same function as the reader; its result needs no test because
    // the writer does not fail.
    RecordFields(oWriter);
    return 1;
}

int CKGrpMap::DeclareSave(int a_iKind)
{
    IKGroup<IKHook>::DeclareSave(a_iKind);
    // For these three kinds the base declaration is enough: the map writes nothing of its own for
    // them.
    if (a_iKind == KSaveCheckpoint || a_iKind == KSaveProgress || a_iKind == KSaveOptions)
        return 1;
    KRegisterForSave(this);
    // The objects have different types, so each is cast to the common base to fit one list. Null
    // ones are skipped by MapDeclare.
    for (IKBaseClass* pObject : {static_cast<IKBaseClass*>(m_apFigureAnimations[0]),
                                 static_cast<IKBaseClass*>(m_apFigureAnimations[1]),
                                 static_cast<IKBaseClass*>(m_pMarkerAnimations), static_cast<IKBaseClass*>(m_pSounds),
                                 static_cast<IKBaseClass*>(m_pPath), static_cast<IKBaseClass*>(m_pCameraTrack),
                                 static_cast<IKBaseClass*>(m_pCounterText), static_cast<IKBaseClass*>(m_pMapCamera),
                                 static_cast<IKBaseClass*>(m_pRevealCamera)})
        MapDeclare(pObject, a_iKind);
    for (CAnimationDictionary* pSet : m_apMonumentAnimations)
        MapDeclare(pSet, a_iKind);
    for (IKNode2d* pItem : m_apMenuItems)
        MapDeclare(pItem, a_iKind);
    for (CText2d* pText : m_apTexts)
        MapDeclare(pText, a_iKind);
    for (CText2d* pCounter : m_apCounters)
        MapDeclare(pCounter, a_iKind);
    for (IKBaseClass* pSpare : m_apSpares)
        MapDeclare(pSpare, a_iKind);
    for (IKBaseClass* pExtra : m_apExtras)
        MapDeclare(pExtra, a_iKind);
    return 1;
}

int CKGrpMap::Prepare(int a_iKind)
{
    if (!IKGroup<IKHook>::Prepare(a_iKind))
        return 0;
    // A level file reads its paths after its groups: only now does the path
    // hold its flags, one for each location.
    if (a_iKind == KSaveLevel && m_pPath && m_pPath->GetFlagCount() < std::uint32_t(LocationCount))
        return 0;
    // An effect without a frame is left as it is, and the map still prepares.
    if (GfxMatrix* pFrame = MapNodeFrame(m_apEffects[1]))
    {
        // Half a turn about (0, 1, 0): right and at change sign.
        pFrame->m_vRight = {-pFrame->m_vRight.x, -pFrame->m_vRight.y, -pFrame->m_vRight.z};
        pFrame->m_vAt = {-pFrame->m_vAt.x, -pFrame->m_vAt.y, -pFrame->m_vAt.z};
        KCharacterMarkDirty(m_apEffects[1]);
    }
    ShowArrows(false);
    return 1;
}

int CKGrpMap::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // Swaps both figures between entries 1 and 2, based on the entry last asked of each. A figure
    // in another entry, such as 0, goes to 1.
    if (a_iMessage == MessageSwitchPose)
        for (int i = 0; i < 2; ++i)
            PlayFigure(i, m_aiFigureEntry[i] == 1 ? 2 : 1, 0.1f);
    return 1;
}

// Location tables.

int CKGrpMap::ChapterOfLocation(int a_iLocation)
{
    // Finds the last chapter whose monument is not past the location. Location 12 lies from 8 up
    // to before 13, so it belongs to chapter 2. A location before the second monument, a negative
    // one included, gives chapter 0.
    int iChapter = 0;
    for (int c = 1; c < ChapterCount; ++c)
        if (a_iLocation >= s_aMapMonuments[c])
            iChapter = c;
    return iChapter;
}

// The chapter is clamped, so a number outside the table gives the first or the last monument
// instead of reading past it.
int CKGrpMap::MonumentOf(int a_iChapter)
{
    return s_aMapMonuments[std::clamp(a_iChapter, 0, ChapterCount - 1)];
}

int CKGrpMap::LevelBase(int a_iChapter)
{
    return s_aMapLevelBases[std::clamp(a_iChapter, 0, ChapterCount - 1)];
}

// Gives -1 on a chapter's monument and the level number from 0 elsewhere. Location 8 is 8 - 9 = -1
// and location 10 is 10 - 9 = 1. Callers rely on the negative value to tell monuments from levels.
int CKGrpMap::LevelIndexOf(int a_iLocation)
{
    return a_iLocation - LevelBase(ChapterOfLocation(a_iLocation));
}

// A monument has no level and so is not completed, and without a player nothing is.
bool CKGrpMap::IsLocationCompleted(int a_iLocation) const
{
    const CKTorvikPlayer* pPlayer = Player();
    const int iLevel = LevelIndexOf(a_iLocation);
    return pPlayer && iLevel >= 0 && pPlayer->IsLevelCompleted(ChapterOfLocation(a_iLocation), iLevel);
}

// The distance along the path of the flag that belongs to the location. Zero stands for a missing
// path or an index past the flags, which a caller cannot tell from a flag at the path's start.
float CKGrpMap::LocationDistance(int a_iLocation) const
{
    if (!m_pPath || a_iLocation < 0 || std::size_t(a_iLocation) >= m_pPath->m_vFlagDistances.size())
        return 0.0f;
    return m_pPath->m_vFlagDistances[std::size_t(a_iLocation)];
}

// Small helpers.

float CKGrpMap::FrameTime() const
{
    // Uses the time object kept by OnLifeUpdate, so the value belongs to the frame being updated.
    return CKHkInterfaceBase::FrameDelta(m_pTime);
}

CKTorvikGameManager* CKGrpMap::Manager() const
{
    return CKHkInterfaceBase::GetGameManager();
}

CKTorvikPlayer* CKGrpMap::Player() const
{
    CKTorvikGameManager* pManager = Manager();
    return pManager ? pManager->GetCurrentPlayer() : nullptr;
}

bool CKGrpMap::IsKeyDown(int a_iSlot) const
{
    // The input map is looked up when the life starts; without it no key counts as down. Several
    // callers also test slot plus 16, a second slot for the same action.
    return m_pInputMap && CKHkInterfaceBase::ActionState(m_pInputMap, a_iSlot) != 0;
}

CContainer2d* CKGrpMap::Screen(int a_iIndex) const
{
    // A negative entry means that the level names no such screen, and gives null.
    return m_ai32Screens[a_iIndex] < 0 ? nullptr : CKHkInterfaceBase::GetMenuAt(m_ai32Screens[a_iIndex]);
}

// The screen states do nothing unless this holds, so one entry of -1 keeps the screen table in
// whatever state it has.
bool CKGrpMap::HasAllScreens() const
{
    for (const std::int32_t iScreen : m_ai32Screens)
        if (iScreen == -1)
            return false;
    return true;
}

void CKGrpMap::ShowScreen(int a_iIndex, bool a_bShow) const
{
    if (a_bShow)
        CKHkInterfaceBase::ShowNode(Screen(a_iIndex));
    else
        CKHkInterfaceBase::HideNode(Screen(a_iIndex));
}

void CKGrpMap::ShowArrows(bool a_bShow) const
{
    for (CNode* pArrow : m_apArrows)
        MapShowLeaf(pArrow, a_bShow);
}

// Turns both arrows in place about the vertical by an angle that follows the frame time, so the
// speed does not depend on the frame rate.
void CKGrpMap::TurnArrows() const
{
    const float fAngle = s_fMapArrowTurn * FrameTime();
    const float fCos = std::cos(fAngle), fSin = std::sin(fAngle);
    for (CNode* pArrow : m_apArrows)
        if (GfxMatrix* pFrame = MapNodeFrame(pArrow))
        {
            // Both old vectors are copied first because each new one is mixed from the two;
            // writing the first in place would spoil the second.
            const GfxVector3 vRight = pFrame->m_vRight, vAt = pFrame->m_vAt;
            pFrame->m_vRight = {vRight.x * fCos - vAt.x * fSin, vRight.y * fCos - vAt.y * fSin,
                                vRight.z * fCos - vAt.z * fSin};
            pFrame->m_vAt = {vRight.x * fSin + vAt.x * fCos, vRight.y * fSin + vAt.y * fCos,
                             vRight.z * fSin + vAt.z * fCos};
            KCharacterMarkDirty(pArrow);
        }
}

// Silent when the sound manager, the sound list or the entry is missing. A looped sound goes on
// until StopSound is called with the same index.
void CKGrpMap::PlaySound(int a_iIndex, bool a_bLoop) const
{
    CKSoundManager* pSounds = MapSoundManager();
    CSSoundObject* pObject = m_pSounds ? m_pSounds->GetObject(std::uint32_t(a_iIndex)) : nullptr;
    if (pSounds && pObject)
        pSounds->PlaySound(pObject, a_bLoop, 0.0f, false, 1.0f);
}

void CKGrpMap::StopSound(int a_iIndex) const
{
    CKSoundManager* pSounds = MapSoundManager();
    CSSoundObject* pObject = m_pSounds ? m_pSounds->GetObject(std::uint32_t(a_iIndex)) : nullptr;
    if (pSounds && pObject)
        pSounds->StopSound(pObject);
}

// Notes the entry before testing whether it can be played, so the pose switch of OnMessage still
// alternates for a figure without animations.
void CKGrpMap::PlayFigure(int a_iFigure, int a_iEntry, float a_fBlend)
{
    CAnimatedNode* pNode = m_apFigures[a_iFigure];
    m_aiFigureEntry[a_iFigure] = a_iEntry;
    if (!pNode || !m_apFigureAnimations[a_iFigure])
        return;
    const CSAnimationPair oPair = m_apFigureAnimations[a_iFigure]->GetPair(a_iEntry);
    // A positive time blends from the running animation; zero cuts to the new one at once.
    if (a_fBlend > 0.0f)
        pNode->SetAnimationBlended(oPair, 1, 0.0f, a_fBlend);
    else
        pNode->SetAnimation(oPair, 0.0f);
}

void CKGrpMap::PlayMonument(int a_iChapter, int a_iEntry, float a_fBlend)
{
    CAnimatedNode* pNode = m_apMonuments[a_iChapter];
    // Noted even when nothing can be played. UpdateReveal compares this entry to see whether the
    // landing has begun, and without the note it would start the landing again each frame.
    m_aiMonumentEntry[a_iChapter] = a_iEntry;
    if (!pNode || !m_apMonumentAnimations[a_iChapter])
        return;
    const CSAnimationPair oPair = m_apMonumentAnimations[a_iChapter]->GetPair(a_iEntry);
    if (a_fBlend > 0.0f)
        pNode->SetAnimationBlended(oPair, 1, 0.0f, a_fBlend);
    else
        pNode->SetAnimation(oPair, 0.0f);
}

// Sets the figures on opposite sides of a location, along the horizontal direction at right angles
// to the line from the origin. For a location at (3, 0, 4) and a spacing of 1.5 they stand at
// (4.2, 0, 3.1) and (1.8, 0, 4.9).
void CKGrpMap::PlaceFiguresAround(int a_iLocation, float a_fSpacing)
{
    const KV3d& rP = m_av3Locations[std::clamp(a_iLocation, 0, LocationCount - 1)];
    const KV3d vN = MapNormalisedCross({0.0f, 1.0f, 0.0f}, rP);
    MapPlaceNode(m_apFigures[0], {rP.x + vN.x * a_fSpacing, rP.y + vN.y * a_fSpacing, rP.z + vN.z * a_fSpacing});
    MapPlaceNode(m_apFigures[1], {rP.x - vN.x * a_fSpacing, rP.y - vN.y * a_fSpacing, rP.z - vN.z * a_fSpacing});
}

void CKGrpMap::PlaceFiguresOnPath(float a_fDistance, float a_fSpacing, float a_fDirection)
{
    // Without a path there is no point to compute, and the figures keep their places.
    if (!m_pPath || !m_pPath->m_pPath)
        return;
    KV3d vPoint, vTangent;
    m_pPath->m_pPath->ComputePoint(vPoint, a_fDistance, &vTangent);
    // The sides come from the path's own tangent and not from the walking direction, so each
    // figure keeps its side of the path when the pair turns round. Only the facing below is
    // multiplied by -1 for walking back.
    const KV3d vN = MapNormalisedCross({0.0f, 1.0f, 0.0f}, vTangent);
    const KV3d vFacing{vTangent.x * a_fDirection, vTangent.y * a_fDirection, vTangent.z * a_fDirection};
    for (int i = 0; i < 2; ++i)
    {
        const float fSide = i == 0 ? a_fSpacing : -a_fSpacing;
        MapPlaceNode(m_apFigures[i], {vPoint.x + vN.x * fSide, vPoint.y + vN.y * fSide, vPoint.z + vN.z * fSide});
        if (GfxMatrix* pFrame = MapNodeFrame(m_apFigures[i]))
        {
            pFrame->m_vAt = KCharacterGfx(vFacing);
            // The cross product of (0, 1, 0) and the facing, which keeps the right vector
            // horizontal and in step with the new direction.
            pFrame->m_vRight = {vFacing.z, 0.0f, -vFacing.x};
        }
    }
}

void CKGrpMap::PutEffectAt(int a_iLocation) const
{
    MapPlaceNode(m_apEffects[1], m_av3Locations[std::clamp(a_iLocation, 0, LocationCount - 1)]);
}

void CKGrpMap::StartEffectWhenIdle(int a_iIndex) const
{
    // An effect that already runs is not activated a second time.
    if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(m_apEffects[a_iIndex]))
        if (!pParticles->IsActive())
            pParticles->SetActive(true);
}

void CKGrpMap::MoveCameraTrack(float a_fDistance) const
{
    // The track takes the same path distance as the figures, which keeps the camera beside them.
    // Code that changes the figures' distance therefore calls this as well.
    if (m_pCameraTrack)
        m_pCameraTrack->m_fPosition = a_fDistance;
}

// The middle counter is left out because the screen states show and hide it themselves.
void CKGrpMap::RestartCounters() const
{
    CKHkInterfaceBase::RestartText(m_apCounters[0]);
    CKHkInterfaceBase::RestartText(m_apCounters[2]);
}

void CKGrpMap::SetVariable(int a_iSlot, std::int32_t a_iValue) const
{
    KSetInterfaceVariable(m_au32Variables[a_iSlot], a_iValue);
}

void CKGrpMap::RememberAndGo(std::uint8_t a_uState)
{
    // Bits 0-1 take the new screen state and bits 2-3 the one they held before; the higher bits
    // stay. With 1 in the low bits, going to 3 gives (1 << 2) | 3 = 7.
    m_u32MapWord = (m_u32MapWord & ~0xFu) | ((m_u32MapWord & 3u) << 2) | (a_uState & 3u);
}

// A table without a state enters the requested one and waits for the next frame to update it.
// After that the request has no say here: the state's own update returns the next state. The same
// number means stay, and a number outside the table is ignored.
void CKGrpMap::TickStates(CKStateTable& a_rTable, std::uint8_t a_uRequested)
{
    if (a_rTable.m_uCurrent == CKStateTable::NoState)
    {
        SetStateWithCallbacks(a_rTable, a_uRequested);
        return;
    }
    const int iNext = a_rTable.Call(a_rTable.m_uCurrent, CKStateTable::PhaseUpdate, 0);
    if (iNext != a_rTable.m_uCurrent && iNext >= 0 && iNext < a_rTable.m_uCount)
        SetStateWithCallbacks(a_rTable, std::uint8_t(iNext));
}

// The map opens and closes.

void CKGrpMap::OnLifeStart()
{
    // Prepares a fresh visit to the map. The order matters: positions come from the path first,
    // then the chapters' progress fills the map word, then markers, figures, camera and counter
    // are placed from both.
    CKTorvikGameManager* pManager = Manager();
    CKTorvikPlayer* pPlayer = Player();
    m_pInputMap = CKHkInterfaceBase::FindInputMap(CKHkInterfaceBase::InterfaceMapName, 1);
    // Progress 3 makes every monument visible and, not being 1, asks for no reveal.
    if (pManager && pManager->GetGameFlag(CKTorvikGameManager::FlagUnlockAll))
        for (int c = 0; c < ChapterCount; ++c)
            pManager->SetChapterProgress(c, 3);
    CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::GameplayGroup, true);
    CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::MenuGroup, true);
    m_u32MapWord &= ~0xFu;
    // Entered before the tests below, so a map that has to stop early for want of a path or
    // screens is still in a defined state.
    SetStateWithCallbacks(m_oScreenStates, ScreenMenu);
    ShowArrows(false);
    if (!m_pPath || !m_pPath->m_pPath)
        return;
    // The positions are computed once here; markers, figures and the location effect read them
    // from the array from then on.
    for (int i = 0; i < LocationCount; ++i)
        m_pPath->m_pPath->ComputePoint(m_av3Locations[i], LocationDistance(i), nullptr);
    if (!HasAllScreens())
        return;
    ShowScreen(2, true);
    ShowScreen(3, false);
    if (CContainer2d* pMenu = Screen(0))
        pMenu->SelectAt(3);

    for (int c = 0; c < ChapterCount; ++c)
    {
        // Progress 0 keeps the monument hidden, 1 asks for its reveal, and UpdateReveal sets 2
        // when that is done.
        const int iState = pManager ? pManager->GetChapterProgress(c) : 0;
        // Later chapters overwrite earlier ones, so both chapter fields end on the last chapter
        // with progress.
        if (iState != 0)
            m_u32MapWord = (m_u32MapWord & ~((7u << BrowsedShift) | (7u << LatestShift)))
                           | (std::uint32_t(c) << BrowsedShift) | (std::uint32_t(c) << LatestShift);
        // The first chapter is left out: its monument is shown without a reveal.
        if (iState == 1 && c > 0)
            m_u32MapWord = (m_u32MapWord & ~3u) | ScreenReveal;
        MapShowLeaf(m_apMonuments[c], iState != 0);
        PlayMonument(c, 0, 0.0f);
    }

    const int iLatest = GetLatestChapter();
    // For now this is the latest chapter's monument, the base from which the farthest location is
    // counted. The player's own place replaces it further down.
    m_u8Reached = std::uint8_t(MonumentOf(iLatest));
    int iMarker = 0;
    // The markers run on from chapter to chapter, one for each level and none for monuments, while
    // positions are indexed by location. Level 1 of chapter 2 takes location 9 + 1 = 10. The loop
    // ends early if the levels outnumber the markers.
    for (int c = 0; c < ChapterCount; ++c)
        for (int l = 0; l < CKTorvikPlayer::LevelCount(c) && iMarker < MarkerCount; ++l, ++iMarker)
        {
            CAnimatedNode* pMarker = m_apMarkers[iMarker];
            MapShowLeaf(pMarker, pPlayer && pPlayer->IsLevelCompleted(c, l));
            MapPlaceNode(pMarker, m_av3Locations[LevelBase(c) + l]);
            if (pMarker && m_pMarkerAnimations)
                pMarker->SetAnimation(m_pMarkerAnimations->GetPair(0), 0.0f);
        }

    // 255 stands for no completed level. The loop keeps the highest completed one, even when
    // levels before it are open.
    m_u8LastCompleted = 255;
    for (int l = 0; l < CKTorvikPlayer::LevelCount(iLatest); ++l)
        if (pPlayer && pPlayer->IsLevelCompleted(iLatest, l))
            m_u8LastCompleted = std::uint8_t(l);
    // The farthest location is the last completed level of the latest chapter, or its monument
    // when there is none. With the monument at 8 and level 1 completed it is 8 + 1 + 1 = 10.
    m_u8Farthest = std::uint8_t(m_u8Reached + (m_u8LastCompleted != 255 ? m_u8LastCompleted + 1 : 0));

    PutEffectAt(m_u8Reached);
    StartEffectWhenIdle(1);
    PlayFigure(0, 0, 0.0f);
    PlayFigure(1, 0, 0.0f);
    // Bits 4-5 request the figures' state; a request left there is cleared and the figures are put
    // back to idle.
    if ((m_u32MapWord & 0x30u) != 0)
    {
        m_u32MapWord &= ~0x30u;
        SetStateWithCallbacks(m_oFigureStates, FigureIdle);
    }

    // Where the player stands (a record naming no location takes the
    // chapter's monument).
    if (pPlayer)
    {
        const int iChapter = std::min<int>(pPlayer->m_u8CurrentChapter, ChapterCount - 1);
        const int iLevel = pPlayer->m_u8CurrentLevel;
        m_u8Reached = std::uint8_t(iLevel < CKTorvikPlayer::LevelCount(iChapter) ? LevelBase(iChapter) + iLevel
                                                                                  : MonumentOf(iChapter));
    }
    // Taken by value because a reveal may choose another spot without moving the reached location.
    KV3d vP = m_av3Locations[m_u8Reached];
    if (GetRequestedScreen() == ScreenReveal)
    {
        // The figures and their effect are out of sight while the monument rises; leaving the
        // reveal state brings them back.
        if (GetBrowsedChapter() != 0)
        {
            MapShowLeaf(m_apFigures[0], false);
            MapShowLeaf(m_apFigures[1], false);
            if (auto* pParticles = dynamic_cast<CParticlesNodeFx*>(m_apEffects[1]))
                pParticles->SetActive(false);
        }
        else
            vP = m_av3Locations[0];
    }
    const KV3d vN = MapNormalisedCross({0.0f, 1.0f, 0.0f}, vP);
    MapPlaceNode(m_apFigures[0], {vP.x + vN.x, vP.y + vN.y, vP.z + vN.z});
    MapPlaceNode(m_apFigures[1], {vP.x - vN.x, vP.y - vN.y, vP.z - vN.z});
    m_fFigureDistance = LocationDistance(m_u8Reached);
    MoveCameraTrack(m_fFigureDistance);
    // Equal locations mean no walk is due. If they differed, the idle state would start one on its
    // next update.
    m_u8Left = m_u8Reached;
    RefreshTexts();

    // The counter starts from the value before the farthest location while
    // a chapter is revealed (none before the second location).
    if (m_u8Farthest == 0)
        m_u16CounterValue = 0;
    else if (GetRequestedScreen() == ScreenReveal)
        m_u16CounterValue = m_u8Farthest >= 2 ? m_au16LocationValues[m_u8Farthest - 2] : 0;
    else
        m_u16CounterValue = m_au16LocationValues[m_u8Farthest - 1];
    m_u8MapFlags &= std::uint8_t(~MapCounterRunning);
    m_u8MapFlags &= std::uint8_t(~MapCollection);
    // One chapter is enough to set the flag: its bit, number 15 plus the chapter, must be set in
    // the player's progress, and its interface variable must equal the player's laurels for it.
    // Chapter 2 uses bit 17 and slot 9.
    for (int c = 0; c < ChapterCount && pPlayer; ++c)
        if ((pPlayer->m_uProgressC & (1u << (15 + c))) != 0
            && KGetInterfaceVariable(m_au32Variables[7 + c]) == std::int32_t(pPlayer->m_au8ChapterLaurels[c]))
            m_u8MapFlags |= MapCollection;
    m_u8MapFlags &= std::uint8_t(~(MapRetargeted | MapChapterJump | MapSnap | MapWaitCamera));
    // The table is still in the menu state entered above; its first update goes on to browsing if
    // the menu flag is 0.
    if (GetRequestedScreen() != ScreenReveal)
        m_u32MapWord = (m_u32MapWord & ~0xFu) | (ScreenBrowse << 2) | ScreenBrowse;
    else
        // The menu's update would go on to browsing: a reveal starts at once.
        SetStateWithCallbacks(m_oScreenStates, ScreenReveal);
}

// Puts the menu screen back and hides what browsing shows, then returns the screen table to the
// menu state, so that the next start does not begin in the middle of another state.
void CKGrpMap::OnLifeStop()
{
    if (CContainer2d* pMenu = Screen(0))
    {
        CKHkInterfaceBase::ShowNode(pMenu);
        pMenu->EnableWrap();
    }
    ShowScreen(1, false);
    CKHkInterfaceBase::HideNode(m_apTexts[2]);
    RestartCounters();
    CKHkInterfaceBase::HideNode(m_apCounters[1]);
    ShowArrows(false);
    m_u32MapWord &= ~3u;
    SetStateWithCallbacks(m_oScreenStates, ScreenMenu);
}

void CKGrpMap::OnLifeUpdate(IKTime* a_pTime)
{
    // Kept first, because the states below read the frame time through it.
    m_pTime = a_pTime;
    TickStates(m_oScreenStates, GetRequestedScreen());
    // Read after the screen table has run, since its update may just have changed the request.
    // While a game menu screen is open, the figures and the counter stand still.
    if (GetRequestedScreen() != 3)
    {
        TickStates(m_oFigureStates, std::uint8_t((m_u32MapWord >> 4) & 3u));
        TickCounter();
    }
    const float fDt = FrameTime();
    // Only markers that are shown and carry the current scene frame's stamp move on; the rest keep
    // their animation time.
    for (CAnimatedNode* pMarker : m_apMarkers)
        if (MapLeafShown(pMarker) && pMarker->m_uStamp == KSceneFrameCounter())
            pMarker->m_fAnimationTime += fDt;
}

// Brings the browsed chapter, the texts and the interface variables in line with the reached
// location. It has to follow each change of that location while browsing, because JumpChapter and
// ConfirmLocation take the chapter from the map word and not from the location.
void CKGrpMap::RefreshTexts()
{
    const int iChapter = ChapterOfLocation(m_u8Reached);
    const int iLevel = LevelIndexOf(m_u8Reached);
    m_u32MapWord = (m_u32MapWord & ~(7u << BrowsedShift)) | (std::uint32_t(iChapter) << BrowsedShift);
    const CKSrvDovizivo* pSequences = KGetSequenceService();
    const auto SequenceExists = [pSequences](std::int32_t a_iIndex)
    { return pSequences && a_iIndex >= 0 && a_iIndex < pSequences->GetSequenceCount(); };
    // The indices cross over: sequence 1 decides on text 0, and sequence 0 on text 2. An index
    // that the service does not have leaves its text alone.
    if (SequenceExists(m_ai32Sequences[1]))
        CKHkInterfaceBase::RestartText(m_apTexts[0]);
    if (SequenceExists(m_ai32Sequences[0]))
        CKHkInterfaceBase::RestartText(m_apTexts[2]);
    const CKTorvikPlayer* pPlayer = Player();
    // A monument gives 1 and a level its number plus 2, so level 0 gives 2 and level 3 gives 5.
    SetVariable(0, iLevel < 0 ? 1 : iLevel + 2);
    if (pPlayer)
    {
        SetVariable(2, pPlayer->m_au8ChapterValues[iChapter]);
        SetVariable(1, std::int32_t(pPlayer->m_u32MapTotal));
        SetVariable(3, pPlayer->m_au8ChapterLaurels[iChapter]);
    }
    // Slots from 7 on hold one value for each chapter; the browsed chapter's value is copied to
    // slot 5. For chapter 2 it comes from slot 9.
    SetVariable(5, KGetInterfaceVariable(m_au32Variables[7 + iChapter]));
    if (pPlayer)
        SetVariable(4, pPlayer->m_u8MapGlobal);
}

// Browsing.

void CKGrpMap::StepLocation(bool a_bForward)
{
    // Moves the reached location to the next one where the player may stop. Forward ends at the
    // farthest location and backward at 0; in both cases nothing changes, not even the location
    // left.
    int iLocation = m_u8Reached;
    if (a_bForward ? (iLocation >= LocationCount - 1 || iLocation >= m_u8Farthest) : iLocation == 0)
        return;
    m_u8Left = m_u8Reached;
    // Uncompleted levels are passed over, but a chapter's border is not: after the last level
    // comes the next monument, and before level 0 its own monument. Going back from 12 with 10 and
    // 11 uncompleted and 9 completed stops at 9, and a further step back stops at monument 8.
    for (int iSteps = 0; iSteps < LocationCount; ++iSteps)
    {
        const int iLeft = iLocation;
        iLocation += a_bForward ? 1 : -1;
        if (iLocation < 0 || iLocation >= LocationCount)
            break;
        const int iLeftChapter = ChapterOfLocation(iLeft);
        const int iLeftLevel = LevelIndexOf(iLeft);
        if (a_bForward ? iLeftLevel == CKTorvikPlayer::LevelCount(iLeftChapter) - 1 : iLeftLevel == 0)
            break;
        if (IsLocationCompleted(iLocation) || (a_bForward && iLocation >= m_u8Farthest))
            break;
    }
    if (iLocation < 0)
        iLocation = m_u8Farthest;
    else if (iLocation > m_u8Farthest)
        iLocation = 0;
    m_u8Reached = std::uint8_t(iLocation);
}

void CKGrpMap::JumpChapter(bool a_bNext)
{
    // Forward goes to the next chapter's monument and wraps to the first after the latest.
    // Backward returns to the browsed chapter's monument first, and from there goes to the chapter
    // before, wrapping to the latest. With latest chapter 3 and location 10, backward gives 8 and
    // then, once the texts are refreshed, 2; forward from 10 gives 13.
    const int iChapter = GetBrowsedChapter();
    const int iLatest = GetLatestChapter();
    m_u8Left = m_u8Reached;
    if (a_bNext)
        m_u8Reached = std::uint8_t(MonumentOf(iChapter + 1 > iLatest ? 0 : iChapter + 1));
    else if (m_u8Reached > MonumentOf(iChapter))
        m_u8Reached = std::uint8_t(MonumentOf(iChapter));
    else
        m_u8Reached = std::uint8_t(MonumentOf(iChapter == 0 ? iLatest : iChapter - 1));
    // Tells UpdateWalking to arrive at once instead of walking the distance. Entering idle clears
    // it.
    m_u8MapFlags |= MapChapterJump;
}

// Screen states.

int CKGrpMap::OnScreenState(std::uint8_t a_uState, int a_iPhase)
{
    // Returning the same number makes the table stay where it is, so a level without its screens
    // enters and updates nothing.
    if (!HasAllScreens())
        return a_uState;
    switch (a_uState)
    {
    case ScreenMenu:
        if (a_iPhase == CKStateTable::PhaseEnter)
        {
            if (CContainer2d* pMenu = Screen(0))
            {
                // Enter can follow any other state, so it sets each part it depends on instead of
                // trusting what the last state left.
                CKHkInterfaceBase::ShowNode(pMenu);
                pMenu->EnableWrap();
            }
            ShowScreen(2, true);
            ShowScreen(1, false);
            CKHkInterfaceBase::HideNode(m_apTexts[2]);
            RestartCounters();
            CKHkInterfaceBase::HideNode(m_apCounters[1]);
            ShowArrows(false);
        }
        else if (a_iPhase == CKStateTable::PhaseLeave)
            StartEffectWhenIdle(5);
        else
            return UpdateMenu();
        return a_uState;
    case ScreenBrowse:
        if (a_iPhase == CKStateTable::PhaseEnter)
        {
            ShowScreen(0, false);
            ShowScreen(1, true);
            RestartCounters();
            CKHkInterfaceBase::ShowNode(m_apCounters[1]);
            CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::GameplayGroup, true);
            CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::MenuGroup, true);
            ShowArrows(true);
        }
        else if (a_iPhase == CKStateTable::PhaseLeave)
        {
            // Gameplay input goes off with browsing, while the menu's input stays on for the
            // screen that follows.
            CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::GameplayGroup, false);
            CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::MenuGroup, true);
            ShowArrows(false);
            PlaySound(3);
        }
        else
            return UpdateBrowse();
        return a_uState;
    case ScreenReveal:
        if (a_iPhase == CKStateTable::PhaseEnter)
        {
            const int iChapter = GetLatestChapter();
            CAnimatedNode* pMonument = m_apMonuments[iChapter];
            // The rise starts 100 units below where the monument's node stands, and ends at the
            // height the record gives for the chapter.
            if (const GfxMatrix* pFrame = MapNodeFrame(pMonument))
                m_v3RisingMonument = KCharacterKV(pFrame->m_vPos);
            m_v3RisingMonument.y -= 100.0f;
            // Top speed comes from the record's tuning, the acceleration is 9.81 units per second
            // squared, and the rise starts from rest.
            m_fRiseTop = m_afTuning[0];
            m_fRiseAcceleration = 9.81f;
            m_fRiseSpeed = 0.0f;
            MapShowLeaf(pMonument, true);
            CKSrvCamera* pCameras = MapCameraService();
            if (m_pRevealCamera && pCameras)
            {
                pCameras->SwitchTo(m_pRevealCamera, m_fRevealTime, m_u8RevealByte);
                pCameras->FollowNode(1.0f, pMonument, false);
                pCameras->RequestShake(0.09f, 0.0f, 2, 20.0f, 0.0f);
            }
            PlayMonument(iChapter, 1, 0.1f);
            // Looped for the length of the rise; UpdateReveal stops it when the monument reaches
            // its height.
            PlaySound(0, true);
            ShowArrows(false);
            ShowScreen(0, false);
            ShowScreen(2, false);
        }
        else if (a_iPhase == CKStateTable::PhaseLeave)
        {
            // Undoes the hiding done by OnLifeStart for a reveal.
            MapShowLeaf(m_apFigures[0], true);
            MapShowLeaf(m_apFigures[1], true);
            MapShowLeaf(m_apEffects[1], true);
            StartEffectWhenIdle(1);
            ShowScreen(2, true);
        }
        else
            return UpdateReveal();
        return a_uState;
    case ScreenGameMenu:
        // Clears the map's own screens and arrows away and turns the interface camera on for the
        // front-end screen; leaving turns the camera off again.
        if (a_iPhase == CKStateTable::PhaseEnter)
        {
            ShowScreen(0, false);
            ShowScreen(1, false);
            ShowScreen(3, false);
            ShowScreen(2, false);
            CKHkInterfaceBase::HideNode(m_apTexts[2]);
            ShowArrows(false);
            if (CKTorvikGameManager* pManager = Manager())
                pManager->SetInterfaceCamera(true);
        }
        else if (a_iPhase == CKStateTable::PhaseLeave)
        {
            if (CKTorvikGameManager* pManager = Manager())
                pManager->SetInterfaceCamera(false);
        }
        else
            return UpdateGameMenu();
        return a_uState;
    default:
        return a_uState;
    }
}

int CKGrpMap::UpdateMenu()
{
    CContainer2d* pMenu = Screen(0);
    // Moving the selection ends the frame's work, so a new selection is acted on in the next
    // update at the earliest.
    if (IsKeyDown(0) || IsKeyDown(16))
    {
        if (pMenu)
            pMenu->SelectPrevious();
        PlaySound(4);
        return ScreenMenu;
    }
    if (IsKeyDown(1) || IsKeyDown(17))
    {
        if (pMenu)
            pMenu->SelectNext();
        PlaySound(4);
        return ScreenMenu;
    }
    const std::uint8_t uMenuFlag = KMapLinkMenuFlag();
    const std::uint8_t uLeave = KMapLinkLeaveRequest();
    // A raised menu flag means that the player is still choosing: nothing below runs until it
    // falls to 0 or a leave request comes.
    if (uMenuFlag != 0 && uLeave != 1)
        return ScreenMenu;
    const IKNode2d* pSelected = pMenu ? dynamic_cast<const IKNode2d*>(pMenu->GetSelectedChild()) : nullptr;
    CKTorvikGameManager* pManager = Manager();
    // Asks the front-end group for a screen by message and moves the map to its game menu state.
    // The group sets the manager's current screen, which UpdateGameMenu then updates; if no screen
    // came up, that state falls back to the menu.
    const auto GoToScreen = [&](std::uint8_t a_uScreen)
    {
        std::uint8_t uScreen = a_uScreen;
        if (pManager && pManager->m_pFrontEndGroup)
            pManager->m_pFrontEndGroup->OnMessage(CKGrpFrontEnd::MessageGoTo, &uScreen);
        RememberAndGo(ScreenGameMenu);
        return int(ScreenGameMenu);
    };
    if (pSelected && pSelected == m_apMenuItems[0])
        return GoToScreen(3);
    if (pSelected && pSelected == m_apMenuItems[1])
        return GoToScreen(5);
    // Tested after the first two items, so a leave request does not override them, but before the
    // quit item, whose question is then not asked.
    if (uLeave == 1)
        return GoToScreen(8);
    if (pSelected && pSelected == m_apMenuItems[4]
        && CKHkInterfaceBase::AskQuestion(CKHkInterfacePause::QuitQuestionText) == CKHkInterfaceBase::AnswerYes)
    {
        CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::GameplayGroup, false);
        CKHkInterfaceBase::EnableInputGroup(CKHkInterfaceBase::MenuGroup, true);
        ShowScreen(0, false);
        ShowScreen(1, false);
        ShowScreen(2, false);
        if (pManager)
        {
            // The low four bits hold the chosen chapter plus one, as ConfirmLocation writes them;
            // 0 names no chapter. The high bits are kept.
            pManager->m_u8StartSelector &= 0xF0u;
            pManager->SelectNextLevel();
        }
    }
    if (uMenuFlag == 0)
    {
        RememberAndGo(ScreenBrowse);
        StartEffectWhenIdle(5);
        PlaySound(2);
        return ScreenBrowse;
    }
    return ScreenMenu;
}

int CKGrpMap::UpdateBrowse()
{
    TurnArrows();
    const float fDt = FrameTime();
    // Monument animations advance while browsing; in the menu they stand still.
    for (CAnimatedNode* pMonument : m_apMonuments)
        if (pMonument)
            pMonument->m_fAnimationTime += fDt;
    const auto Step = [this](bool a_bForward)
    {
        m_u8MapFlags &= std::uint8_t(~MapRetargeted);
        if (!IsWalking())
        {
            StepLocation(a_bForward);
            PutEffectAt(m_u8Reached);
            RefreshTexts();
            return;
        }
        // Walking: a key the way the figures already walk changes nothing;
        // the other way turns them round.
        const bool bWalksForward = m_u8Reached >= m_u8Left;
        // The direction is read from the pair of locations, left and reached.
        if (bWalksForward == a_bForward)
            return;
        // The step starts from the destination, which becomes the location left. Figures on their
        // way from 9 to 10 that are turned round get 10 as left and 9 as reached, and walk back
        // from where they are.
        StepLocation(a_bForward);
        PutEffectAt(m_u8Reached);
        RefreshTexts();
        // The figures' table runs later in the same frame and sees the same key down. Without this
        // flag it would take the key as a wish to arrive at once, and the turned walk would be cut
        // short.
        m_u8MapFlags |= MapRetargeted;
    };
    // Each key in turn: several may act in one frame, each on the location
    // the ones before left (a step, then a confirmation of where it led).
    if (IsKeyDown(KeyRight) || IsKeyDown(16 + KeyRight))
        Step(true);
    if (IsKeyDown(KeyLeft) || IsKeyDown(16 + KeyLeft))
        Step(false);
    // One chapter jump a frame; the next chapter's key wins over the other.
    if (IsKeyDown(KeyNextChapter) || IsKeyDown(KeyPreviousChapter))
    {
        JumpChapter(IsKeyDown(KeyNextChapter));
        // The figures' distance jumps to the new monument straight away, and the jump flag ends
        // the walk without steps in between.
        m_fFigureDistance = LocationDistance(m_u8Reached);
        PutEffectAt(m_u8Reached);
        RefreshTexts();
    }
    // Comes after the moves, so it confirms the location reached in this very frame.
    if (IsKeyDown(KeyValidate))
        ConfirmLocation();
    if (KMapLinkMenuFlag() == 1)
    {
        RememberAndGo(ScreenMenu);
        return ScreenMenu;
    }
    return ScreenBrowse;
}

void CKGrpMap::ConfirmLocation()
{
    ShowArrows(false);
    const int iChapter = GetBrowsedChapter();
    const int iLevel = LevelIndexOf(m_u8Reached);
    CContainer2d* pStart = Screen(3);
    // The start screen needs its chapter element: the chapter is selected in it before it is
    // shown. Without either, the level still starts.
    if (pStart && m_apSpares[1])
    {
        if (auto* pElement = dynamic_cast<CContainer2d*>(m_apSpares[1]))
            pElement->SelectAt(std::uint32_t(iChapter));
        CKHkInterfaceBase::ShowNode(pStart);
    }
    CKTorvikGameManager* pManager = Manager();
    if (!pManager)
        return;
    // 255 stands for the monument, which has no level number.
    pManager->m_u8StartLevel = iLevel < 0 ? 255 : std::uint8_t(iLevel);
    // The chapter plus one goes in the low four bits and the high ones stay: 0x30 with chapter 2
    // becomes 0x33.
    pManager->m_u8StartSelector = std::uint8_t((pManager->m_u8StartSelector & 0xF0u) | ((iChapter + 1) & 0xF));
    if (CKTorvikPlayer* pPlayer = Player())
    {
        pPlayer->m_u8ChosenChapter = std::uint8_t(iChapter);
        pPlayer->m_u8ChosenLevel = iLevel < 0 ? 255 : std::uint8_t(iLevel);
    }
    // By now the start values and the player's choice are stored, so the change of level finds
    // them complete.
    KLevelChangeStarts();
    pManager->SelectNextLevel();
}

int CKGrpMap::UpdateReveal()
{
    // Goes through three stages: the monument rises, its landing animation plays, and then the map
    // waits for counter and camera before browsing begins.
    CKSrvCamera* pCameras = MapCameraService();
    if (m_u8MapFlags & MapWaitCamera)
    {
        // Browsing starts once the counter has counted up and the map camera
        // it asks for has settled; a map without that camera waits for the
        // counter alone (it would wait for ever on a camera it never asks
        // for).
        const bool bSettled = !pCameras || !m_pMapCamera
                              || (pCameras->m_pActiveCamera == m_pMapCamera
                                  && !pCameras->HasFlag(CKSrvCamera::FlagTransition)
                                  && pCameras->m_fBlendElapsed >= pCameras->m_fBlendDuration);
        if (!bSettled || (m_u8MapFlags & MapCounterRunning))
            return ScreenReveal;
        m_u8MapFlags &= std::uint8_t(~MapWaitCamera);
        m_u32MapWord = (m_u32MapWord & ~0xFu) | (ScreenBrowse << 2) | ScreenBrowse;
        return ScreenBrowse;
    }
    const int iChapter = GetLatestChapter();
    CAnimatedNode* pMonument = m_apMonuments[iChapter];
    const float fDt = FrameTime();
    // The speed grows until the tuned top: from rest, a frame of 0.02 seconds adds about 0.196.
    MapMoveTowards(m_fRiseSpeed, m_fRiseTop, m_fRiseAcceleration * fDt);
    const float fTarget = m_av3MonumentTargets[iChapter].y;
    // Tested before moving, so the frame that reaches the height only clamps to it and the landing
    // begins with the next one.
    if (m_v3RisingMonument.y >= fTarget)
    {
        // The entry number serves as the mark that the landing has begun, so its sounds and camera
        // shake start once.
        if (m_aiMonumentEntry[iChapter] != 2)
        {
            PlayMonument(iChapter, 2, 0.1f);
            StopSound(0);
            PlaySound(1);
            if (pCameras)
            {
                // The long shake of the rise is switched off before the short one of the landing
                // is asked for.
                pCameras->SetFlag(CKSrvCamera::FlagShake, false);
                pCameras->RequestShake(1.0f, 0.0f, 1, 0.5f, 0.0f);
            }
        }
        else if (!pMonument || !pMonument->m_pCurrent || pMonument->IsAnimationOver(0.0f))
        {
            // A missing monument or animation counts as finished, so the reveal cannot hang on it.
            // The counter set running here also switches to the map camera when it is done, which
            // the waiting stage at the top looks for.
            m_u8MapFlags |= MapCounterRunning;
            m_v3RisingMonument.y = fTarget;
            // Progress 2 keeps the reveal from playing again the next time the map starts.
            if (CKTorvikGameManager* pManager = Manager())
                pManager->SetChapterProgress(iChapter, 2);
            PlaySound(5);
            PlayMonument(iChapter, 0, 0.0f);
            m_u8MapFlags |= MapWaitCamera;
        }
    }
    else
        m_v3RisingMonument.y = std::min(fTarget, m_v3RisingMonument.y + m_fRiseSpeed * fDt);
    // Runs in the rising and the landing stage alike, since both may have changed the height.
    MapPlaceNode(pMonument, m_v3RisingMonument);
    if (pMonument)
        pMonument->m_fAnimationTime += fDt;
    TurnArrows();
    return ScreenReveal;
}

int CKGrpMap::UpdateGameMenu()
{
    CKTorvikGameManager* pManager = Manager();
    // The front-end group makes this pointer null when a screen goes back to an id without a
    // screen; that is the sign to return to the map's menu.
    if (pManager && pManager->m_pCurrentScreen)
    {
        pManager->m_pCurrentScreen->UpdateScreen(m_pTime);
        return ScreenGameMenu;
    }
    RememberAndGo(ScreenMenu);
    RefreshTexts();
    return ScreenMenu;
}

// Figure states.

int CKGrpMap::OnFigureState(std::uint8_t a_uState, int a_iPhase)
{
    // The table's callbacks for both states end up here. Idle waits for a difference between the
    // locations left and reached, and walking closes it.
    const float fDt = FrameTime();
    if (a_uState == FigureIdle)
    {
        if (a_iPhase == CKStateTable::PhaseEnter)
        {
            m_u32MapWord &= ~0xC0u;
            PlayFigure(0, 0, 0.1f);
            PlayFigure(1, 0, 0.1f);
            // Placed by location and not by path distance, which also removes what the last
            // walking step overshot. The figures stand 1.0 to either side of a monument and 1.5 at
            // a level.
            PlaceFiguresAround(m_u8Reached, LevelIndexOf(m_u8Reached) < 0 ? 1.0f : 1.5f);
            m_u8MapFlags &= std::uint8_t(~MapChapterJump);
        }
        else if (a_iPhase == CKStateTable::PhaseUpdate)
        {
            for (CAnimatedNode* pFigure : m_apFigures)
                if (pFigure)
                    pFigure->m_fAnimationTime += fDt;
            // Stepping and chapter jumps only change the two locations; this is where they turn
            // into a walk.
            if (m_u8Left != m_u8Reached)
                return FigureWalking;
        }
        return a_uState;
    }
    if (a_iPhase == CKStateTable::PhaseEnter)
    {
        m_u32MapWord = (m_u32MapWord & ~0xC0u) | 0x40u;
        PlayFigure(0, 1, 0.1f);
        PlayFigure(1, 1, 0.1f);
        // A walk starts at speed 7 and moves towards the tuned speed by 40 per second: with a
        // higher target, a frame of 0.02 seconds brings it to 7.8.
        m_fWalkTarget = m_afTuning[1];
        m_fWalkSpeed = 7.0f;
        m_fWalkAcceleration = 40.0f;
        return a_uState;
    }
    if (a_iPhase != CKStateTable::PhaseUpdate)
        return a_uState;
    return UpdateWalking();
}

// Ends a walk without its remaining steps: distance and camera go to the destination, and equal
// locations keep idle from starting again. The figures themselves are placed when idle is entered.
void CKGrpMap::ArriveNow()
{
    m_fFigureDistance = LocationDistance(m_u8Reached);
    MoveCameraTrack(m_fFigureDistance);
    m_u8MapFlags &= std::uint8_t(~MapSnap);
    m_u8Left = m_u8Reached;
    if (CKSrvCamera* pCameras = MapCameraService())
        pCameras->FollowNode(0.2f, pCameras->m_pFollowedNode, true);
}

int CKGrpMap::UpdateWalking()
{
    const float fDt = FrameTime();
    for (CAnimatedNode* pFigure : m_apFigures)
        if (pFigure)
            pFigure->m_fAnimationTime += fDt;
    MapMoveTowards(m_fWalkSpeed, m_fWalkTarget, m_fWalkAcceleration * fDt);
    // Location numbers grow along the path, so their order gives the sign for the distance.
    const float fDirection = m_u8Reached < m_u8Left ? -1.0f : 1.0f;
    const float fLength = m_pPath && m_pPath->m_pPath ? m_pPath->m_pPath->GetLength() : 0.0f;
    // Between the two ends of the map the distance jumps to the path's other end, so the figures
    // do not walk the whole way back.
    if (m_u8Left == LocationCount - 1 && m_u8Reached == 0)
        m_fFigureDistance = 0.0f;
    else if (m_u8Left == 0 && m_u8Reached == LocationCount - 1)
        m_fFigureDistance = fLength;
    else
        m_fFigureDistance += m_fWalkSpeed * fDirection * fDt;
    const float fTarget = LocationDistance(m_u8Reached);
    // The comparison follows the direction, because a step may pass the target without meeting it
    // exactly. At speed 7, a backward step of 0.02 seconds takes 40 to 39.86.
    const bool bArrived = fDirection > 0.0f ? m_fFigureDistance >= fTarget : m_fFigureDistance <= fTarget;
    if (!bArrived && m_fFigureDistance <= fLength)
    {
        const bool bKeyOn = fDirection > 0.0f ? (IsKeyDown(KeyRight) || IsKeyDown(16 + KeyRight))
                                              : (IsKeyDown(KeyLeft) || IsKeyDown(16 + KeyLeft));
        // A key in the walking direction hurries the figures to the destination, unless that key
        // has just turned them round. Chapter jumps and the snap flag do the same without a key.
        if ((bKeyOn && !(m_u8MapFlags & MapRetargeted)) || (m_u8MapFlags & (MapChapterJump | MapSnap)))
        {
            ArriveNow();
            return FigureIdle;
        }
        MoveCameraTrack(m_fFigureDistance);
        // The figures walk 1.0 to either side of the path towards a monument and 0.8 towards a
        // level.
        PlaceFiguresOnPath(m_fFigureDistance, LevelIndexOf(m_u8Reached) < 0 ? 1.0f : 0.8f, fDirection);
        return FigureWalking;
    }
    MoveCameraTrack(m_fFigureDistance);
    // Equal locations mark the walk as done before idle looks at them.
    m_u8Left = m_u8Reached;
    m_u8MapFlags &= std::uint8_t(~MapSnap);
    return FigureIdle;
}

void CKGrpMap::TickCounter()
{
    // Set by UpdateReveal after the landing; at other times the counter does not move.
    if (!(m_u8MapFlags & MapCounterRunning))
        return;
    // Counts up by one a frame, so going from 120 to 150 takes 30 frames. The count only rises and
    // stops on equality, so it must start at or below the farthest location's value. At location 0
    // there is no value to count to.
    if (m_u8Farthest != 0 && m_u16CounterValue != m_au16LocationValues[m_u8Farthest - 1])
    {
        ++m_u16CounterValue;
        if (m_pCounterText)
            m_pCounterText->SetText(std::to_string(m_u16CounterValue).c_str());
        return;
    }
    m_u8MapFlags &= std::uint8_t(~MapCounterRunning);
    CKSrvCamera* pCameras = MapCameraService();
    // A map camera that is already active is not switched to again, which would restart its
    // transition.
    if (m_pMapCamera && pCameras && pCameras->m_pActiveCamera != m_pMapCamera)
    {
        pCameras->SwitchTo(m_pMapCamera, m_fMapTime, m_u8MapByte);
        pCameras->FollowNode(1.0f, m_apFigures[0], false);
    }
    // Left and reached are set together so that no walk begins: the figures are put at the
    // farthest location directly, with effect, distance and camera to match.
    m_u8Reached = m_u8Left = m_u8Farthest;
    PutEffectAt(m_u8Farthest);
    PlaceFiguresAround(m_u8Farthest, LevelIndexOf(m_u8Farthest) < 0 ? 1.0f : 1.5f);
    m_fFigureDistance = LocationDistance(m_u8Farthest);
    MoveCameraTrack(m_fFigureDistance);
}

// The life.

CKGrpMap* CKGrpMapLife::GetMap() const
{
    // The group is held by its base type; one that is not a map gives null, and the calls below
    // then do nothing.
    return KCastRef<CKGrpMap>(m_pGroup);
}

int CKGrpMapLife::DeclareSave(int a_iKind)
{
    // The map is declared for every kind and decides itself what the kind needs, while the life
    // registers only outside checkpoint, progress and options.
    if (m_pGroup)
        m_pGroup->DeclareSave(a_iKind);
    if (a_iKind != KSaveCheckpoint && a_iKind != KSaveProgress && a_iKind != KSaveOptions)
        KRegisterForSave(this);
    return 1;
}

int CKGrpMapLife::Load(IKFile* a_pFile, int a_iKind)
{
    // The class word names the kind of group that this life expects its reference to be.
    return LoadOfGroup(a_pFile, a_iKind, CKGrpMap::ClassWord);
}

void CKGrpMapLife::Start()
{
    if (CKGrpMap* pMap = GetMap())
        pMap->OnLifeStart();
}

void CKGrpMapLife::Stop()
{
    if (CKGrpMap* pMap = GetMap())
        pMap->OnLifeStop();
}

void CKGrpMapLife::Pause()
{
    if (CKGrpMap* pMap = GetMap())
        pMap->OnLifePause();
}

void CKGrpMapLife::Resume()
{
    if (CKGrpMap* pMap = GetMap())
        pMap->OnLifeResume();
}

void CKGrpMapLife::Update(IKTime* a_pTime)
{
    if (CKGrpMap* pMap = GetMap())
        pMap->OnLifeUpdate(a_pTime);
}
