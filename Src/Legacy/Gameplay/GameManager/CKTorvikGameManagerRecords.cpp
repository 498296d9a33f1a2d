/*
 * Reads and writes the manager's level, game and settings records, and handles what they hold:
 * settings, display mode, credits, interface camera and game flags. Load gathers a record in local
 * storage through KTorvikReader and copies it to the members once the whole has been read. Save
 * writes the same fields in the same order, without tags, so a change to one needs the same change
 * in the other and in the size constants. Prepare then passes loaded settings on to the input and
 * sound modules. StartCredits sets up the state that UpdateCredits moves on. Chapter progress,
 * laurels and unlocks are packed bits of the current player.
 */
#include "Legacy/Gameplay/GameManager/CKTorvikGameManager.h"

#include "Legacy/Cinematics/CKCinematicScene.h"
#include "Legacy/Core/CKInput.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/IKTime.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Heroes/CKTorvikPlayer.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Graphics/Core/GfxEngine.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/CLocManager.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Scene/Ui2d/CManager2d.h"
#include "Legacy/Scene/Ui2d/IKText2d.h"
#include "Legacy/Scene/Ui2d/KUi2dRecords.h"
#include "Legacy/Services/Camera/CKSrvCamera.h"
#include "Legacy/Services/Sound/CKSoundDictionary.h"
#include "Legacy/Services/Sound/CKSoundManager.h"

#include <cmath>
#include <cstdio>
#include <cstring>

// The game manager's records, settings, display mode and credits.

namespace
{
// The game record after the base part: two words, 8 + 3 + 1 bytes, the
// mode bit, two flag bits, 8 camera bytes, 21 sectors, two words, a float.
constexpr int TorvikGameRecordSize = 8 + 8 + 3 + 1 + 1 + 1 + 1 + 8 + 21 + 8 + 4;
// The settings record after the base part: three flag bytes, three
// volumes, the display mode and its pending word.
constexpr int TorvikSettingsRecordSize = 3 + 12 + 12 + 4;
// Bit 8 of the mode word (game record).
constexpr std::uint32_t TorvikModeBit8 = 1u << 8;
// The credits page states and the time a page takes to fade.
constexpr std::uint8_t CreditsFadingIn = 0;
constexpr std::uint8_t CreditsShown = 1;
constexpr std::uint8_t CreditsFadingOut = 2;
constexpr float CreditsFadeSpeed = 1.0f;
// Bit 8 of a node's flag word: its display bit (the interface camera's
// marker).
constexpr std::uint16_t TorvikMarkerDisplayBit = 1u << 8;

// Calls the given getter of the yellow pages and casts the result to T. The result is null when
// the pages are absent or the module is missing or of another class, so callers test it before
// use.
template<class T>
T* TorvikRegistry(IKBaseClass* (CKYellowPages::*a_pfnGet)() const)
{
    const CKYellowPages* pPages = oGetLegacyYellowPages();
    return pPages ? dynamic_cast<T*>((pPages->*a_pfnGet)()) : nullptr;
}

// Reads plain values while the record holds them; once one fails the rest
// read nothing.
class KTorvikReader
{
public:
    explicit KTorvikReader(IKFile* a_pFile) : m_pFile(a_pFile) {}
    // A read counts when ReadValues returns the full size in bytes, such as 4 for one 32-bit
    // value. m_bOk stands first in the &&, so nothing is read after a failure and later values
    // keep what they held. Callers test Ok() before they use a result.
    template<class T>
    KTorvikReader& Value(T& a_rValue)
    {
        m_bOk = m_bOk && m_pFile->ReadValues(&a_rValue, int(sizeof(T)), 1) == int(sizeof(T));
        return *this;
    }
    template<class T, std::size_t N>
    KTorvikReader& Values(T (&a_rValues)[N])
    {
        m_bOk = m_bOk && m_pFile->ReadValues(a_rValues, int(sizeof(T)), int(N)) == int(sizeof(T) * N);
        return *this;
    }
    // A reference of a kind (0: any object).
    template<class T>
    KTorvikReader& Ref(T*& a_rpObject, std::uint32_t a_uKind)
    {
        if (a_uKind)
            m_bOk = m_bOk && KReadKindRef(m_pFile, a_rpObject, a_uKind);
        else
            m_bOk = m_bOk && KReadObjectRef(m_pFile, a_rpObject);
        return *this;
    }
    // A 2D resource (a texture name); the record holds a count on it.
    KTorvikReader& Resource(GfxTexture*& a_rpTexture)
    {
        GfxTexture* pTexture = nullptr;
        m_bOk = m_bOk && KUi2dReadTexture(m_pFile, &pTexture);
        // After a failure the field is given null, so a half-read record can be released in the
        // same way as a full one.
        GfxTextureHold(a_rpTexture, m_bOk ? pTexture : nullptr);
        return *this;
    }
    bool Ok() const { return m_bOk; }

private:
    IKFile* m_pFile;
    bool m_bOk = true;
};

void TorvikWriteRef(IKFile* a_pFile, IKBaseClass* a_pObject)
{
    KWriteObjectRef(a_pFile, a_pObject);
}

// The type of the member sets how many bytes go out, so a new member type changes the record's
// layout and must be matched in Load.
template<class T>
void TorvikWrite(IKFile* a_pFile, const T& a_rValue)
{
    a_pFile->WriteValues(&a_rValue, int(sizeof(T)), 1);
}

template<class T, std::size_t N>
void TorvikWrite(IKFile* a_pFile, const T (&a_rValues)[N])
{
    a_pFile->WriteValues(a_rValues, int(sizeof(T)), int(N));
}

// Drops the count a display record holds on its resource; the last count
// destroys it.
void TorvikReleaseDisplays(KTorvikDisplayRecordA& a_rA, KTorvikDisplayRecordB& a_rB, KTorvikDisplayRecordD& a_rD)
{
    GfxTextureHold(a_rA.m_pResource, nullptr);
    GfxTextureHold(a_rB.m_pResource, nullptr);
    GfxTextureHold(a_rD.m_pResource, nullptr);
}

// The level record after the base part, as read (committed whole when it
// reads to its end).
struct STorvikLevelRecord
{
    IKNode2d* m_pFadeNode = nullptr;
    std::uint16_t m_au16StartSounds[3] = {};
    std::uint16_t m_au16Values[CKTorvikGameManager::LevelValueCount] = {};
    CKSoundDictionaryID* m_pSoundList = nullptr;
    CKCamera* m_pInterfaceCamera = nullptr;
    std::uint16_t m_u16Value8 = 0;
    CKCinematicScene* m_apScenes[2] = {};
    CText2d* m_pCreditsText = nullptr;
    float m_f32CreditsPageTime = 0.0f;
    std::int32_t m_i32CreditsMenu = -1;
    std::uint16_t m_u16CreditsEndEvent = 0xFFFF;
    std::uint8_t m_u8CreditsPages = 0;
    std::uint32_t m_u32Value16 = 0;
    std::uint16_t m_u16GameOverEvent = 0xFFFF;
    IKBaseClass* m_pObject18 = nullptr;
    std::uint16_t m_au16Values19[2] = {};
    KTorvikDisplayRecordA m_DisplayA;
    KTorvikDisplayRecordB m_DisplayB;
    std::uint8_t m_u8Byte23 = 0;
    float m_af32Values24[2] = {};
    IKBaseClass* m_pMarker = nullptr;
    KTorvikDisplayRecordD m_DisplayD;
    float m_af32Values29[2] = {};
    IKBaseClass* m_apRefs31[2] = {};
    std::uint32_t m_u32Value33 = 0;

    // The reads follow Save's level branch field by field, after the level objects that the base
    // part covers. The place of the resource differs between the display records: after the bytes
    // in A, first in B, after the words in D. A swap here would shift everything behind it.
    bool Read(IKFile* a_pFile)
    {
        KTorvikReader oIn(a_pFile);
        oIn.Ref(m_pFadeNode, IKNode2d::ClassWord).Values(m_au16StartSounds).Values(m_au16Values);
        oIn.Ref(m_pSoundList, CKSoundDictionaryID::ClassWord).Ref(m_pInterfaceCamera, CKCamera::ClassWord);
        oIn.Value(m_u16Value8).Ref(m_apScenes[0], CKCinematicScene::ClassWord).Ref(m_apScenes[1], CKCinematicScene::ClassWord);
        oIn.Ref(m_pCreditsText, CText2d::ClassWord).Value(m_f32CreditsPageTime).Value(m_i32CreditsMenu);
        oIn.Value(m_u16CreditsEndEvent).Value(m_u8CreditsPages).Value(m_u32Value16).Value(m_u16GameOverEvent);
        oIn.Ref(m_pObject18, 0).Values(m_au16Values19);
        oIn.Values(m_DisplayA.m_au32Values).Values(m_DisplayA.m_au8Bytes).Resource(m_DisplayA.m_pResource);
        oIn.Value(m_DisplayA.m_u32Last);
        oIn.Resource(m_DisplayB.m_pResource).Values(m_DisplayB.m_au32Values).Values(m_DisplayB.m_au8Bytes);
        oIn.Values(m_DisplayB.m_au32Last);
        oIn.Value(m_u8Byte23).Values(m_af32Values24).Ref(m_pMarker, 0);
        oIn.Values(m_DisplayD.m_au32Values).Resource(m_DisplayD.m_pResource).Value(m_DisplayD.m_u8Byte);
        oIn.Values(m_af32Values29).Ref(m_apRefs31[0], 0).Ref(m_apRefs31[1], 0).Value(m_u32Value33);
        return oIn.Ok();
    }
    // Meant for a refused record, as there is no destructor here to drop the counts. The counts of
    // an accepted record belong to the manager's display records from then on.
    void ReleaseResources()
    {
        TorvikReleaseDisplays(m_DisplayA, m_DisplayB, m_DisplayD);
    }
};

// A volume of the settings record: 0 to 1, else the default.
float TorvikCheckedVolume(float a_fVolume)
{
    // NaN fails the comparison and so takes the default as well. A value out of range is not moved
    // to the nearest end: 1.2 gives 0.5, not 1.
    return a_fVolume >= 0.0f && a_fVolume <= 1.0f ? a_fVolume : 0.5f;
}

void TorvikWriteResource(IKFile* a_pFile, GfxTexture* a_pTexture)
{
    KUi2dWriteTexture(a_pFile, a_pTexture);
}

IKBaseClass* TorvikObject(IKText2d* a_pText)
{
    return dynamic_cast<IKBaseClass*>(a_pText);
}

IKNode2d* TorvikCreditsMenu(std::int32_t a_iIndex)
{
    const CManager2d* pManager = TorvikRegistry<CManager2d>(&CKYellowPages::GetManager2d);
    const CMenuManager* pMenus = pManager ? pManager->GetMenuManager() : nullptr;
    return pMenus ? pMenus->GetMenuByIndex(a_iIndex) : nullptr;
}

void TorvikSetCreditsKey(IKText2d* a_pText, int a_iPage)
{
    char acKey[32];
    // Page 3 gives CREDITS/Credit03. The mask keeps the number to three digits at most, so even
    // page 255 needs just 18 of the 32 bytes, its end mark included.
    std::snprintf(acKey, sizeof acKey, "CREDITS/Credit%02d", a_iPage & 0xFF);
    a_pText->SetText(acKey);
}

// The alpha byte of a 32-bit colour (the top byte).
constexpr std::uint32_t TorvikAlpha = 0xFF000000u;
} // namespace

// Forgets the level's objects without destroying them, since the manager only points to them. The
// display textures are counted, so their counts are dropped.
void CKTorvikGameManager::Clear()
{
    m_pFadeNode = nullptr;
    m_pFrontEndGroup = nullptr;
    m_pCurrentScreen = nullptr;
    m_pSoundList = nullptr;
    TorvikReleaseDisplays(m_DisplayA, m_DisplayB, m_DisplayD);
}

int CKTorvikGameManager::DeclareSave(int a_iKind)
{
    IKGameManager::DeclareSave(a_iKind);
    // Relies on the numeric order of the save kinds: those from KSaveCheckpoint to KSaveOptions
    // stop after the base class's declaration. KSaveLevel has to lie outside that range for the
    // branch below to run.
    if (a_iKind >= KSaveCheckpoint && a_iKind <= KSaveOptions)
        return 1;
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(this, nullptr);
    if (a_iKind == KSaveLevel)
    {
        if (IKSerializable* pFade = dynamic_cast<IKSerializable*>(m_pFadeNode))
            pFade->DeclareSave(a_iKind);
        if (IKSerializable* pObject = dynamic_cast<IKSerializable*>(m_pLevelObject18))
            pObject->DeclareSave(a_iKind);
    }
    return 1;
}

int CKTorvikGameManager::Save(IKFile* a_pFile, int a_iKind)
{
    if (!a_pFile)
        return 1;
    if (a_iKind == KSaveLevel)
    {
        // This branch returns before IKGameManager::Save, so it writes the level objects itself.
        // Load has them read by IKGameManager::Load, and they must stay in front of the rest.
        for (int i = 0; i < LevelObjectCount; ++i)
            TorvikWriteRef(a_pFile, GetLevelObject(i));
        TorvikWriteRef(a_pFile, m_pFadeNode);
        TorvikWrite(a_pFile, m_u16StartSounds);
        TorvikWrite(a_pFile, m_au16LevelValues);
        TorvikWriteRef(a_pFile, m_pSoundList);
        TorvikWriteRef(a_pFile, m_pInterfaceCamera);
        TorvikWrite(a_pFile, m_u16LevelValue8);
        TorvikWriteRef(a_pFile, m_pFrontEndScene);
        TorvikWriteRef(a_pFile, m_pFrontEndSceneAlt);
        TorvikWriteRef(a_pFile, TorvikObject(m_pCreditsText));
        TorvikWrite(a_pFile, m_f32CreditsPageTime);
        TorvikWrite(a_pFile, m_i32CreditsMenu);
        TorvikWrite(a_pFile, m_u16CreditsEndEvent);
        TorvikWrite(a_pFile, m_u8CreditsPages);
        TorvikWrite(a_pFile, m_u32LevelValue16);
        TorvikWrite(a_pFile, m_u16GameOverEvent);
        TorvikWriteRef(a_pFile, m_pLevelObject18);
        TorvikWrite(a_pFile, m_au16LevelValues19);
        TorvikWrite(a_pFile, m_DisplayA.m_au32Values);
        TorvikWrite(a_pFile, m_DisplayA.m_au8Bytes);
        TorvikWriteResource(a_pFile, m_DisplayA.m_pResource);
        TorvikWrite(a_pFile, m_DisplayA.m_u32Last);
        TorvikWriteResource(a_pFile, m_DisplayB.m_pResource);
        TorvikWrite(a_pFile, m_DisplayB.m_au32Values);
        TorvikWrite(a_pFile, m_DisplayB.m_au8Bytes);
        TorvikWrite(a_pFile, m_DisplayB.m_au32Last);
        TorvikWrite(a_pFile, m_u8LevelByte23);
        TorvikWrite(a_pFile, m_af32LevelValues24);
        TorvikWriteRef(a_pFile, m_pInterfaceCameraMarker);
        TorvikWrite(a_pFile, m_DisplayD.m_au32Values);
        TorvikWriteResource(a_pFile, m_DisplayD.m_pResource);
        TorvikWrite(a_pFile, m_DisplayD.m_u8Byte);
        TorvikWrite(a_pFile, m_af32LevelValues29);
        TorvikWriteRef(a_pFile, m_apLevelRefs31[0]);
        TorvikWriteRef(a_pFile, m_apLevelRefs31[1]);
        TorvikWrite(a_pFile, m_u32LevelValue33);
        return 1;
    }
    // The base part comes first in the other records too. Load takes it back as one 32-bit value,
    // the next level in the game record and the language in the settings record.
    IKGameManager::Save(a_pFile, a_iKind);
    if (a_iKind == KSaveGame)
    {
        // Bit 8 of the mode and two game flags are kept as bytes of 0 or 1. The game record holds
        // no other bits of the two words, so Load changes these bits alone and does not replace
        // the words.
        const std::uint8_t auBits[3] = {std::uint8_t((m_u32Mode & TorvikModeBit8) ? 1 : 0),
                                        std::uint8_t(GetGameFlag(FlagChapterSelectRun) ? 1 : 0),
                                        std::uint8_t(GetGameFlag(FlagUnlockAll) ? 1 : 0)};
        TorvikWrite(a_pFile, m_au32HeroPowers);
        TorvikWrite(a_pFile, m_au8GameBytes);
        TorvikWrite(a_pFile, m_au8HeroBytes);
        TorvikWrite(a_pFile, m_u8GameByte5);
        TorvikWrite(a_pFile, auBits);
        TorvikWrite(a_pFile, m_au8CameraEffect);
        TorvikWrite(a_pFile, m_u8LevelSectors);
        TorvikWrite(a_pFile, m_ai32GameValues);
        TorvikWrite(a_pFile, m_f32GameValue12);
    }
    else if (a_iKind == KSaveOptions)
    {
        const std::uint8_t auFlags[3] = {std::uint8_t(GetGameFlag(FlagSetting4) ? 1 : 0),
                                         std::uint8_t(GetGameFlag(FlagVibration) ? 1 : 0), std::uint8_t(GetSoundMode())};
        const std::uint32_t auDisplay[4] = {m_u32DisplayWidth, m_u32DisplayHeight, m_u32DisplayDepth,
                                            m_u32DisplayPending};
        TorvikWrite(a_pFile, auFlags);
        TorvikWrite(a_pFile, m_f32EffectsVolume);
        TorvikWrite(a_pFile, m_f32MusicVolume);
        TorvikWrite(a_pFile, m_f32ThirdVolume);
        TorvikWrite(a_pFile, auDisplay);
    }
    return 1;
}

int CKTorvikGameManager::Load(IKFile* a_pFile, int a_iKind)
{
    if (!a_pFile)
        return 1;
    if (a_iKind == KSaveLevel)
    {
        // Kept from before the base part's Load, which writes the level objects straight into the
        // members, so that a failure further on can put them back.
        IKBaseClass* apGroups[LevelObjectCount];
        std::memcpy(apGroups, m_apLevelObjects, sizeof apGroups);
        if (IKGameManager::Load(a_pFile, a_iKind) != 1)
            return 0;
        STorvikLevelRecord oRecord;
        if (!oRecord.Read(a_pFile))
        {
            // The base part is taken back too: a refused record changes
            // nothing.
            std::memcpy(m_apLevelObjects, apGroups, sizeof apGroups);
            oRecord.ReleaseResources();
            return 0;
        }
        // The old counts go before the assignments below overwrite the pointers. The new record
        // already holds counts of its own, so a texture that both use stays alive.
        TorvikReleaseDisplays(m_DisplayA, m_DisplayB, m_DisplayD);
        m_pFadeNode = oRecord.m_pFadeNode;
        if (m_pFadeNode && m_pFadeNode->IsVisible())
            m_pFadeNode->Hide();
        std::memcpy(m_u16StartSounds, oRecord.m_au16StartSounds, sizeof m_u16StartSounds);
        std::memcpy(m_au16LevelValues, oRecord.m_au16Values, sizeof m_au16LevelValues);
        m_pSoundList = oRecord.m_pSoundList;
        m_pInterfaceCamera = oRecord.m_pInterfaceCamera;
        m_u16LevelValue8 = oRecord.m_u16Value8;
        m_pFrontEndScene = oRecord.m_apScenes[0];
        m_pFrontEndSceneAlt = oRecord.m_apScenes[1];
        m_pCreditsText = oRecord.m_pCreditsText;
        m_f32CreditsPageTime = oRecord.m_f32CreditsPageTime;
        m_i32CreditsMenu = oRecord.m_i32CreditsMenu;
        m_u16CreditsEndEvent = oRecord.m_u16CreditsEndEvent;
        m_u8CreditsPages = oRecord.m_u8CreditsPages;
        m_u32LevelValue16 = oRecord.m_u32Value16;
        m_u16GameOverEvent = oRecord.m_u16GameOverEvent;
        m_pLevelObject18 = oRecord.m_pObject18;
        std::memcpy(m_au16LevelValues19, oRecord.m_au16Values19, sizeof m_au16LevelValues19);
        m_DisplayA = oRecord.m_DisplayA;
        m_DisplayB = oRecord.m_DisplayB;
        m_u8LevelByte23 = oRecord.m_u8Byte23;
        std::memcpy(m_af32LevelValues24, oRecord.m_af32Values24, sizeof m_af32LevelValues24);
        m_pInterfaceCameraMarker = oRecord.m_pMarker;
        m_DisplayD = oRecord.m_DisplayD;
        std::memcpy(m_af32LevelValues29, oRecord.m_af32Values29, sizeof m_af32LevelValues29);
        m_apLevelRefs31[0] = oRecord.m_apRefs31[0];
        m_apLevelRefs31[1] = oRecord.m_apRefs31[1];
        m_u32LevelValue33 = oRecord.m_u32Value33;
        return 1;
    }
    if (a_iKind == KSaveGame)
    {
        // The whole record is there before anything of it is taken.
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        // The 4 bytes are the base part's value, and the game record has 64 of its own: 67 bytes
        // left are refused, 68 pass. A negative count skips the test and leaves the decision to
        // the reader.
        if (iLeft >= 0 && iLeft < 4 + TorvikGameRecordSize)
            return 0;
        std::uint32_t auPowers[2] = {};
        std::uint8_t auBytes[8] = {}, auHeroes[3] = {}, uByte5 = 0, auBits[3] = {}, auCamera[8] = {};
        std::uint8_t auSectors[LevelSectorCount] = {};
        std::int32_t aiValues[2] = {};
        float fValue12 = 0.0f;
        std::int32_t iNextLevel = 0;
        KTorvikReader oIn(a_pFile);
        // The base part's value is read here and not through IKGameManager::Load, so that the next
        // level too changes only when the whole record was read.
        oIn.Value(iNextLevel).Values(auPowers).Values(auBytes).Values(auHeroes).Value(uByte5).Values(auBits);
        oIn.Values(auCamera).Values(auSectors).Values(aiValues).Value(fValue12);
        if (!oIn.Ok())
            return 0;
        SetNextLevel(iNextLevel);
        m_i32SavedLanguage = -1;
        std::memcpy(m_au32HeroPowers, auPowers, sizeof auPowers);
        std::memcpy(m_au8GameBytes, auBytes, sizeof auBytes);
        std::memcpy(m_au8HeroBytes, auHeroes, sizeof auHeroes);
        // Costs over a divisor of 0 would empty the gauge at the first move:
        // such moves drain nothing (SpendGauge), and the record says so.
        bool bCosts = false;
        for (int i = 0; i < GaugeMoveCount; ++i)
            bCosts = bCosts || GetMoveCost(i) != 0;
        if (bCosts && GetGaugeDivisor() == 0)
            KFrameworkReport(this, "the gauge's cost divisor is 0: moves drain nothing");
        m_u8GameByte5 = uByte5;
        m_u32Mode = auBits[0] ? m_u32Mode | TorvikModeBit8 : m_u32Mode & ~TorvikModeBit8;
        SetGameFlag(FlagChapterSelectRun, auBits[1] != 0);
        SetGameFlag(FlagUnlockAll, auBits[2] != 0);
        std::memcpy(m_au8CameraEffect, auCamera, sizeof auCamera);
        std::memcpy(m_u8LevelSectors, auSectors, sizeof auSectors);
        std::memcpy(m_ai32GameValues, aiValues, sizeof aiValues);
        m_f32GameValue12 = fValue12;
        return 1;
    }
    if (a_iKind == KSaveOptions)
    {
        const std::int64_t iLeft = a_pFile->RecordBytesLeft();
        // The same test as for the game record: 4 bytes for the base part's value and 31 of its
        // own, so 35 is the least.
        if (iLeft >= 0 && iLeft < 4 + TorvikSettingsRecordSize)
            return 0;
        std::int32_t iLanguage = 0;
        std::uint8_t auFlags[3] = {};
        float afVolumes[3] = {};
        std::uint32_t auDisplay[4] = {};
        KTorvikReader oIn(a_pFile);
        oIn.Value(iLanguage).Values(auFlags).Values(afVolumes).Values(auDisplay);
        if (!oIn.Ok())
            return 0;
        // A saved language the localisation manager does not have is none;
        // a sound mode past 2 and a volume outside 0-1 (or NaN) take their
        // defaults.
        const CLocManager* pLoc = TorvikRegistry<CLocManager>(&CKYellowPages::GetLocManager);
        // Without a localisation manager five languages are assumed, so 0 to 4 are accepted and 5
        // becomes -1.
        const std::int32_t iLanguages = pLoc ? pLoc->GetLanguageCount() : 5;
        m_i32SavedLanguage = iLanguage >= 0 && iLanguage < iLanguages ? iLanguage : -1;
        SetGameFlag(FlagSetting4, auFlags[0] != 0);
        SetGameFlag(FlagVibration, auFlags[1] != 0);
        SetSoundMode(auFlags[2] <= 2 ? auFlags[2] : 0);
        m_f32EffectsVolume = TorvikCheckedVolume(afVolumes[0]);
        m_f32MusicVolume = TorvikCheckedVolume(afVolumes[1]);
        m_f32ThirdVolume = TorvikCheckedVolume(afVolumes[2]);
        m_u32DisplayWidth = auDisplay[0];
        m_u32DisplayHeight = auDisplay[1];
        m_u32DisplayDepth = auDisplay[2];
        m_u32DisplayPending = auDisplay[3];
        return 1;
    }
    return IKGameManager::Load(a_pFile, a_iKind);
}

int CKTorvikGameManager::Prepare(int a_iKind)
{
    IKGameManager::Prepare(a_iKind);
    m_f32PrepareA = 0.01f;
    m_f32PrepareB = 1.0f;
    if (a_iKind == 1)
    {
        if (CKInput* pInput = TorvikRegistry<CKInput>(&CKYellowPages::GetInputModule))
            pInput->SetActiveBindingColumn(0);
    }
    else if (a_iKind == KSaveOptions)
    {
        // Needs the values that Load has stored, so the settings record has to be loaded before.
        ApplySettings();
        // Forced, because Load has already stored this very mode: the comparison in SetDisplayMode
        // would find no difference and return at once.
        SetDisplayMode(m_u32DisplayWidth, m_u32DisplayHeight, m_u32DisplayDepth, true);
        m_u32DisplayPending = 0;
    }
    return 1;
}

// Sets the values that hold until a record is loaded. Flags and mode bits are changed through
// masks, so bits not named here keep their state.
void CKTorvikGameManager::InitRecords()
{
    m_f32MusicVolume = m_f32EffectsVolume = m_f32ThirdVolume = 0.5f;
    m_u32GameFlags |= FlagSetting4 | FlagUnlockAll | FlagChapterSelectRun | FlagOpeningFirst;
    m_u32GameFlags &= ~FlagBit6;
    m_u32Mode &= ~(3u | (1u << 4) | (1u << 9) | (1u << 10));
    m_u32Mode |= (1u << 5) | (1u << 6) | (1u << 7);
    m_pFrontEndGroup = nullptr;
    m_pCurrentScreen = nullptr;
    m_pSoundList = nullptr;
    m_pFadeNode = nullptr;

    // The tuning values, in the order Init gives them; those with a field
    // of the records go there.
    static constexpr float s_afTuning[] = {20.0f, 15.0f, 0.5f, 5.0f, 50.0f, 2.0f, 10.0f, 0.2f,
                                           100.0f, 4.0f, 4.0f, 1.0f, 1.0f, 6.0f, 15.0f};
    // Keeps the copy below inside m_af32Tuning when the table grows.
    static_assert(sizeof(s_afTuning) / sizeof(s_afTuning[0]) <= sizeof(m_af32Tuning) / sizeof(m_af32Tuning[0]));
    std::memcpy(m_af32Tuning, s_afTuning, sizeof s_afTuning);
    // This value and the three level values below repeat entries of the table (20, 15, 6 and 0.2),
    // so a change there has to be made here as well. A loaded game record replaces the first, a
    // level record the other three.
    m_f32GameValue12 = 20.0f;
    m_af32LevelValues24[0] = 15.0f;
    m_af32LevelValues24[1] = 6.0f;
    m_af32LevelValues29[1] = 0.2f;
    m_au8HeroBytes[0] = 0;
    m_au8HeroBytes[1] = 9;
    m_au8HeroBytes[2] = 18;
    m_u8GameByte5 = 27;
    m_ai32GameValues[0] = m_ai32GameValues[1] = -1;

    // The current player without a level state: only the first chapter
    // open, no level done, full health.
    ClearPlayerLevelState();
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
    {
        // 0x7FF8 covers bits 3 to 14, two for each of six chapters. Clearing them and setting bit
        // 3 gives chapter 0 a progress of 1 and the others 0, as GetChapterProgress reads them.
        pPlayer->m_uProgressC = (pPlayer->m_uProgressC & ~0x7FF8u) | (1u << 3);
        pPlayer->m_uCheckpointsReached &= ~0x1FFFFFu;
        pPlayer->m_u8Health = 15;
        pPlayer->m_u8Hearts = 3;
    }
    m_au32LevelCounters[0] = m_au32LevelCounters[1] = 0;

    // The display mode: the library's current mode when it is one of the
    // selectable screen modes, else 640 x 480 x 16.
    m_u32DisplayWidth = 640;
    m_u32DisplayHeight = 480;
    m_u32DisplayDepth = 16;
    GfxVideoModeInfo oInfo{};
    const std::int32_t iCurrent = GfxEngineGetState() >= GfxEngineStateOpened ? GfxEngineGetCurrentVideoMode() : -1;
    // The information is fetched before the tests that read it. Sizes of 0 or below are turned
    // down before the casts, which would make a negative one huge.
    if (iCurrent >= 0 && GfxEngineGetVideoModeInfo(&oInfo, iCurrent) && (oInfo.m_uFlags & 1u) && oInfo.m_iWidth > 0
        && oInfo.m_iHeight > 0 && oInfo.m_iDepth > 0)
    {
        m_u32DisplayWidth = std::uint32_t(oInfo.m_iWidth);
        m_u32DisplayHeight = std::uint32_t(oInfo.m_iHeight);
        m_u32DisplayDepth = std::uint32_t(oInfo.m_iDepth);
    }
    m_u32DisplayPending = 0;
}

void CKTorvikGameManager::ApplySettings()
{
    if (CKInput* pInput = TorvikRegistry<CKInput>(&CKYellowPages::GetInputModule))
        pInput->m_uVibrationAllowed = GetGameFlag(FlagVibration) ? 1 : 0;
    if (CKSoundManager* pSound = TorvikRegistry<CKSoundManager>(&CKYellowPages::GetSoundModule))
    {
        pSound->SetMusicVolume(m_f32MusicVolume);
        pSound->ApplyEffectsVolume(m_f32EffectsVolume);
        pSound->SetThirdVolume(m_f32ThirdVolume);
    }
}

// Changes the stored values alone, so ApplySettings has to follow before the input and sound
// modules notice. The saved language and the display mode keep their values.
void CKTorvikGameManager::ResetSettings()
{
    m_f32MusicVolume = m_f32EffectsVolume = m_f32ThirdVolume = 0.5f;
    m_u32GameFlags = (m_u32GameFlags | FlagSetting4) & ~(FlagSoundMode | FlagVibration);
}

bool CKTorvikGameManager::SetDisplayMode(std::uint32_t a_uWidth, std::uint32_t a_uHeight, std::uint32_t a_uDepth, bool a_bForce)
{
    if (!a_bForce && a_uWidth == m_u32DisplayWidth && a_uHeight == m_u32DisplayHeight && a_uDepth == m_u32DisplayDepth)
        return false;
    m_u32DisplayWidth = a_uWidth;
    m_u32DisplayHeight = a_uHeight;
    m_u32DisplayDepth = a_uDepth;
    // Mode 0 is the window; the selectable modes are 1 to count - 1.
    const std::int32_t iCount = GfxEngineGetState() >= GfxEngineStateOpened ? GfxEngineGetNumVideoModes() : 0;
    for (std::int32_t i = 1; i < iCount; ++i)
    {
        GfxVideoModeInfo oInfo{};
        if (GfxEngineGetVideoModeInfo(&oInfo, i) && std::uint32_t(oInfo.m_iWidth) == a_uWidth
            && std::uint32_t(oInfo.m_iHeight) == a_uHeight && std::uint32_t(oInfo.m_iDepth) == a_uDepth)
            break;
    }
    return true;
}

// Does nothing without a credits text. Otherwise it puts the phase, page, timer and colour
// remainder back to their start, so the credits can run again after an earlier run.
void CKTorvikGameManager::StartCredits()
{
    if (!m_pCreditsText)
        return;
    m_u8StateFlags |= StateCredits;
    if (IKNode2d* pMenu = TorvikCreditsMenu(m_i32CreditsMenu))
        pMenu->Show();
    // Made transparent before it is shown, so the first page fades in from nothing. The colour
    // itself stays: 0xFF8040C0 becomes 0x008040C0.
    m_pCreditsText->SetColour(m_pCreditsText->GetColour() & ~TorvikAlpha);
    if (IKNode2d* pNode = dynamic_cast<IKNode2d*>(m_pCreditsText))
        pNode->Show();
    m_u8CreditsPhase = CreditsFadingIn;
    m_u8CreditsPage = 0;
    m_f32CreditsTimer = 0.0f;
    m_f32CreditsRemainder = 0.0f;
    TorvikSetCreditsKey(m_pCreditsText, 0);
}

// Takes a page through fading in, shown and fading out, then starts the next page or ends the
// credits. StateCredits is not tested here, and a call after the end would raise the end event
// again, so the caller must stop once that bit is clear.
void CKTorvikGameManager::UpdateCredits(IKTime* a_pTime)
{
    if (!m_pCreditsText)
        return;
    const CKTime* pTime = dynamic_cast<const CKTime*>(a_pTime);
    const float fDt = pTime ? pTime->GetDelta() : 0.0f;
    // The text's alpha moves towards the page state's target at a full
    // range per second.
    const std::uint32_t uColour = m_pCreditsText->GetColour();
    CKColourFader oRamp;
    oRamp.m_uCurrent = uColour;
    // Current colour and target differ in the alpha byte alone, so the other three bytes stay as
    // they are. The shown phase also aims at full alpha, which holds the page there.
    oRamp.m_uTarget = m_u8CreditsPhase == CreditsFadingOut ? uColour & ~TorvikAlpha : uColour | TorvikAlpha;
    oRamp.m_fSpeed = CreditsFadeSpeed;
    oRamp.m_fRemainder = m_f32CreditsRemainder;
    m_pCreditsText->SetColour(MoveColorTowards(oRamp, fDt));
    // Carried to the next call: a full range per second is 255 levels, or 4.25 in a frame of 1/60
    // s, and what is left over would otherwise be lost.
    m_f32CreditsRemainder = oRamp.m_fRemainder;
    const bool bArrived = m_pCreditsText->GetColour() == oRamp.m_uTarget;
    switch (m_u8CreditsPhase)
    {
    case CreditsFadingIn:
        if (bArrived)
        {
            m_u8StateFlags |= StateCreditsPageShown;
            m_u8CreditsPhase = CreditsShown;
            // The page time starts once the page is fully visible, so the fade does not use it up.
            m_f32CreditsTimer = m_f32CreditsPageTime;
        }
        break;
    case CreditsShown:
        m_f32CreditsTimer -= fDt;
        // Written as not greater than 0 so that NaN ends the page too. With a page time of 0 the
        // first call in this phase starts the fade out.
        if (!(m_f32CreditsTimer > 0.0f))
            m_u8CreditsPhase = CreditsFadingOut;
        break;
    default:
        if (!bArrived)
            break;
        // m_u8CreditsPages works as the index of the last page, not as a count: with 3, pages 0 to
        // 3 are shown, four in all. The text is replaced while its alpha is 0, so the change
        // cannot be seen.
        if (m_u8CreditsPage < m_u8CreditsPages)
        {
            ++m_u8CreditsPage;
            TorvikSetCreditsKey(m_pCreditsText, m_u8CreditsPage);
            m_u8CreditsPhase = CreditsFadingIn;
            break;
        }
        if (IKNode2d* pMenu = TorvikCreditsMenu(m_i32CreditsMenu))
            pMenu->Hide();
        // The phase stays at fading out, so these cleared bits are what marks the end. The text
        // node is not hidden itself; its alpha is 0 by now.
        m_u8StateFlags &= std::uint8_t(~(StateCredits | StateCreditsPageShown));
        KSetEventFlag(m_u16CreditsEndEvent);
        break;
    }
}

void CKTorvikGameManager::OpenEverything()
{
    for (int i = 0; i < ChapterCount; ++i)
        SetChapterProgress(i, 3);
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
        pPlayer->m_uCheckpointsReached |= 0x1FFFFFu;
}

// Switches only on a real change, as going back relies on the service's m_pPreviousCamera. The
// sector flag is turned off with the switch to the interface camera and on again with the way
// back. Without the camera or the service the marker is left alone too.
void CKTorvikGameManager::SetInterfaceCamera(bool a_bOn)
{
    CKCamera* pCamera = dynamic_cast<CKCamera*>(m_pInterfaceCamera);
    CKSrvCamera* pService = TorvikRegistry<CKSrvCamera>(&CKYellowPages::GetCameraService);
    if (!pCamera || !pService)
        return;
    const bool bActive = pService->m_pActiveCamera == pCamera;
    if (a_bOn && !bActive)
    {
        pService->SetFlag(CKSrvCamera::FlagSectors, false);
        pService->SwitchTo(pCamera, 0.0f, 0);
        pService->m_fBlendDuration = pService->m_fBlendElapsed = 0.0f;
    }
    else if (!a_bOn && bActive)
    {
        pService->SetFlag(CKSrvCamera::FlagSectors, true);
        pService->SwitchTo(pService->m_pPreviousCamera, 0.0f, 0);
        pService->m_fBlendDuration = pService->m_fBlendElapsed = 0.0f;
    }
    ShowInterfaceMarker(a_bOn);
}

void CKTorvikGameManager::ShowInterfaceMarker(bool a_bOn)
{
    // The marker's class is open, as its reference is read with kind 0. A leaf is used directly, a
    // hook stands for the node it holds, and other objects leave pNode null, so nothing changes.
    CSGLeaf* pNode = dynamic_cast<CSGLeaf*>(m_pInterfaceCameraMarker);
    if (IKHook* pHook = dynamic_cast<IKHook*>(m_pInterfaceCameraMarker))
        pNode = pHook->m_pNode;
    if (pNode)
        pNode->m_uFlags = a_bOn ? pNode->m_uFlags | TorvikMarkerDisplayBit : pNode->m_uFlags & ~TorvikMarkerDisplayBit;
}

void CKTorvikGameManager::SetVibration(bool a_bOn)
{
    SetGameFlag(FlagVibration, a_bOn);
    if (CKInput* pInput = TorvikRegistry<CKInput>(&CKYellowPages::GetInputModule))
        pInput->m_uVibrationAllowed = a_bOn ? 1 : 0;
}

// ---------------------------------------------------------------- the current player

int CKTorvikGameManager::GetChapterProgress(int a_iChapter) const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer || a_iChapter < 0 || a_iChapter >= ChapterCount)
        return 0;
    // Two bits per chapter from bit 3 on, with chapters counted from 0: chapter 2 has bits 7 and
    // 8.
    return int((pPlayer->m_uProgressC >> (2 * a_iChapter + 3)) & 3u);
}

void CKTorvikGameManager::SetChapterProgress(int a_iChapter, int a_iValue)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    if (!pPlayer || a_iChapter < 0 || a_iChapter >= ChapterCount)
        return;
    const int iShift = 2 * a_iChapter + 3;
    // The old two bits are cleared before the new ones are set, and the value is cut to 0-3, so 5
    // is stored as 1. For chapter 1 and value 2 the shift is 5: bits 5 and 6 are cleared, then bit
    // 6 is set.
    pPlayer->m_uProgressC = (pPlayer->m_uProgressC & ~(3u << iShift)) | ((std::uint32_t(a_iValue) & 3u) << iShift);
}

// Laurel bits start at 15, right above the progress bits, which end at 14 for chapter 5. The
// chapter counts from 0 here, while AddLaurel works from the level number.
void CKTorvikGameManager::SetChapterLaurel(int a_iChapter)
{
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer(); pPlayer && a_iChapter >= 0 && a_iChapter < ChapterCount)
        pPlayer->m_uProgressC |= 1u << (a_iChapter + 15);
}

void CKTorvikGameManager::SetUnlock(int a_iItem)
{
    if (a_iItem < 0 || a_iItem >= UnlockCount)
        return;
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
        pPlayer->m_uProgressB |= 1u << a_iItem;
    // Kept twice, as a bit of the player and as a byte of the manager. The byte is set without a
    // player too.
    m_u8Unlocked[a_iItem] = 1;
}

bool CKTorvikGameManager::GetUnlockBit14() const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    return pPlayer && (pPlayer->m_uProgressB & (1u << 14)) != 0;
}

// Unlike SetUnlock this can clear the bit, and it leaves m_u8Unlocked as it is.
void CKTorvikGameManager::SetUnlockBit14(bool a_bOn)
{
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
        pPlayer->m_uProgressB = a_bOn ? pPlayer->m_uProgressB | (1u << 14) : pPlayer->m_uProgressB & ~(1u << 14);
}

// The counter is the one AddLaurel raises for the chapter. A result of 0 also stands for no player
// or a level outside the chapters.
int CKTorvikGameManager::GetChapterCounter() const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    const int iChapter = GetLevelNumber();
    return pPlayer && iChapter >= 1 && iChapter <= ChapterCount ? pPlayer->m_au8ChapterLaurels[iChapter - 1] : 0;
}

// Overwrites the chapter's number without changing the player's total in m_u8Laurels. The value is
// cut to a byte, so 256 would be stored as 0.
void CKTorvikGameManager::SetChapterCounter(int a_iValue)
{
    CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    const int iChapter = GetLevelNumber();
    if (pPlayer && iChapter >= 1 && iChapter <= ChapterCount)
        pPlayer->m_au8ChapterLaurels[iChapter - 1] = std::uint8_t(a_iValue);
}

void CKTorvikGameManager::SetHeroStartAngle(int a_iHero, float a_fAngle)
{
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer(); pPlayer && a_iHero >= 0 && a_iHero < CKTorvikPlayer::HeroCount)
        pPlayer->m_afRestartHeading[a_iHero] = a_fAngle;
}

KV3d CKTorvikGameManager::GetHeroStartPoint(int a_iHero) const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    return pPlayer && a_iHero >= 0 && a_iHero < CKTorvikPlayer::HeroCount ? pPlayer->m_av3RestartPos[a_iHero] : KV3d();
}

// An index equal to HeroCount is refused here, as that entry holds the camera's point.
void CKTorvikGameManager::SetHeroStartPoint(int a_iHero, const KV3d& a_rPoint)
{
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer(); pPlayer && a_iHero >= 0 && a_iHero < CKTorvikPlayer::HeroCount)
        pPlayer->m_av3RestartPos[a_iHero] = a_rPoint;
}

// The camera's point is stored after those of the heroes, at index HeroCount, so m_av3RestartPos
// needs at least HeroCount + 1 entries.
KV3d CKTorvikGameManager::GetCameraStartPoint() const
{
    const CKTorvikPlayer* pPlayer = GetCurrentPlayer();
    return pPlayer ? pPlayer->m_av3RestartPos[CKTorvikPlayer::HeroCount] : KV3d();
}

void CKTorvikGameManager::SetCameraStartPoint(const KV3d& a_rPoint)
{
    if (CKTorvikPlayer* pPlayer = GetCurrentPlayer())
        pPlayer->m_av3RestartPos[CKTorvikPlayer::HeroCount] = a_rPoint;
}
