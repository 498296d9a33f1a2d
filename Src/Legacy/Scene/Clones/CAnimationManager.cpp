/*
 * Loads a level's animations into one owning list and resolves pairs of list indices into pairs of
 * animation pointers. The manager reads the animations from its record and destroys them when
 * cleared; the dictionary reads only index pairs and borrows the manager's pointers. Control runs
 * in two steps: both records load first, then the dictionary's Prepare looks the manager up
 * through the yellow pages and fills the pairs. Pairs resolved this way stay usable only until the
 * manager clears or loads again.
 */
#include "Legacy/Scene/Clones/CAnimationManager.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Graphics/Frames/GfxAnimation.h"
#include "Legacy/Scene/KSceneRecords.h"
#include "Legacy/Scene/Textures/KSceneChunkStream.h"
#include "Legacy/Graphics/Core/GfxEngine.h"

namespace
{
const CKTClassRegistration<CAnimationManager> s_oAnimationManagerRegistration(13, 8);
const CKTClassRegistration<CAnimationDictionary> s_oAnimationDictionaryRegistration(9, 1);

// Does nothing when the yellow pages or their saving manager are absent, so declaring a save still
// succeeds then.
void AnimationRegisterSave(IKBaseClass* a_pObject)
{
    if (const CKYellowPages* pPages = oGetLegacyYellowPages())
        if (IKSavingInterfaces* pSaving = pPages->GetSavingManager())
            pSaving->RegisterObject(a_pObject, nullptr);
}
} // namespace

CAnimationManager* KGetAnimationManager()
{
    return KFindInPages<CAnimationManager>(&CKYellowPages::GetAnimationManager);
}

// ---------------------------------------------------------------- manager

CAnimationManager::~CAnimationManager()
{
    CAnimationManager::Clear();
}

void CAnimationManager::Clear()
{
    // Animations are handed back to the engine only while it is started; in any other state the
    // pointers are just dropped.
    if (GfxEngineGetState() == GfxEngineStateStarted)
        for (GfxAnimation* pAnimation : m_vAnimations)
            GfxAnimationDestroy(pAnimation);
    m_vAnimations.clear();
}

int CAnimationManager::DeclareSave(int a_iKind)
{
    (void)a_iKind;
    AnimationRegisterSave(this);
    return 1;
}

int CAnimationManager::Load(IKFile* a_pFile, int a_iKind)
{
    // Other kinds succeed without reading, and the animations already held stay in place.
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    std::uint32_t uCount = 0;
    if (!KSceneReadValue(a_pFile, uCount))
        return 0;
    // Each animation is a chunk of the record: the list grows with what was
    // read, so a lying count ends with the record.
    for (std::uint32_t i = 0; i < uCount; ++i)
    {
        // The library writes these chunks 4 bytes longer than their content:
        // the record goes on after what the animation reader took.
        KSceneChunkStream oChunk;
        GfxAnimation* pAnimation = oChunk.Open(a_pFile, GfxChunkAnimation, true) ? GfxAnimationStreamRead(oChunk.Stream())
                                                                                 : nullptr;
        // An animation that was read but whose chunk does not settle is not in the list yet, so
        // Clear would miss it; it is destroyed here.
        if (pAnimation && oChunk.Settle(a_pFile) != 0)
        {
            GfxAnimationDestroy(pAnimation);
            pAnimation = nullptr;
        }
        if (!pAnimation)
        {
            // One bad animation fails the whole load and releases those read before it.
            Clear();
            return 0;
        }
        m_vAnimations.push_back(pAnimation);
    }
    return 1;
}

GfxAnimation* CAnimationManager::GetAnimation(std::int32_t a_iIndex) const
{
    return a_iIndex >= 0 && a_iIndex < GetCount() ? m_vAnimations[std::size_t(a_iIndex)] : nullptr;
}

// ---------------------------------------------------------------- dictionary

void CAnimationDictionary::Clear()
{
    m_vIndices.clear();
    m_vPairs.clear();
}

int CAnimationDictionary::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel)
        AnimationRegisterSave(this);
    return 1;
}

int CAnimationDictionary::Load(IKFile* a_pFile, int a_iKind)
{
    (void)a_iKind;
    Clear();
    std::uint32_t uCount = 0;
    if (!KSceneReadValue(a_pFile, uCount))
        return 0;
    // Each pair takes 8 bytes, so a count of 3 needs 24 bytes left in the record. The product is
    // 64-bit because a count of 0x20000000 would wrap to 0 in 32 bits and pass. Checking first
    // keeps a damaged count from sizing the list.
    const std::int64_t iLeft = a_pFile->RecordBytesLeft();
    if (iLeft < 0 || std::uint64_t(uCount) * 8u > std::uint64_t(iLeft))
        return 0;
    // An index of -1 resolves to a null animation.
    m_vIndices.assign(uCount, {-1, -1});
    for (auto& rPair : m_vIndices)
        if (!KSceneReadValue(a_pFile, rPair.first) || !KSceneReadValue(a_pFile, rPair.second))
            return 0;
    return 1;
}

int CAnimationDictionary::Prepare(int a_iKind)
{
    // For other kinds the pairs stay empty, so GetPair answers with two nulls.
    if (a_iKind != 0 || m_vIndices.empty())
        return 1;
    const CAnimationManager* pManager = KGetAnimationManager();
    m_vPairs.resize(m_vIndices.size());
    for (std::size_t i = 0; i < m_vIndices.size(); ++i)
        m_vPairs[i] = pManager ? CSAnimationPair{pManager->GetAnimation(m_vIndices[i].first),
                                                 pManager->GetAnimation(m_vIndices[i].second)}
                               : CSAnimationPair{};
    return 1;
}

CSAnimationPair CAnimationDictionary::GetPair(int a_iIndex) const
{
    return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vPairs.size() ? m_vPairs[std::size_t(a_iIndex)] : CSAnimationPair{};
}

// Answers from the loaded indices, so it works before Prepare too.
std::pair<std::int32_t, std::int32_t> CAnimationDictionary::GetPairIndices(int a_iIndex) const
{
    return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vIndices.size() ? m_vIndices[std::size_t(a_iIndex)]
                                                                       : std::pair<std::int32_t, std::int32_t>{-1, -1};
}
