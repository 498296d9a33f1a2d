/*
 * Holds the game-wide settings object: it reads them from versioned data, readies their resources
 * and answers lookups by difficulty, enemy kind, level or performance profile. The constructor
 * gives defaults, Serialize overwrites those that the stored version has, and GameRegister
 * resolves resources and puts the object in its holder, where other code such as the legacy scene
 * mirror finds it. OnPostGameRegister then resolves the object pointers and records the extra
 * materials' geometries, so those lookups are of use only from that point on. GameUnregister
 * undoes all this. Most getters accept out-of-range input and answer with a default, null or
 * false.
 */
#include "Game/World/oCQ1RootSettingsGo.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Game/oIGame.h"
#include "Engine/Game/oIGameState.h"
#include "Game/World/oCQ1GameScene.h"
#include "Game/World/oQ1FrontEndLinks.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1RootSettingsGo, oCQ1RootSettingsGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
// One value for the whole process, stored as given. The distance getters check their profile
// argument themselves, so an odd number there ends in the default distance.
std::int32_t s_iPerformanceProfile = 1;

// The minor number a value is read from; writing writes every value.
bool Brings(oISerializer& a_rSerializer, std::uint32_t a_uStoredMinor, std::uint32_t a_uFrom)
{
    // With a stored minor of 11, values from 11 and below are read and those from 12 up are
    // skipped, keeping what they held before.
    return a_rSerializer.IsWriting() || a_uStoredMinor >= a_uFrom;
}

std::uint32_t StoredMinor(oISerializer& a_rSerializer, std::uint32_t a_uClassId, std::uint32_t a_uCurrent)
{
    // When writing there is no stored version to ask, so the class's current minor stands in.
    return a_rSerializer.IsWriting() ? a_uCurrent : a_rSerializer.GetClassVersion(a_uClassId).m_uMinor;
}

template <class T> void ResolveOnce(oCTResourceRef<T>& a_rRef)
{
    // A reference that already holds its resource is left alone, so registering again does not
    // resolve it a second time.
    if (a_rRef.GetResource() == nullptr)
        a_rRef.Resolve();
}

bool IsEnemyKind(std::int32_t a_iKind)
{
    // Guards the arrays indexed by kind: both negative numbers and the count itself are refused.
    return a_iKind >= 0 && a_iKind < std::int32_t(oCQ1RootSettingsGo::EnemyKindCount);
}
} // namespace

std::int32_t oGetQ1PerformanceProfile()
{
    return s_iPerformanceProfile;
}

void oSetQ1PerformanceProfile(std::int32_t a_iProfile)
{
    s_iPerformanceProfile = a_iProfile;
}

// --- oCQ1RootSettingsGo ---------------------------------------------------------

void oCQ1RootSettingsGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 root settings"));
    // This minor is what Serialize's version steps are measured against. A new stored value needs
    // a higher VersionMinor and its own step at the end of Serialize, or older data would be read
    // out of place.
    a_pClass->SetVersion(1, VersionMinor);
}

oCQ1RootSettingsGo::oCQ1RootSettingsGo()
    : m_pHeroSettings1(this), m_pHeroSettings2(this), m_pDogSettings(this), m_pShadowSpotSettings(this),
      m_pLightSettings(this), m_pDefaultEnemySettings(this)
{
    // Array elements cannot be given an owner in the initialiser list, so they get it here, like
    // the six single pointers above.
    for (oCTGoPtrImpl<oCGameObject>& rPointer : m_apEnemySettingsByKind)
        rPointer.SetOwner(this);
    // These defaults stay in force for anything older data does not contain, so they have to be
    // usable values on their own. The int or float form set here must match the AsInt or AsFloat
    // used in the getter.
    m_oDifficulty1.SetAllInt(6);
    m_oDifficulty2.SetAllFloat(1.0f);
    m_oDifficulty3.SetAllInt(3);
    m_oDifficulty4.SetAllFloat(1.0f);
    m_oDifficulty5.SetAllFloat(1.0f);
    m_oDifficulty6.SetAllFloat(1.0f);
    m_oDifficulty7.SetAllFloat(1.0f);
    for (float& rWeight : m_afCompletionWeights)
        rWeight = 1.0f;
    m_oBonusDistance.SetAll(DefaultDistance);
    m_oViewDistance.SetAll(DefaultDistance);
}

oCQ1RootSettingsGo::~oCQ1RootSettingsGo()
{
    // GameUnregister has already nulled m_pHolder in the normal course; this covers an object
    // destroyed while registered. The comparison keeps it from removing another settings object
    // that took its place.
    if (m_pHolder && m_pHolder->GetRootSettings() == this)
        m_pHolder->SetRootSettings(nullptr);
}

// Runs one action over the six single pointers and then the per-kind array, so linking, resolving
// and unlinking cover the same set. A new pointer member has to be added here to take part in all
// three.
template <class F> void oCQ1RootSettingsGo::ForEachPointer(F&& a_fn)
{
    for (oIGoPtr* pPointer : {static_cast<oIGoPtr*>(&m_pHeroSettings1), static_cast<oIGoPtr*>(&m_pHeroSettings2),
                              static_cast<oIGoPtr*>(&m_pDogSettings), static_cast<oIGoPtr*>(&m_pShadowSpotSettings),
                              static_cast<oIGoPtr*>(&m_pLightSettings),
                              static_cast<oIGoPtr*>(&m_pDefaultEnemySettings)})
        a_fn(*pPointer);
    for (oCTGoPtrImpl<oCGameObject>& rPointer : m_apEnemySettingsByKind)
        a_fn(rPointer);
}

// Reads or writes the members in the order in which versions introduced them, which is the layout
// of the stored data: steps may be appended but not moved. Once one fails, bOk skips the rest and
// is returned, with the members read so far already changed.
bool oCQ1RootSettingsGo::Serialize(oISerializer& a_rSerializer)
{
    if (!oIImmaterialGo::Serialize(a_rSerializer))
        return false;
    oISerializer& s = a_rSerializer;
    const std::uint32_t uMinor = StoredMinor(s, ClassId, VersionMinor);
    const auto Object = [&s](oISerializable& a_rObject) { return s.SerializeObject(&a_rObject, nullptr); };
    const auto Float = [&s](float& a_rValue) { return s.SerializeFloat(&a_rValue, nullptr); };
    const auto Sentence = [&s](oCLocalSentence& a_rSentence) { return a_rSentence.Serialize(s); };
    const auto Pointer = [&s](oIGoPtr& a_rPointer) { return a_rPointer.Serialize(s); };

    bool bOk = Object(m_oCredits);
    if (bOk && Brings(s, uMinor, 1))
        bOk = m_rTexture1.Serialize(s) && m_rTexture2.Serialize(s);
    if (bOk && Brings(s, uMinor, 2))
        bOk = oTSerializeVector(s, m_vLoadingLevelItems, nullptr);
    if (bOk && Brings(s, uMinor, 3))
        bOk = m_rTexture3.Serialize(s);
    if (bOk && Brings(s, uMinor, 4))
        for (std::uint32_t uIndex : {5u, 6u, 0u, 1u, 2u, 3u, 4u})
            bOk = bOk && Sentence(m_aoSentences[uIndex]);
    if (bOk && Brings(s, uMinor, 5))
        bOk = m_rTexture4.Serialize(s);
    if (bOk && Brings(s, uMinor, 6))
        bOk = oTSerializeArray(s, m_aoSkinItems, nullptr);
    if (bOk && Brings(s, uMinor, 7))
        bOk = Pointer(m_pHeroSettings1) && Pointer(m_pHeroSettings2) && Pointer(m_pDogSettings);
    if (bOk && Brings(s, uMinor, 8))
        bOk = oTSerializeVector(s, m_vExtraMaterialItems, nullptr);
    if (bOk && Brings(s, uMinor, 9))
        bOk = Pointer(m_pShadowSpotSettings);
    if (bOk && Brings(s, uMinor, 10))
        bOk = Pointer(m_pDefaultEnemySettings);
    if (bOk && Brings(s, uMinor, 11))
    {
        bOk = oTSerializeArray(s, m_apEnemySettingsByKind, nullptr) && Pointer(m_pLightSettings);
        // Elements the stored array lacks were built anew, without owner.
        for (oCTGoPtrImpl<oCGameObject>& rPointer : m_apEnemySettingsByKind)
            rPointer.Init(this, oCGameObject::GetStaticMetaClass());
    }
    if (bOk && Brings(s, uMinor, 12))
        bOk = Float(m_fAutoSaveInterval);
    if (bOk && Brings(s, uMinor, 13))
        bOk = Float(m_fHeroFactorInterval);
    if (bOk && Brings(s, uMinor, 14))
        bOk = oTSerializeArray(s, m_abLimitedEnemyKinds, nullptr) && Object(m_oDifficulty1);
    if (bOk && Brings(s, uMinor, 15))
        bOk = Object(m_oDifficulty2);
    if (bOk && Brings(s, uMinor, 16))
        bOk = Object(m_oDifficulty3) && Object(m_oDifficulty4);
    if (bOk && Brings(s, uMinor, 17))
        bOk = oTSerializeArray(s, m_abExtremeOnlyEnemyKinds, nullptr) && Object(m_oDifficulty5) &&
              Object(m_oDifficulty6) && Object(m_oDifficulty7);
    if (bOk && Brings(s, uMinor, 18))
        bOk = oTSerializeArray(s, m_aoLevelChallengeNames, nullptr);
    if (bOk && Brings(s, uMinor, 19))
        bOk = Float(m_fScaleA1) && Float(m_fScaleA2) && Float(m_fScaleB1) && Float(m_fScaleB2);
    if (bOk && Brings(s, uMinor, 20))
        for (float& rWeight : m_afCompletionWeights)
            bOk = bOk && Float(rWeight);
    if (bOk && Brings(s, uMinor, 21))
        bOk = Object(m_oBonusDistance);
    // Data stored with minor 21 ends before this value, so a newly built object keeps
    // DefaultDistance for every profile.
    if (bOk && Brings(s, uMinor, 22))
        bOk = Object(m_oViewDistance);
    return bOk;
}

// The holder is the game's root state, reached through this object's owner. Null comes back when
// the owner is not a game, the state class is not registered, or the game has no such state that
// is also a holder.
oIQ1RootSettingsHolder* oCQ1RootSettingsGo::FindHolder() const
{
    auto* pGame = dynamic_cast<oIGame*>(GetOwner());
    oIMetaClass* pRootClass = oFindMetaClassById(oQ1FrontEndClassId::RootGs);
    if (!pGame || !pRootClass)
        return nullptr;
    return dynamic_cast<oIQ1RootSettingsHolder*>(pGame->FindStateOfClass(pRootClass));
}

// Resolves textures and texts before the object is published in the holder, so whoever reads it
// from there finds them resolved. Pointers are only linked here; OnPostGameRegister resolves them.
void oCQ1RootSettingsGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    m_pHolder = FindHolder();
    for (oCTResourceRef<oCTexture>* pTexture : {&m_rTexture1, &m_rTexture2, &m_rTexture3, &m_rTexture4})
        ResolveOnce(*pTexture);
    for (oCLocalSentence& rSentence : m_aoSentences)
        rSentence.Resolve();
    m_oCredits.m_oSentence.Resolve();
    m_oCredits.ResolveLines();
    // Set by hand because the credits are resolved in two separate calls, for the sentence and for
    // the lines.
    m_oCredits.m_bResolved = true;
    for (oCQ1LoadingLevelItemDesc& rItem : m_vLoadingLevelItems)
        rItem.Resolve();
    for (oCQ1SkinItemDesc& rSkin : m_aoSkinItems)
        rSkin.Resolve();
    // Without a holder the object still registers in full; it just cannot be found through one.
    if (m_pHolder)
        m_pHolder->SetRootSettings(this);
    ForEachPointer([](oIGoPtr& a_rPointer) { a_rPointer.Link(oEGoPtrLinkReason::Link); });
    for (oCQ1RemasterExtraMaterialItemDesc& rItem : m_vExtraMaterialItems)
        rItem.Resolve();
    for (oCQ1LevelChallengeNames& rLevel : m_aoLevelChallengeNames)
        rLevel.Resolve();
}

void oCQ1RootSettingsGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    ForEachPointer([](oIGoPtr& a_rPointer) { a_rPointer.Resolve(); });
    // FindExtraMaterial compares plain geometry pointers, so the resolved resource is copied out
    // of each item's reference here. Until this has run, m_pGeometry does not carry it and a
    // search for that model finds nothing through it.
    for (oCQ1RemasterExtraMaterialItemDesc& rItem : m_vExtraMaterialItems)
        rItem.m_pGeometry = rItem.m_oRemasterFbx.GetResource();
}

// Releases what GameRegister resolved, withdraws from the holder and unlinks the pointers, with
// the base class last, the reverse of registering, where it comes first.
void oCQ1RootSettingsGo::GameUnregister()
{
    for (oCTResourceRef<oCTexture>* pTexture : {&m_rTexture1, &m_rTexture2, &m_rTexture3, &m_rTexture4})
        pTexture->ReleaseResource();
    for (oCLocalSentence& rSentence : m_aoSentences)
        rSentence.Release();
    for (oCQ1LoadingLevelItemDesc& rItem : m_vLoadingLevelItems)
        rItem.Release();
    for (oCQ1SkinItemDesc& rSkin : m_aoSkinItems)
        rSkin.Release();
    m_oCredits.ReleaseLines();
    m_oCredits.m_oSentence.Release();
    for (oCQ1LevelChallengeNames& rLevel : m_aoLevelChallengeNames)
        rLevel.Release();
    // The holder is cleared only if it still names this object, so unregistering late cannot
    // remove a successor that has registered meanwhile.
    if (m_pHolder && m_pHolder->GetRootSettings() == this)
        m_pHolder->SetRootSettings(nullptr);
    // Dropped so that the destructor does not use a holder that may be gone by then.
    m_pHolder = nullptr;
    ForEachPointer([](oIGoPtr& a_rPointer) { a_rPointer.Unlink(); });
    for (oCQ1RemasterExtraMaterialItemDesc& rItem : m_vExtraMaterialItems)
        rItem.Release();
    oIImmaterialGo::GameUnregister();
}

// With no current scene, as may be the case outside a level, Medium is the answer, so callers
// always have a value to pass to the difficulty getters.
std::int32_t oCQ1RootSettingsGo::GetCurrentDifficulty()
{
    const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent();
    return pScene ? pScene->GetDifficulty() : oCQ1DifficultyValue::Medium;
}

std::int32_t oCQ1RootSettingsGo::GetEnemyLimit(std::int32_t a_iDifficulty) const
{
    // Six for each difficulty until data of minor 14 or later says otherwise.
    return m_oDifficulty1.GetValue(a_iDifficulty).AsInt();
}

float oCQ1RootSettingsGo::GetHeroFactor(std::int32_t a_iDifficulty) const
{
    return m_oDifficulty2.GetValue(a_iDifficulty).AsFloat();
}

std::int32_t oCQ1RootSettingsGo::GetDifficulty3(std::int32_t a_iDifficulty) const
{
    return m_oDifficulty3.GetValue(a_iDifficulty).AsInt();
}

float oCQ1RootSettingsGo::GetDifficulty4(std::int32_t a_iDifficulty) const
{
    return m_oDifficulty4.GetValue(a_iDifficulty).AsFloat();
}

float oCQ1RootSettingsGo::GetDifficulty5(std::int32_t a_iDifficulty) const
{
    return m_oDifficulty5.GetValue(a_iDifficulty).AsFloat();
}

float oCQ1RootSettingsGo::GetDifficulty6(std::int32_t a_iDifficulty) const
{
    return m_oDifficulty6.GetValue(a_iDifficulty).AsFloat();
}

float oCQ1RootSettingsGo::GetDifficulty7(std::int32_t a_iDifficulty) const
{
    return m_oDifficulty7.GetValue(a_iDifficulty).AsFloat();
}

bool oCQ1RootSettingsGo::IsLimitedEnemyKind(std::int32_t a_iKind) const
{
    // The range test comes first and short-circuits, so a bad kind gives false without reading the
    // array.
    return IsEnemyKind(a_iKind) && m_abLimitedEnemyKinds[a_iKind];
}

bool oCQ1RootSettingsGo::IsExtremeOnlyEnemyKind(std::int32_t a_iKind, std::int32_t a_iDifficulty) const
{
    // The flag counts only on Extreme; on any other difficulty the answer is false even for a
    // flagged kind.
    return a_iDifficulty == oCQ1DifficultyValue::Extreme && IsEnemyKind(a_iKind) && m_abExtremeOnlyEnemyKinds[a_iKind];
}

// Tries the kind's own settings first. An unknown kind, or a kind whose pointer has no target,
// falls back to the default settings, so null comes back only if those have no target either.
oCGameObject* oCQ1RootSettingsGo::GetEnemySettings(std::int32_t a_iKind) const
{
    if (IsEnemyKind(a_iKind))
        if (oCGameObject* pSettings = m_apEnemySettingsByKind[a_iKind].GetTarget())
            return pSettings;
    return m_pDefaultEnemySettings.GetTarget();
}

oCGameObject* oCQ1RootSettingsGo::GetHeroSettings(oEHero a_eHero) const
{
    switch (a_eHero)
    {
    case oEHero::First: return m_pHeroSettings1.GetTarget();
    case oEHero::Second: return m_pHeroSettings2.GetTarget();
    case oEHero::Dog: return m_pDogSettings.GetTarget();
    }
    // Reached by a value outside the three enumerators, which a cast from a number can produce.
    return nullptr;
}

// Levels count from 1 and challenges from 0: level 1, challenge 0 reads entry 0 of the level array
// and sentence 0 in it, while level 0 gives null. The pointer goes into this object and is not the
// caller's to free.
const oCLocalSentence* oCQ1RootSettingsGo::GetLevelChallengeName(std::int32_t a_iLevel, std::int32_t a_iChallenge) const
{
    if (a_iLevel < 1 || a_iLevel > std::int32_t(LevelCount) || a_iChallenge < 0 ||
        a_iChallenge >= std::int32_t(oCQ1LevelChallengeNames::ChallengeCount))
        return nullptr;
    return &m_aoLevelChallengeNames[a_iLevel - 1].m_vpChallengeSentence[a_iChallenge];
}

bool oCQ1RootSettingsGo::IsMarkedLevelChallenge(std::int32_t a_iLevel, std::int32_t a_iChallenge) const
{
    if (a_iLevel < 1 || a_iLevel > std::int32_t(LevelCount))
        return false;
    // The sign test must come before the cast: -1 turned unsigned is 4294967295 and would match a
    // stored index of that value.
    return a_iChallenge >= 0 && m_aoLevelChallengeNames[a_iLevel - 1].m_uIndexTimeAttack == std::uint32_t(a_iChallenge);
}

float oCQ1RootSettingsGo::GetBonusDistance(std::int32_t a_iProfile) const
{
    // Profiles outside the table get DefaultDistance, the same value the constructor put in every
    // slot.
    if (a_iProfile < 0 || a_iProfile >= std::int32_t(oPERFORMANCE_PROFILE_COUNT))
        return DefaultDistance;
    return m_oBonusDistance.m_atValues[a_iProfile];
}

float oCQ1RootSettingsGo::GetViewDistance(std::int32_t a_iProfile) const
{
    if (a_iProfile < 0 || a_iProfile >= std::int32_t(oPERFORMANCE_PROFILE_COUNT))
        return DefaultDistance;
    return m_oViewDistance.m_atValues[a_iProfile];
}

// A linear search in which the first item with this geometry wins. Null is refused up front, as it
// would otherwise match an item whose own geometry is null.
oCQ1RemasterExtraMaterialItemDesc* oCQ1RootSettingsGo::FindExtraMaterial(const oCGeometry* a_pGeometry)
{
    if (a_pGeometry == nullptr)
        return nullptr;
    for (oCQ1RemasterExtraMaterialItemDesc& rItem : m_vExtraMaterialItems)
        if (rItem.m_pGeometry == a_pGeometry)
            return &rItem;
    return nullptr;
}

const oCTResourceRef<oCTexture>& oCQ1RootSettingsGo::GetLoadingPicture(const oCResourceRef* a_pLevel) const
{
    if (a_pLevel == nullptr)
        return m_rTexture3;
    // Category and path must both be equal, and the first matching item decides. Items without a
    // level path are skipped, and a level with no item gets the same picture as a null level.
    for (const oCQ1LoadingLevelItemDesc& rItem : m_vLoadingLevelItems)
        if (!rItem.m_sLevelPath.IsEmpty() && rItem.m_sLevelPath.GetCategory().Equals(a_pLevel->GetCategory()) &&
            rItem.m_sLevelPath.GetPath().Equals(a_pLevel->GetPath()))
            return rItem.m_rLoadingPic;
    return m_rTexture3;
}

// Asks the running scene's level manager about each item in list order and takes the first level
// it knows, so the order of the items matters when several are present. No scene or no match gives
// m_rTexture4.
const oCTResourceRef<oCTexture>& oCQ1RootSettingsGo::GetCurrentMenuPicture() const
{
    if (const oCQ1GameScene* pScene = oCQ1GameScene::GetCurrent())
        for (const oCQ1LoadingLevelItemDesc& rItem : m_vLoadingLevelItems)
            if (!rItem.m_sLevelPath.IsEmpty() && pScene->GetLevelManager().FindLevel(rItem.m_sLevelPath) != nullptr)
                return rItem.m_rInGamePic;
    return m_rTexture4;
}

const oCQ1SkinItemDesc& oCQ1RootSettingsGo::GetSkin(std::int32_t a_iIndex) const
{
    // Static because the function returns a reference: a bad index gets an empty skin that
    // outlives the call, and callers need no null test.
    static const oCQ1SkinItemDesc s_oNoSkin;
    if (a_iIndex < 0 || a_iIndex >= std::int32_t(SkinCount))
        return s_oNoSkin;
    return m_aoSkinItems[a_iIndex];
}

const char* oCQ1RootSettingsGo::GetEnemyKindName(std::int32_t a_iKind)
{
    static constexpr const char* s_apNames[EnemyKindCount + 1] = {
        "NORMAL",          "BIG",           "STRONG",         "NORMAL_HIDDEN",   "BIG_HIDDEN",   "NORMAL_UNDERWATER",
        "BIG_UNDERWATER",  "CENTURION",     "CENTURION_STRONG", "ARCHER",        "PUSHER",       "ROCKET",
        "JETPACK",         "JUMPING",       "NORMAN_VILLAGER", "NORMAN_BARBARIAN", "LION",       "LIONTRAINER",
        "TURTLE_TRIANGLE", "TURTLE_DONUT",  "TURTLE_SQUARE",  "TURTLE_PYRAMID",  "MOBILE_TOWER", "BOSS_TYPE1",
        "BOSS_TYPE2",      "PIRATE",        "PIRATE_LEADER",  "NB"};
    // The table has one entry more than there are kinds, so the count itself is accepted here,
    // unlike in IsEnemyKind. Kind 9 gives "ARCHER" and kind -1 the empty text, so the result can
    // be used without a range check by the caller.
    if (a_iKind < 0 || a_iKind > std::int32_t(EnemyKindCount))
        return "";
    return s_apNames[a_iKind];
}
