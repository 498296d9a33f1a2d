#include "Legacy/Services/Sound/KSoundTestHelpers.h"

namespace
{
oSLegacySoundEntryRecord SoundEntry(std::uint32_t a_uRef, const std::string& a_sName, std::uint8_t a_uFlags = 0)
{
    oSLegacySoundEntryRecord o;
    o.m_uRef = a_uRef;
    o.m_sName = a_sName;
    o.m_uFlags = a_uFlags;
    return o;
}
} // namespace

using CKSoundDictionaryTest = KSoundTest;

TEST_F(CKSoundDictionaryTest, EntriesAreReadAndBoundOneByOne)
{
    std::vector<oSLegacySoundEntryRecord> v = {SoundEntry(0x0, "D:\\audio\\a.wav", 6), SoundEntry(0x1, ""),
                                               SoundEntry(0x2, "D:\\audio\\c.wav")};
    v[0].m_afRange[0] = 30.0f;
    v[0].m_afRange[1] = 5.0f;
    v[0].m_uTrailB = 7;
    // The reference stored after the entry is the one kept.
    v[2].m_iFinalRef = 0x00000009;
    CKSoundDictionary oDictionary;
    ASSERT_EQ(LoadRecord(oDictionary, oLegacySoundDictionaryData(0, v, -1, true)), 1);
    ASSERT_EQ(oDictionary.GetCount(), 3u);
    EXPECT_EQ(oDictionary.GetEntry(3), nullptr);
    const CSSoundEntry& r0 = *oDictionary.GetEntry(0);
    EXPECT_EQ(r0.m_afRange[0], 30.0f);
    EXPECT_EQ(r0.m_afRange[1], 5.0f);
    EXPECT_EQ(r0.m_uFlags, 6u);
    EXPECT_STREQ(r0.m_acName, "D:\\audio\\a.wav");
    EXPECT_EQ(r0.m_uTrailB, 7u);
    EXPECT_STREQ(oDictionary.GetEntry(1)->m_acName, "");
    EXPECT_EQ(oDictionary.GetEntry(2)->m_uSoundRef, 9u);
    EXPECT_EQ(KSoundRecordingRouting::Take(),
              (KSoundStrings{"Bind D:\\audio\\a.wav", "Bind ", "Bind D:\\audio\\c.wav"}));
}

TEST_F(CKSoundDictionaryTest, TheTrailingChunkIsSkippedAndNoContentIsEmpty)
{
    const std::vector<std::uint8_t> vBytes = oLegacySoundDictionaryData(1, {SoundEntry(0x01000000, "x.wav")}, -1, true, 20);
    KMemBytes oBytes(vBytes);
    oBytes.m_oFile.SetRecordEnd(std::int64_t(vBytes.size()));
    CKSoundDictionary oDictionary;
    ASSERT_EQ(oDictionary.Load(&oBytes.m_oFile, 0), 1);
    EXPECT_EQ(oBytes.m_oFile.Tell(), int(vBytes.size()));
    // Without the chunk the position stays after the entries.
    const std::vector<std::uint8_t> vPlain = oLegacySoundDictionaryData(1, {SoundEntry(0x01000000, "x.wav")});
    std::vector<std::uint8_t> vOther = vPlain;
    const std::uint8_t auOtherChunk[12] = {0x10, 0, 0, 0, 200, 0, 0, 0, 2, 0x70, 3, 0};
    vOther.insert(vOther.end(), auOtherChunk, auOtherChunk + 12);
    KMemBytes oOther(vOther);
    oOther.m_oFile.SetRecordEnd(std::int64_t(vOther.size()));
    ASSERT_EQ(oDictionary.Load(&oOther.m_oFile, 0), 1);
    EXPECT_EQ(oOther.m_oFile.Tell(), int(vPlain.size()));
    // 0xFD: nothing follows, no entries, not a damaged record.
    KSoundRecordingRouting::Take();
    ASSERT_EQ(LoadRecord(oDictionary, oLegacySoundDictionaryData(0xFD, {})), 1);
    EXPECT_EQ(oDictionary.GetCount(), 0u);
    // The earlier entry was unbound as it went.
    EXPECT_EQ(KSoundRecordingRouting::Take("Unbind"), KSoundStrings{"Unbind x.wav"});
}

TEST_F(CKSoundDictionaryTest, DamagedDictionariesFailTheirLoad)
{
    struct oSCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
    };
    oSLegacySoundEntryRecord oLong = SoundEntry(0, std::string(259, 'a'));
    oSLegacySoundEntryRecord oLongest = SoundEntry(0, std::string(258, 'a'));
    std::vector<std::uint8_t> vCut = oLegacySoundDictionaryData(0, {SoundEntry(0, "a.wav")});
    vCut.pop_back();
    oSLegacySoundEntryRecord oLyingLength = SoundEntry(0, "abc");
    oLyingLength.m_iNameLength = 200;
    const oSCase aCases[] = {
        {"name of 259 characters", oLegacySoundDictionaryData(0, {oLong})},
        {"count past the record", oLegacySoundDictionaryData(0, {SoundEntry(0, "a.wav")}, 2)},
        {"huge count", oLegacySoundDictionaryData(0, {}, 0x7FFFFFFF)},
        {"cut entry", vCut},
        {"name past the record", oLegacySoundDictionaryData(0, {oLyingLength})},
        {"no byte", {}},
    };
    for (const oSCase& r : aCases)
    {
        CKSoundDictionary oDictionary;
        EXPECT_EQ(LoadRecord(oDictionary, r.m_vBytes), 0) << r.m_pName;
        EXPECT_EQ(oDictionary.GetCount(), 0u) << r.m_pName;
    }
    CKSoundDictionary oDictionary;
    ASSERT_EQ(LoadRecord(oDictionary, oLegacySoundDictionaryData(0, {oLongest})), 1);
    EXPECT_EQ(std::string(oDictionary.GetEntry(0)->m_acName), std::string(258, 'a'));
}

TEST_F(CKSoundDictionaryTest, TheTableReadsPresentObjectsAndKeepsTheOthersInert)
{
    oSLegacySoundObjectRecord oPlaced;
    oPlaced.m_uRef = 0x00000002;
    oPlaced.m_uFlags = CSSoundObject::FlagAmbient | CSSoundObject::FlagPlaying | CSSoundObject::FlagSuspended;
    oPlaced.m_afPosition[1] = 4.0f;
    oPlaced.m_fVolume = 0.5f;
    oPlaced.m_afStart[1] = 2.0f;
    oPlaced.m_afZone[0] = 40.0f;
    oPlaced.m_uLoop = 1;
    oSLegacySoundObjectRecord oAbsent;
    oAbsent.m_uPresent = 0;
    oSLegacySoundObjectRecord oAttached;
    oAttached.m_uRef = 0x00000001;
    oAttached.m_uFlags = CSSoundObject::FlagAttached;
    oAttached.m_uAttached = 0;
    CKSoundDictionary oTarget;
    KSoundTestReferences oReferences;
    oReferences.m_vpObjects = {&oTarget};
    CKSoundDictionaryID oTable;
    ASSERT_EQ(LoadRecord(oTable, oLegacySoundTableData({oPlaced, oAbsent, oAttached}), &oReferences), 1);
    ASSERT_EQ(oTable.GetCount(), 3u);
    EXPECT_EQ(oTable.GetObject(3), nullptr);
    const CSSoundObject& r0 = *oTable.GetObject(0);
    // Stored as playing and suspended, read as neither.
    EXPECT_EQ(r0.m_uFlags, CSSoundObject::FlagAmbient);
    EXPECT_EQ(r0.m_afPosition[1], 4.0f);
    EXPECT_EQ(r0.m_fVolume, 0.5f);
    EXPECT_EQ(r0.m_afStartParameters[1], 2.0f);
    EXPECT_EQ(r0.m_afZone[0], 40.0f);
    EXPECT_EQ(r0.m_uLoop, 1u);
    const CSSoundObject& r1 = *oTable.GetObject(1);
    EXPECT_EQ(r1.m_uSoundRef, KSoundRef::None);
    EXPECT_EQ(r1.m_uFlags, CSSoundObject::FlagAmbient);
    EXPECT_EQ(r1.m_fGain, 1.0f);
    EXPECT_EQ(r1.m_afZone[3], -15.0f);
    EXPECT_EQ(oTable.GetObject(2)->m_pAttached, &oTarget);
    // The inert object plays nothing.
    EXPECT_EQ(m_oManager.PlaySound(oTable.GetObject(1), false, 0.0f, false, 1.0f), 0);
    // Damaged tables.
    std::vector<std::uint8_t> vCut = oLegacySoundTableData({oPlaced});
    vCut.pop_back();
    for (const std::vector<std::uint8_t>& rBytes :
         {vCut, oLegacySoundTableData({oAbsent}, 2), oLegacySoundTableData({}, 0x40000000)})
        EXPECT_EQ(LoadRecord(oTable, rBytes), 0);
}

namespace
{
// A game layer that keeps the set of bound entries and counts what it is
// asked that it should never be: a bind of a bound entry, an unbind of one
// it never bound.
struct KBindingLedger
{
    static inline std::set<const CSSoundEntry*> s_sBound;
    static inline int s_iStrayCalls = 0;
    static void Install()
    {
        s_sBound.clear();
        s_iStrayCalls = 0;
        KLegacyGameLayer& r = KGetLegacyGameLayer();
        r.m_pfnBindSoundEntry = [](CSSoundEntry* a_p)
        {
            if (!s_sBound.insert(a_p).second)
                ++s_iStrayCalls;
        };
        // Entries ask for it when they go, bound or not (as the game layer's).
        r.m_pfnUnbindSoundEntry = [](CSSoundEntry* a_p) { s_sBound.erase(a_p); };
    }
};

std::vector<std::uint8_t> HexBytes(const char* a_pHex)
{
    std::vector<std::uint8_t> v;
    for (; a_pHex[0] && a_pHex[1]; a_pHex += 2)
        v.push_back(std::uint8_t(std::stoi(std::string(a_pHex, 2), nullptr, 16)));
    return v;
}
} // namespace

// An entry the layer binds is unbound once when its dictionary goes, and
// one the layer never saw (a record refused at that entry or before it) is
// not unbound at all, whatever the record holds.
TEST_F(CKSoundDictionaryTest, EveryEntryBoundIsUnboundOnceAndNoOtherIs)
{
    std::vector<std::uint8_t> vCutInSecond = oLegacySoundDictionaryData(
        0, {SoundEntry(0, "a.wav"), SoundEntry(1, "b.wav"), SoundEntry(2, "c.wav")});
    vCutInSecond.resize(vCutInSecond.size() - 60);
    const struct
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vBytes;
        int m_iLoaded;
        std::size_t m_uBoundAfterLoad;
    } aCases[] = {
        {"whole", oLegacySoundDictionaryData(0, {SoundEntry(0, "a.wav"), SoundEntry(1, "b.wav")}), 1, 2},
        {"cut in a later entry", vCutInSecond, 0, 0},
        // Found by the sound records fuzz target: one entry whose name length
        // runs past the record.
        {"fuzzed name length",
         HexBytes("03010000005100bcbcbcbcbcbcbcbc010000007fffffffbcbcbcbcbcbcbcbcbcbcbcbc0000"), 0, 0},
    };
    for (const auto& rCase : aCases)
    {
        SCOPED_TRACE(rCase.m_pName);
        KBindingLedger::Install();
        {
            CKSoundDictionary oDictionary;
            EXPECT_EQ(LoadRecord(oDictionary, rCase.m_vBytes), rCase.m_iLoaded);
            EXPECT_EQ(KBindingLedger::s_sBound.size(), rCase.m_uBoundAfterLoad);
            // Loading again unbinds what the first load bound.
            LoadRecord(oDictionary, rCase.m_vBytes);
        }
        EXPECT_TRUE(KBindingLedger::s_sBound.empty());
        EXPECT_EQ(KBindingLedger::s_iStrayCalls, 0);
    }
    KSoundRecordingRouting::Install();
}
