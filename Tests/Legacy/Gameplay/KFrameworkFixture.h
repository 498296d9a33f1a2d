#pragma once

#include "KFrameworkTestHelpers.h"

#include "Tools/LegacyRecords/oLegacySceneRecords.h"

// A level of framework test classes: four hooks H0-H3 on leaves 0-3 under a
// branch (leaf 4 is spare, detached), chained in group G0; hook lives L0-L3
// (L1 frozen by bit 1); bundle B0 (priority 9) with the group life GL (value
// 7), awake L0 -> L1 and sleeping L2; bundle B1 (priority 4) with awake L3.
// Tests damage it through the fields before building the classes.
struct KFrameworkFixture
{
    static constexpr std::uint32_t Hook(std::uint32_t i) { return oLegacyRef(2, 230, i); }
    static constexpr std::uint32_t Life(std::uint32_t i) { return oLegacyRef(3, 230, i); }
    static constexpr std::uint32_t Leaf(std::uint32_t i) { return oLegacyRef(11, 8, i); }
    static constexpr std::uint32_t Bundle(std::uint32_t i) { return oLegacyRef(12, 3, i); }
    static constexpr std::uint32_t GroupLife = oLegacyRef(5, 230);
    static constexpr std::uint32_t Group = oLegacyRef(4, 230);
    static constexpr std::uint32_t Branch = oLegacyRef(11, 9);

    KFrameworkFixture()
    {
        for (std::uint32_t i = 0; i < 4; ++i)
        {
            m_aHooks[i] = {i < 3 ? Hook(i + 1) : oLegacyNoRef, 0x100 + i, Life(i), Leaf(i)};
            m_aLives[i] = {Hook(i), oLegacyNoRef, 0};
        }
        m_aLives[0].m_uNext = Life(1);
        m_aLives[1].m_uFlags = 2;
        m_oGroup.m_uBundle = Bundle(0);
        m_oGroup.m_uFirstHook = Hook(0);
    }
    struct SLife
    {
        std::uint32_t m_uHook, m_uNext, m_uFlags;
    };
    struct SBundle
    {
        std::uint32_t m_uNext;
        std::uint8_t m_uPriority;
        std::uint32_t m_uGroupLife, m_uFirst, m_uSleeping;
    };
    static std::vector<std::uint8_t> Valued(std::vector<std::uint8_t> a_v, std::uint32_t a_uValue)
    {
        for (int i = 0; i < 4; ++i)
            a_v.push_back(std::uint8_t(a_uValue >> (8 * i)));
        return a_v;
    }
    std::vector<std::uint8_t> HookRecord(int i) const { return Valued(oLegacyHookData(m_aHooks[i]), std::uint32_t(i)); }
    std::vector<std::uint8_t> LifeRecord(int i) const
    {
        const SLife& r = m_aLives[i];
        return Valued(oLegacyHookLifeData(r.m_uHook, r.m_uNext, r.m_uFlags), std::uint32_t(i));
    }
    std::vector<std::uint8_t> GroupLifeRecord() const
    {
        return Valued(oLegacyGroupLifeData(m_oGroupLife.m_uNext, m_oGroupLife.m_uHook, m_oGroupLife.m_uFlags), 7);
    }
    std::vector<std::uint8_t> BundleRecord(int i) const
    {
        const SBundle& r = m_aBundles[i];
        return oLegacyBundleData(r.m_uNext, r.m_uPriority, r.m_uGroupLife, r.m_uFirst, r.m_uSleeping);
    }
    std::vector<oSLegacyClassRecords> Classes() const
    {
        std::vector<std::vector<std::uint8_t>> vHooks, vLives, vLeaves;
        for (int i = 0; i < 4; ++i)
        {
            vHooks.push_back(HookRecord(i));
            vLives.push_back(LifeRecord(i));
            vLeaves.push_back(oLegacyLeafData(KSceneLeaf(Branch, i < 3 ? Leaf(std::uint32_t(i) + 1) : oLegacyNoRef, 0, float(i + 1))));
        }
        vLeaves.push_back(oLegacyLeafData(KSceneLeaf(oLegacyNoRef)));
        for (std::size_t i = 0; i < m_vCut.size(); ++i)
            if (m_vCut[i] >= 0)
                vHooks[i].resize(std::size_t(m_vCut[i]));
        return {{1, 1, 0, 0, 0, {oLegacyLifeServiceData(Bundle(0))}},
                {2, 230, 4, 1, 0, vHooks},
                {3, 230, 4, 1, 0, vLives},
                {4, 230, 1, 1, 0, {oLegacyGroupData(m_oGroup)}},
                {5, 230, 1, 1, 0, {GroupLifeRecord()}},
                {11, 8, 5, 2, 0, vLeaves},
                {11, 9, 1, 2, 0, {oLegacyBranchData(KSceneLeaf(oLegacyNoRef), Leaf(0))}},
                {12, 3, 2, 1, 0, {BundleRecord(0), BundleRecord(1)}}};
    }

    oSLegacyHookRecord m_aHooks[4];
    SLife m_aLives[4];
    SLife m_oGroupLife = {Group, oLegacyNoRef, 0}; // the group in the hook field
    SBundle m_aBundles[2] = {{Bundle(1), 9, GroupLife, Life(0), Life(2)}, {oLegacyNoRef, 4, oLegacyNoRef, Life(3), oLegacyNoRef}};
    oSLegacyGroupRecord m_oGroup;
    // Hook records cut to that many bytes (-1: whole).
    std::vector<int> m_vCut = {-1, -1, -1, -1};
};
