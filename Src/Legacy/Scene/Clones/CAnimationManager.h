#pragma once

#include "Legacy/Scene/Clones/CAnimatedNode.h"

#include <cstdint>
#include <utility>
#include <vector>

// The animation manager (13, 8; class word 525): the level's animations,
// read once from the level file (kind 0: a 32-bit count, then that many
// library animation chunks). The graphics module makes it, publishes it in
// the registry and answers it to the loader's query (13, 8). It owns the
// animations it read and destroys them when it is released.
class CAnimationManager : public IKSerializable
{
public:
    static constexpr int Category = 13;
    static constexpr int ClassId = 8;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    CAnimationManager() = default;
    ~CAnimationManager() override;
    CAnimationManager(const CAnimationManager&) = delete;
    CAnimationManager& operator=(const CAnimationManager&) = delete;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    // Destroys the animations; the count becomes 0.
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Registers with the saving manager whatever the kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    // Kind 0 only. 1; 0 when the record ends before its count of
    // animations or holds one the library cannot read.
    int Load(IKFile* a_pFile, int a_iKind) override;
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }

    // None for a negative index or one at or past the count.
    GfxAnimation* GetAnimation(std::int32_t a_iIndex) const;
    std::int32_t GetCount() const { return std::int32_t(m_vAnimations.size()); }

private:
    std::vector<GfxAnimation*> m_vAnimations;
};

// An animation dictionary (9, 1; class word 73): a table of animation pairs
// given as indices into the animation manager's list (-1 none), resolved to
// animations at preparation phase 0.
//
// Record (every kind): a 32-bit count, then per pair the first and the
// alternative index (signed 32-bit). A count the record cannot hold fails
// the load.
class CAnimationDictionary : public IKSerializable
{
public:
    static constexpr int Category = 9;
    static constexpr int ClassId = 1;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    void Clear() override;
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }
    // Kind 0: registers with the saving manager. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile* a_pFile, int a_iKind) override;
    // Phase 0: the registry's animation manager resolves the pairs.
    int Prepare(int a_iKind) override;

    // The resolved pair (none before phase 0 and for an index past the
    // count).
    CSAnimationPair GetPair(int a_iIndex) const;
    // The stored indices of a pair ({-1, -1} past the count).
    std::pair<std::int32_t, std::int32_t> GetPairIndices(int a_iIndex) const;
    std::int16_t GetCount() const { return std::int16_t(m_vIndices.size()); }
    static GfxAnimation* ChoosePairAnimation(const CSAnimationPair& a_rPair) { return KChoosePairAnimation(a_rPair); }

private:
    std::vector<std::pair<std::int32_t, std::int32_t>> m_vIndices;
    std::vector<CSAnimationPair> m_vPairs;
};

// The registry's animation manager (null while none is made).
CAnimationManager* KGetAnimationManager();
