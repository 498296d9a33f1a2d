// The game's saves read from bytes through the binary object loader, then
// applied, chosen by the first byte:
//  0: a settings profile; once read, its values lie in their ranges and
//     its keys in the key enumeration; its key table is applied to an
//     input bridge and its display choice made on two screens.
//  1: a player profile; once read, every achievement is reported.
//  2: a save slot, its image of the right size made here (a slot file does
//     not fit the fuzzer's inputs): byte 1 gives the length n of the part
//     before the image's length word, the n bytes after it that part and
//     the rest the part after the image. Once read, the slot is checked,
//     restored (there is no legacy game: it fails) and written back, and the
//     copy reads back the same.
//  3: a save slot from the bytes as they are (images of other sizes).
//  4: as 2, the length n in bytes 1 and 2 (little-endian): the states a
//     slot carries come before its image.
// A slot read holds the saved states of the scene's objects its file
// carries: the component records of every entity spawner's state are
// copied as a spawner restores them, and a component filter's choices are
// asked about the items of a filter of two groups.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// a default and a changed profile of each kind and a slot; slots whose
// states hold a spawner's filter choices, at the current versions and with
// the filter records of the first stored versions; a slot whose states
// hold the seeds of three randoms.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Entities/oCEntityCpntBasicRandom.h"
#include "Engine/Entities/oCEntityCpntFilter.h"
#include "Engine/Entities/oCEntityCpntRangedRandom.h"
#include "Engine/Entities/oCEntityCpntWeightedRandom.h"
#include "Engine/Entities/oCEntitySceneContext.h"
#include "Engine/Entities/oCEntitySpawnerGo.h"
#include "Engine/World/GameObjects/States/oCMonoStateStoreGo.h"
#include "Engine/World/GameObjects/States/oCStateSave.h"
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Game/FrontEnd/oCQ1GameSaveSlot.h"
#include "Game/FrontEnd/oCQ1PlayerProfile.h"
#include "Game/FrontEnd/oCQ1SettingsProfile.h"
#include "Game/World/oCQ1LegacyInputBridge.h"
#include "Game/World/oQ1KeyBindings.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace
{
constexpr std::uint32_t ImageSize = oCQ1GameSaveSlot::ImageSize;

void SavesFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

bool SavesFuzzLoad(const std::vector<std::uint8_t>& a_rvBytes, oISerializable& a_rObject)
{
    oCTVector<std::uint8_t> v;
    if (!a_rvBytes.empty())
        v.InsertCopies(0, a_rvBytes.data(), std::uint32_t(a_rvBytes.size()));
    return LoadFromBinaryBuffer(v, &a_rObject);
}

std::vector<std::uint8_t> SavesFuzzSave(oISerializable& a_rObject)
{
    oCTVector<std::uint8_t> v;
    SavesFuzzCheck(SaveToBinaryBuffer(&a_rObject, v));
    return std::vector<std::uint8_t>(v.begin(), v.end());
}

bool IsUnit(float a_f)
{
    return std::isfinite(a_f) && a_f >= 0.0f && a_f <= 1.0f;
}

void FuzzSettings(const std::vector<std::uint8_t>& a_rvBytes)
{
    oCQ1SettingsProfile oProfile;
    if (!SavesFuzzLoad(a_rvBytes, oProfile))
        return;
    SavesFuzzCheck(IsUnit(oProfile.m_fMusicVolume) && IsUnit(oProfile.m_fSpeechVolume) &&
                   IsUnit(oProfile.m_fSfxVolume) && IsUnit(oProfile.m_fReservedVolume) && IsUnit(oProfile.m_fGamma) &&
                   IsUnit(oProfile.m_fVibrationForce));
    SavesFuzzCheck(oProfile.m_uLanguage <= 29 && oProfile.m_uVoiceLanguage <= 29 && oProfile.m_uReservedLanguage <= 29 &&
                   oProfile.m_iAudioOutput >= -1);
    for (std::uint32_t u : oProfile.m_vuKeyBindings)
        SavesFuzzCheck(u <= oQ1KeyBindings::LastCode);
    static oCQ1LegacyInputBridge* s_pBridge = new oCQ1LegacyInputBridge();
    oCTVector<std::uint32_t> vKeys = oProfile.m_vuKeyBindings;
    if (vKeys.Count() != oQ1KeyBindings::ActionCount)
        oQ1KeyBindings::ResetKeyBindings(vKeys);
    SavesFuzzCheck(s_pBridge->SetKeyTable(vKeys));
    const std::vector<oCQ1SettingsProfile::oSDisplayScreen> vScreens = {
        {"DISPLAY1", true, 1920, 1080, {{1920, 1080}, {1280, 720}}}, {"DISPLAY2", false, 800, 600, {{800, 600}}}};
    const oCQ1SettingsProfile::oSDisplayChoice oChoice = oProfile.ChooseDisplay(vScreens, 0, 24, 1920, 1040);
    SavesFuzzCheck(oChoice.m_uWidth <= 2560 && oChoice.m_uHeight <= 1440);
}

void FuzzProfile(const std::vector<std::uint8_t>& a_rvBytes)
{
    oCQ1PlayerProfile oProfile;
    const bool bRead = SavesFuzzLoad(a_rvBytes, oProfile);
    // A refused record leaves a whole progression.
    if (!bRead)
        SavesFuzzCheck(oProfile.GetProgression().GetValueCount() == oCQ1AchievementProgression::AchievementCount);
    oCQ1AchievementProgression& rProgression = oProfile.GetProgression();
    for (std::uint32_t u = 0; u < rProgression.GetValueCount() && u < 64; ++u)
    {
        rProgression.SetBool(u);
        rProgression.AddUInt(u, 1000);
        rProgression.AddFloat(u, 1.0f);
        (void)rProgression.GetValueName(u);
    }
    oProfile.ResetProfile();
}

// A filter of the groups G (items G|A, G|B) and H (H|X), as a template
// would hold it.
const oCEntityCpntFilterSettings& FuzzFilter()
{
    static oCEntityCpntFilterSettings* s_pFilter = []() {
        auto* pFilter = new oCEntityCpntFilterSettings();
        pFilter->SetName(oCString("Filter"));
        pFilter->AddItem(oCString("G"), oCString("A"));
        pFilter->AddItem(oCString("G"), oCString("B"));
        pFilter->AddItem(oCString("H"), oCString("X"));
        return pFilter;
    }();
    return *s_pFilter;
}

// The seed a random's record keeps, or null for another record.
std::uint32_t* RandomSeedOf(oCEntityCpntPersistentData* a_pRecord)
{
    if (auto* p = dynamic_cast<oCEntityCpntBasicRandomPersistentData*>(a_pRecord))
        return &p->m_uRandomSeed;
    if (auto* p = dynamic_cast<oCEntityCpntRangedRandomPersistentData*>(a_pRecord))
        return &p->m_uRandomSeed;
    if (auto* p = dynamic_cast<oCEntityCpntWeightedRandomPersistentData*>(a_pRecord))
        return &p->m_uRandomSeed;
    return nullptr;
}

// The component records of the spawners' states a slot carries.
void FuzzSlotStates(oCGameSave& a_rSlot)
{
    const oCEntityCpntFilterSettings& rFilter = FuzzFilter();
    for (oCMonoStateSaveEntry* pEntry : a_rSlot.GetStateSave().GetMonoEntries())
    {
        if (!pEntry)
            continue;
        for (const oCMonoStateSaveEntryItem* pItem : pEntry->GetItems())
        {
            const auto* pState = pItem ? dynamic_cast<const oCEntitySpawnerGoState*>(pItem->m_pState) : nullptr;
            if (!pState)
                continue;
            // A restore assigns the states and copies each record into the
            // spawner's own.
            const oCEntitySpawnerGoState oCopy(*pState);
            for (const oCEntityCpntPersistentData* pRecord : oCopy.m_vpPersistentDatas)
            {
                if (!pRecord)
                    continue;
                oCString sName;
                pRecord->GetDisplayName(sName);
                if (const std::uint32_t* pSeed = RandomSeedOf(const_cast<oCEntityCpntPersistentData*>(pRecord)))
                {
                    // A random's record copied into a live one of its kind
                    // keeps the seed.
                    oISerializable* pLive = oCreateSerializable(pRecord->GetMetaClass());
                    auto* pLiveRecord = dynamic_cast<oCEntityCpntPersistentData*>(pLive);
                    SavesFuzzCheck(pLiveRecord != nullptr);
                    pLiveRecord->CopyFrom(*pRecord);
                    SavesFuzzCheck(*RandomSeedOf(pLiveRecord) == *pSeed);
                    oDestroySerializable(pLive);
                    continue;
                }
                const auto* pChoices = dynamic_cast<const oCEntityCpntFilterPersistentData*>(pRecord);
                if (!pChoices)
                    continue;
                oCEntityCpntFilterPersistentData oLive;
                oLive.CopyFrom(*pChoices);
                SavesFuzzCheck(oLive.m_vpGroupData.Count() == pChoices->m_vpGroupData.Count());
                for (const oCEntityCpntFilterGroupPersistentData* pGroup : oLive.m_vpGroupData)
                {
                    SavesFuzzCheck(pGroup && pGroup->m_pOwner == &oLive && pGroup->m_eChoice >= 0 &&
                                   pGroup->m_eChoice <= oEEntityCpntFilterChoice_Item);
                    oCString sLabel;
                    pGroup->AppendLabel(sLabel);
                }
                for (const oCEntityCpntFilterSettingsItem* pFilterItem : rFilter.m_vpItems)
                {
                    (void)oLive.IsItemChosen(*pFilterItem, &rFilter);
                    (void)oLive.IsItemChosen(*pFilterItem);
                }
            }
        }
    }
}

void FuzzSlot(const std::vector<std::uint8_t>& a_rvBytes)
{
    oCQ1GameSaveSlot oSlot;
    if (!SavesFuzzLoad(a_rvBytes, oSlot))
        return;
    FuzzSlotStates(oSlot);
    (void)oSlot.HasValidValues();
    (void)oSlot.GetTotalPlayTime();
    SavesFuzzCheck(!oSlot.RestoreSave());
    const std::vector<std::uint8_t> vBack = SavesFuzzSave(oSlot);
    oCQ1GameSaveSlot oCopy;
    SavesFuzzCheck(SavesFuzzLoad(vBack, oCopy));
    SavesFuzzCheck(SavesFuzzSave(oCopy) == vBack);
}

// A slot of the compact form: the length n of the part before the image's
// length word in the first a_uLengthBytes bytes (little-endian), that part,
// then the part after the image, whose first byte (0 without one) fills
// the image.
void FuzzCompactSlot(const std::vector<std::uint8_t>& a_rvRest, std::size_t a_uLengthBytes)
{
    if (a_rvRest.size() < a_uLengthBytes)
        return;
    std::size_t uBefore = 0;
    for (std::size_t i = a_uLengthBytes; i-- > 0;)
        uBefore = uBefore * 256 + a_rvRest[i];
    const std::size_t uAvailable = a_rvRest.size() - a_uLengthBytes;
    if (uBefore > uAvailable)
        uBefore = uAvailable;
    const auto itBefore = a_rvRest.begin() + std::ptrdiff_t(a_uLengthBytes);
    std::vector<std::uint8_t> vFile(itBefore, itBefore + std::ptrdiff_t(uBefore));
    std::uint8_t auLength[4];
    std::memcpy(auLength, &ImageSize, 4);
    vFile.insert(vFile.end(), auLength, auLength + 4);
    const std::uint8_t uFill = uBefore < uAvailable ? itBefore[std::ptrdiff_t(uBefore)] : 0;
    vFile.resize(vFile.size() + ImageSize, uFill);
    vFile.insert(vFile.end(), itBefore + std::ptrdiff_t(uBefore), a_rvRest.end());
    FuzzSlot(vFile);
}

void WriteSeed(const char* a_pFolder, const char* a_pName, const std::vector<std::uint8_t>& a_rvBytes)
{
    const std::string sPath = std::string(a_pFolder) + "/" + a_pName;
    if (FILE* pFile = std::fopen(sPath.c_str(), "wb"))
    {
        std::fwrite(a_rvBytes.data(), 1, a_rvBytes.size(), pFile);
        std::fclose(pFile);
    }
}

std::vector<std::uint8_t> WithMode(std::uint8_t a_uMode, const std::vector<std::uint8_t>& a_rvBytes)
{
    std::vector<std::uint8_t> v(1, a_uMode);
    v.insert(v.end(), a_rvBytes.begin(), a_rvBytes.end());
    return v;
}

// The slot's file in the compact form of mode 2, or of mode 4 when the part
// before the image's length word is longer than 255 bytes; empty when the
// image is not found.
std::vector<std::uint8_t> CompactSlot(const std::vector<std::uint8_t>& a_rvSlot)
{
    std::uint8_t auLength[4];
    std::memcpy(auLength, &ImageSize, 4);
    std::size_t uAt = 0;
    while (uAt + 4 + ImageSize <= a_rvSlot.size() && std::memcmp(&a_rvSlot[uAt], auLength, 4) != 0)
        ++uAt;
    if (uAt + 4 + ImageSize > a_rvSlot.size() || uAt > 0xFFFF)
        return {};
    std::vector<std::uint8_t> vCompact = {2, std::uint8_t(uAt)};
    if (uAt > 255)
        vCompact = {4, std::uint8_t(uAt & 0xFF), std::uint8_t(uAt >> 8)};
    vCompact.insert(vCompact.end(), a_rvSlot.begin(), a_rvSlot.begin() + std::ptrdiff_t(uAt));
    vCompact.insert(vCompact.end(), a_rvSlot.begin() + std::ptrdiff_t(uAt + 4 + ImageSize), a_rvSlot.end());
    return vCompact;
}

void PushWord(std::vector<std::uint8_t>& a_rv, std::uint32_t a_u)
{
    const auto* p = reinterpret_cast<const std::uint8_t*>(&a_u);
    a_rv.insert(a_rv.end(), p, p + 4);
}

// The offset of a_rvPattern in a_rv at or after a_uFrom, or the size.
std::size_t FindBytes(const std::vector<std::uint8_t>& a_rv, const std::vector<std::uint8_t>& a_rvPattern,
                      std::size_t a_uFrom = 0)
{
    for (std::size_t u = a_uFrom; u + a_rvPattern.size() <= a_rv.size(); ++u)
        if (std::memcmp(&a_rv[u], a_rvPattern.data(), a_rvPattern.size()) == 0)
            return u;
    return a_rv.size();
}

// The class-table entry of the class (version 1.a_uFrom) takes the minor
// version a_uMinor; false when there is no such entry.
bool SetStoredMinor(std::vector<std::uint8_t>& a_rv, std::uint32_t a_uClassId, std::uint32_t a_uFrom,
                    std::uint32_t a_uMinor)
{
    std::vector<std::uint8_t> vEntry;
    PushWord(vEntry, a_uClassId);
    PushWord(vEntry, 1);
    PushWord(vEntry, a_uFrom);
    const std::size_t uAt = FindBytes(a_rv, vEntry);
    if (uAt == a_rv.size())
        return false;
    std::memcpy(&a_rv[uAt + 8], &a_uMinor, 4);
    return true;
}

// A scene where an entity spawner is listed by a mono state store:
// a_rAdd gives its template the persistent components, a_rChange sets the
// live records once the scene has started, and the slot takes the scene's
// states. Empty when a_rChange finds no record.
template <class TAdd, class TChange>
std::vector<std::uint8_t> SpawnerStatesSlot(const TAdd& a_rAdd, const TChange& a_rChange)
{
    oCGameScene oScene;
    oCEntitySceneContext oEntities;
    oScene.AddContext(&oEntities);
    oSLoadedLevel* pLevel = oScene.GetLevelManager().CreateEmptyLevel();
    pLevel->m_oIdentifier.UiSetShortId(oCString("L"));
    auto* pSpawner = oTCreateSerializable<oCEntitySpawnerGo>();
    pSpawner->SetName(oCString("Spawner"));
    a_rAdd(pSpawner->GetSettings());
    auto* pStore = oTCreateSerializable<oCMonoStateStoreGo>();
    pStore->SetName(oCString("Store"));
    pStore->AddEntry(oSStringRef("L:Spawner"));
    pLevel->m_oLevel.AddObject(pSpawner);
    pLevel->m_oLevel.AddObject(pStore);
    oScene.RunPostRegisterPass();
    oScene.Start();
    std::vector<std::uint8_t> vSlot;
    if (a_rChange(*pSpawner))
    {
        oCQ1GameSaveSlot oSlot;
        oSlot.ResetSave();
        oSlot.AttachToScene(&oScene);
        // The engine's capture of the scene's states (the game's own
        // capture takes the legacy game alone).
        oSlot.oCGameSave::SynchroniseWithGameScene();
        oSlot.DetachFromScene();
        vSlot = SavesFuzzSave(oSlot);
    }
    oScene.Stop();
    (void)oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    oScene.RemoveContext(&oEntities);
    return vSlot;
}

// The spawner's template a filter "Filter" of the items G|A, G|B and H|X;
// its live filter record takes the choices.
std::vector<std::uint8_t> FilterChoicesSlot()
{
    return SpawnerStatesSlot(
        [](oCEntitySettings& a_rSettings) {
            auto* pFilter = oTCreateSerializable<oCEntityCpntFilterSettings>();
            if (a_rSettings.AddCpntSettings(pFilter) == nullptr)
                return;
            pFilter->SetName(oCString("Filter"));
            pFilter->m_bPersistent = true;
            pFilter->AddItem(oCString("G"), oCString("A"));
            pFilter->AddItem(oCString("G"), oCString("B"));
            pFilter->AddItem(oCString("H"), oCString("X"));
        },
        [](oCEntitySpawnerGo& a_rSpawner) {
            auto* pLive = dynamic_cast<oCEntityCpntFilterPersistentData*>(
                a_rSpawner.FindPersistentData(oCHashId(oSStringRef("Filter")).GetHash()));
            if (!pLive)
                return false;
            pLive->m_uFilterData = 0x5EED0F17u;
            pLive->AddChoice(oCString("G"), oCString("G|B"))->m_uChoiceData = 5;
            pLive->AddChoice(oCString("H"), oCString(""), oEEntityCpntFilterChoice_None);
            pLive->AddChoice(oCString("Old"), oCString("Old|Gone"));
            return true;
        });
}

// The spawner's template a basic, a ranged and a weighted random that keep
// their seeds; each live record takes a seed of its own.
std::vector<std::uint8_t> RandomSeedsSlot()
{
    return SpawnerStatesSlot(
        [](oCEntitySettings& a_rSettings) {
            auto* pBasic = oTCreateSerializable<oCEntityCpntBasicRandomSettings>();
            if (a_rSettings.AddCpntSettings(pBasic) == nullptr)
                return;
            pBasic->SetName(oCString("Coin"));
            pBasic->m_bPersistent = true;
            auto* pRanged = oTCreateSerializable<oCEntityCpntRangedRandomSettings>();
            if (a_rSettings.AddCpntSettings(pRanged) == nullptr)
                return;
            pRanged->SetName(oCString("Roll"));
            pRanged->m_bPersistent = true;
            auto* pWeighted = oTCreateSerializable<oCEntityCpntWeightedRandomSettings>();
            if (a_rSettings.AddCpntSettings(pWeighted) == nullptr)
                return;
            pWeighted->SetName(oCString("Pick"));
            pWeighted->m_bPersistent = true;
        },
        [](oCEntitySpawnerGo& a_rSpawner) {
            std::uint32_t uSeed = 0x5EED0001u;
            for (const char* pName : {"Coin", "Roll", "Pick"})
            {
                oCEntityCpntPersistentData* pRecord =
                    a_rSpawner.FindPersistentData(oCHashId(oSStringRef(pName)).GetHash());
                std::uint32_t* pSeed = RandomSeedOf(pRecord);
                if (!pSeed)
                    return false;
                *pSeed = uSeed++;
            }
            return true;
        });
}

// The slot with its filter records as the first versions stored them: a
// choice record of 1.0 (no choice, no choice data; the choice spelt in the
// item, here "Undefined" and "<None>") and a filter record of 1.0 (a Bool
// before the filter data).
std::vector<std::uint8_t> OldFilterChoicesSlot(std::vector<std::uint8_t> a_v)
{
    if (!SetStoredMinor(a_v, oCEntityCpntFilterGroupPersistentData::ClassId, 2, 0) ||
        !SetStoredMinor(a_v, oCEntityCpntFilterPersistentData::ClassId, 1, 0))
        return {};
    // Each choice record loses its last two words; the item names the choice.
    const struct
    {
        const char* m_pGroup;
        const char* m_pItem;
        const char* m_pOld;
        std::uint32_t m_uChoice;
        std::uint32_t m_uData;
    } aRecords[] = {{"G", "G|B", "G|B", 3, 5}, {"H", "", "<None>", 1, 0}, {"Old", "Old|Gone", "Undefined", 3, 0}};
    for (const auto& r : aRecords)
    {
        // From the group's name on, so that only this record matches.
        std::vector<std::uint8_t> vTail;
        PushWord(vTail, std::uint32_t(std::strlen(r.m_pGroup)));
        vTail.insert(vTail.end(), r.m_pGroup, r.m_pGroup + std::strlen(r.m_pGroup));
        PushWord(vTail, std::uint32_t(std::strlen(r.m_pItem)));
        vTail.insert(vTail.end(), r.m_pItem, r.m_pItem + std::strlen(r.m_pItem));
        PushWord(vTail, r.m_uChoice);
        PushWord(vTail, r.m_uData);
        PushWord(vTail, 0xAABB2222u);
        const std::size_t uAt = FindBytes(a_v, vTail);
        if (uAt == a_v.size())
            return {};
        std::vector<std::uint8_t> vOld;
        PushWord(vOld, std::uint32_t(std::strlen(r.m_pGroup)));
        vOld.insert(vOld.end(), r.m_pGroup, r.m_pGroup + std::strlen(r.m_pGroup));
        PushWord(vOld, std::uint32_t(std::strlen(r.m_pOld)));
        vOld.insert(vOld.end(), r.m_pOld, r.m_pOld + std::strlen(r.m_pOld));
        PushWord(vOld, 0xAABB2222u);
        a_v.erase(a_v.begin() + std::ptrdiff_t(uAt), a_v.begin() + std::ptrdiff_t(uAt + vTail.size()));
        a_v.insert(a_v.begin() + std::ptrdiff_t(uAt), vOld.begin(), vOld.end());
    }
    std::vector<std::uint8_t> vData;
    PushWord(vData, 0x5EED0F17u);
    const std::size_t uAt = FindBytes(a_v, vData);
    if (uAt == a_v.size())
        return {};
    a_v.insert(a_v.begin() + std::ptrdiff_t(uAt), std::uint8_t(1));
    return a_v;
}

void WriteSeeds(const char* a_pFolder)
{
    oCQ1SettingsProfile oSettings;
    WriteSeed(a_pFolder, "settings-default", WithMode(0, SavesFuzzSave(oSettings)));
    oSettings.m_bWindowed = true;
    oSettings.m_uWidth = 1280;
    oSettings.m_uHeight = 720;
    oSettings.m_uLanguage = 2;
    oSettings.m_vuKeyBindings[19] = oQ1KeyBindings::KeyLeft;
    WriteSeed(a_pFolder, "settings-changed", WithMode(0, SavesFuzzSave(oSettings)));
    oCQ1PlayerProfile oProfile;
    WriteSeed(a_pFolder, "profile-default", WithMode(1, SavesFuzzSave(oProfile)));
    oProfile.m_uLastSlot = 4;
    oProfile.GetProgression().AddUInt(11, 17);
    WriteSeed(a_pFolder, "profile-changed", WithMode(1, SavesFuzzSave(oProfile)));
    oCQ1GameSaveSlot oSlot;
    oSlot.ResetSave();
    oSlot.m_oSteles.SetMedal(3, 1, 2);
    oSlot.m_afChapterTimes[2] = 61.5f;
    const std::vector<std::uint8_t> vSlot = SavesFuzzSave(oSlot);
    // The slot without its image: the part before the length word, then
    // the part after the image.
    std::uint8_t auLength[4];
    std::memcpy(auLength, &ImageSize, 4);
    std::size_t uAt = 0;
    while (uAt + 4 + ImageSize <= vSlot.size() && std::memcmp(&vSlot[uAt], auLength, 4) != 0)
        ++uAt;
    if (uAt + 4 + ImageSize > vSlot.size() || uAt > 255)
        return;
    std::vector<std::uint8_t> vCompact = {2, std::uint8_t(uAt)};
    vCompact.insert(vCompact.end(), vSlot.begin(), vSlot.begin() + std::ptrdiff_t(uAt));
    vCompact.insert(vCompact.end(), vSlot.begin() + std::ptrdiff_t(uAt + 4 + ImageSize), vSlot.end());
    WriteSeed(a_pFolder, "slot-compact", vCompact);
    std::vector<std::uint8_t> vRaw(vSlot.begin(), vSlot.begin() + std::ptrdiff_t(uAt + 4));
    WriteSeed(a_pFolder, "slot-raw-cut", WithMode(3, vRaw));
    const std::vector<std::uint8_t> vChoices = FilterChoicesSlot();
    const std::vector<std::uint8_t> vChoicesCompact = CompactSlot(vChoices);
    if (!vChoicesCompact.empty())
        WriteSeed(a_pFolder, "slot-filter-choices", vChoicesCompact);
    const std::vector<std::uint8_t> vOld = OldFilterChoicesSlot(vChoices);
    const std::vector<std::uint8_t> vOldCompact = vOld.empty() ? vOld : CompactSlot(vOld);
    if (!vOldCompact.empty())
        WriteSeed(a_pFolder, "slot-filter-choices-1.0", vOldCompact);
    else
        std::fprintf(stderr, "oQ1SavesFuzz: the old filter records were not made\n");
    const std::vector<std::uint8_t> vSeeds = RandomSeedsSlot();
    const std::vector<std::uint8_t> vSeedsCompact = vSeeds.empty() ? vSeeds : CompactSlot(vSeeds);
    if (!vSeedsCompact.empty())
        WriteSeed(a_pFolder, "slot-random-seeds", vSeedsCompact);
    else
        std::fprintf(stderr, "oQ1SavesFuzz: the random records were not made\n");
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
        WriteSeeds(pFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize == 0 || a_uSize > 65536)
        return 0;
    const std::uint8_t uMode = a_pData[0] % 5;
    std::vector<std::uint8_t> vRest(a_pData + 1, a_pData + a_uSize);
    switch (uMode)
    {
    case 0: FuzzSettings(vRest); break;
    case 1: FuzzProfile(vRest); break;
    case 2: FuzzCompactSlot(vRest, 1); break;
    case 4: FuzzCompactSlot(vRest, 2); break;
    default: FuzzSlot(vRest); break;
    }
    return 0;
}
