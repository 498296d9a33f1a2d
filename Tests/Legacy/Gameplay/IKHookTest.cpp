/*
 * Exercises hooks and their relatives at the base level: which class words a factory-made object
 * answers to, how a hook spawns and replaces its entity, and how base records load or fail. The
 * entity callbacks that the fixture installs in the scene game layer make no real entities; they
 * hand out numbers and log their calls into a list shared by the whole file. TakeEntityCalls
 * drains that list together with the general call recorder, so a test has to drain before an
 * action if it wants to see that action alone. The callbacks' state is static and outlives a test,
 * which is why SetUp resets it.
 */
#include "KFrameworkFixture.h"

#include "Legacy/Gameplay/Framework/CKMsgAction.h"
#include "Legacy/Scene/CSGBranch.h"
#include "Legacy/Scene/KNodeHelpers.h"
#include "Legacy/Services/CKBundle.h"

#include <memory>
#include <optional>

namespace
{
// One factory product and the words its IsKindOf must accept (m_vTrue) and refuse (m_vFalse).
struct STypeWordCase
{
    std::uint32_t m_uCategory, m_uClassId;
    std::vector<std::uint32_t> m_vTrue, m_vFalse;
};

// The object belongs to the caller, who gives it back through the factory's Destroy.
IKBaseClass* FwCreate(std::uint32_t a_uCategory, std::uint32_t a_uClassId)
{
    return oGetLegacyFactory()->Create(int(a_uCategory), int(a_uClassId));
}

// The entity spawner's recording stand-in: entities are numbered from 1. Its
// spawn accepts, refuses, or refuses after destroying the hook it holds.
std::vector<std::string> s_vEntityCalls;
// Counting starts at 1 because the number itself becomes the entity pointer: 0 would be null,
// which a hook reads as having no entity.
std::uintptr_t s_uNextEntity = 1;
enum class EFwSpawn
{
    Accepts,
    Refuses,
    RefusesDestroyingTheHook,
};
EFwSpawn s_eFwSpawn = EFwSpawn::Accepts;
// Lets the spawn callback end the hook's life while that hook's SpawnEntity is still running. It
// points at a local of one test and is null otherwise.
std::optional<KFwHook>* s_pFwHookHeld = nullptr;
// The logged number and the returned pointer are the same, since the counter moves on only after
// its value is taken. The pointer is a bare number and must not be dereferenced.
void* FwEntityCreate(const void*)
{
    s_vEntityCalls.push_back("Create(" + std::to_string(s_uNextEntity) + ")");
    return reinterpret_cast<void*>(s_uNextEntity++);
}
void FwEntityAppend(void* a_pEntity)
{
    s_vEntityCalls.push_back("Append(" + std::to_string(reinterpret_cast<std::uintptr_t>(a_pEntity)) + ")");
}
// Position and scale are cut to whole numbers for the log, so an x of 2.0 reads x=2. A spawner
// that is no KFwHook would show as hook=99.
bool FwEntitySpawn(void* a_pEntity, const KSEntitySpawnData* a_pData)
{
    const KFwHook* pHook = dynamic_cast<const KFwHook*>(a_pData->m_pHook);
    s_vEntityCalls.push_back("Spawn(" + std::to_string(reinterpret_cast<std::uintptr_t>(a_pEntity)) + ",x="
                             + std::to_string(int(a_pData->m_afPosition[0])) + ",hook=" + std::to_string(pHook ? pHook->m_uValue : 99)
                             + ",scale=" + std::to_string(int(a_pData->m_fScale)) + ")");
    // This comes after the log line because pHook points into the optional and dangles once it is
    // reset.
    if (s_eFwSpawn == EFwSpawn::RefusesDestroyingTheHook && s_pFwHookHeld)
        s_pFwHookHeld->reset();
    return s_eFwSpawn == EFwSpawn::Accepts;
}
void FwEntityDelete(void* a_pEntity)
{
    s_vEntityCalls.push_back("Delete(" + std::to_string(reinterpret_cast<std::uintptr_t>(a_pEntity)) + ")");
}
// Entity calls come first and NodeChanged entries are appended behind them, whatever their real
// order, so the result cannot tell whether NodeChanged ran before or after a spawn. Other recorded
// calls are taken out of the recorder too and dropped.
std::vector<std::string> TakeEntityCalls()
{
    std::vector<std::string> v;
    v.swap(s_vEntityCalls);
    for (const std::string& r : KTakeRecordedCalls())
        if (r.find("NodeChanged") != std::string::npos)
            v.push_back(r);
    return v;
}
} // namespace

// The literal words in the table fit class id times 64 plus category: class 39 of category 2 gives
// 39 * 64 + 2 = 2498, class 3 of category 12 gives 204. The refused words include neighbours such
// as 2562, which is class 40 of category 2, so a loose comparison would be noticed.
TEST(IKHookTypeWords, EachClassAnswersItsOwnWordAndItsBasesWords)
{
    oRestoreLegacyCore();
    const STypeWordCase aCases[] = {
        {2, 39, {2498, 2, 12}, {3, 4, 6, 382, 766, 1022, 2562}},
        {2, 230, {KFwHook::ClassWord, 2, 12}, {KFwOtherHook::ClassWord, 3, 1022}},
        {3, 230, {KMakeClassWord(3, 230), 3, 766, 1022, 12}, {2, 5, 4}},
        {5, 230, {KMakeClassWord(5, 230), 5, 766, 1022, 12}, {3, 4, 382}},
        {4, 230, {KMakeClassWord(4, 230), 382, 4, 12}, {2, 5, 766, 1022}},
        {4, 231, {KMakeClassWord(4, 231), 382, 4, 12}, {2, 5}},
        {6, 230, {KMakeClassWord(6, 230), 6, 12}, {2, 766, 1022}},
        {12, 3, {204, 1022, 12}, {766, 3, 5}},
        {12, 24, {1548, 12}, {1022, 1612}},
        {12, 25, {1612, 12}, {1022, 1548}},
    };
    for (const STypeWordCase& rCase : aCases)
    {
        IKBaseClass* pObject = FwCreate(rCase.m_uCategory, rCase.m_uClassId);
        ASSERT_NE(nullptr, pObject) << rCase.m_uCategory << "," << rCase.m_uClassId;
        EXPECT_EQ(KMakeClassWord(rCase.m_uCategory, rCase.m_uClassId), pObject->GetClassWord());
        for (std::uint32_t uWord : rCase.m_vTrue)
            EXPECT_TRUE(pObject->IsKindOf(uWord)) << pObject->GetClassWord() << " is " << uWord;
        for (std::uint32_t uWord : rCase.m_vFalse)
            EXPECT_FALSE(pObject->IsKindOf(uWord)) << pObject->GetClassWord() << " is not " << uWord;
        oGetLegacyFactory()->Destroy(pObject);
    }
}

TEST(IKHookTypeWords, ArraysOfNoElementHoldOnlyTheirHeader)
{
    oRestoreLegacyCore();
    const CKCoreFactory* pFactory = oGetLegacyFactory();
    const auto* pEntry = pFactory->Find(2, 230);
    ASSERT_NE(nullptr, pEntry);
    std::uint32_t uSize = 0;
    // A count of 0 still yields a pointer that has to go back through m_pfnDestroyArray. The size
    // reported is that of one element, not of the whole array, or it would be 0 here.
    IKBaseClass* pEmpty = pEntry->m_pfnCreateArray(0, &uSize);
    ASSERT_NE(nullptr, pEmpty);
    EXPECT_EQ(sizeof(KFwHook), uSize);
    // Recording is turned on and drained first, so the empty list below speaks for this one
    // destroy call.
    KSetCallRecording(true);
    KTakeRecordedCalls();
    pEntry->m_pfnDestroyArray(pEmpty);
    // No destructor ran.
    EXPECT_TRUE(KTakeRecordedCalls().empty());
    IKBaseClass* pTwo = pEntry->m_pfnCreateArray(2, nullptr);
    ASSERT_NE(nullptr, pTwo);
    // The cast comes before the indexing because stepping an IKBaseClass pointer would use the
    // base's size and miss the second element. The values 0 and 1 name the elements in the log,
    // where Hook1 before Hook0 shows destruction running from the last element to the first.
    static_cast<KFwHook*>(pTwo)[0].m_uValue = 0;
    static_cast<KFwHook*>(pTwo)[1].m_uValue = 1;
    pEntry->m_pfnDestroyArray(pTwo);
    EXPECT_EQ((std::vector<std::string>{"Hook1.Destroyed", "Hook0.Destroyed"}), KTakeRecordedCalls());
    KSetCallRecording(false);
}

class IKHookTest : public KFrameworkTest
{
protected:
    // Resets the static state as well as installing the callbacks, so each test of this fixture
    // numbers its entities from 1 and starts with a spawn that accepts.
    void SetUp() override
    {
        KFrameworkTest::SetUp();
        KSceneGameLayer& rLayer = KGetSceneGameLayer();
        rLayer.m_pfnEntityCreate = FwEntityCreate;
        rLayer.m_pfnEntityAppend = FwEntityAppend;
        rLayer.m_pfnEntitySpawn = FwEntitySpawn;
        rLayer.m_pfnEntityUnlinkAndDelete = FwEntityDelete;
        s_vEntityCalls.clear();
        s_uNextEntity = 1;
        s_eFwSpawn = EFwSpawn::Accepts;
        s_pFwHookHeld = nullptr;
    }
    // Gives null when the object is of another type than T, so a test checks the result before
    // using it.
    template<class T>
    T* At(std::uint32_t a_uRef) const
    {
        return dynamic_cast<T*>(m_pLoader->ResolveObjectRef(a_uRef));
    }
};

TEST_F(IKHookTest, SpawnEntityMakesTheEntityAtTheNodeOnlyForKindsWithSettings)
{
    ASSERT_EQ(1, Load(KFrameworkFixture().Classes()));
    KFwHook* pHook = At<KFwHook>(KFrameworkFixture::Hook(1));
    CSGLeaf* pLeaf = At<CSGLeaf>(KFrameworkFixture::Leaf(1));
    ASSERT_TRUE(pHook && pLeaf);
    // The x of 2 set here is looked for twice below: in the position the hook reports and as x=2
    // in the logged spawn.
    SetNodePosition(pLeaf, 2.0f, 0.0f, 0.0f);
    pLeaf->UpdateWorldMatrix();
    GfxVector3 vPosition{}, vAxis{};
    pHook->GetPositionAndSize(&vPosition, &vAxis);
    EXPECT_FLOAT_EQ(2.0f, vPosition.x);
    EXPECT_FLOAT_EQ(1.0f, vAxis.z);
    // No settings: nothing is made and the entity stays as it was.
    pHook->m_pEntity = reinterpret_cast<void*>(std::uintptr_t(77));
    EXPECT_FALSE(pHook->SpawnEntity());
    EXPECT_EQ(reinterpret_cast<void*>(std::uintptr_t(77)), pHook->m_pEntity);
    // A hook that already holds an entity refuses to spawn, so the marker 77 has to go before the
    // successful call can be tried.
    pHook->m_pEntity = nullptr;
    const int iSettings = 0;
    // A non-null pointer is all the hook needs to count as having settings; the callbacks do not
    // read what it points to.
    pHook->m_pSettings = &iSettings;
    EXPECT_TRUE(pHook->SpawnEntity());
    EXPECT_EQ(reinterpret_cast<void*>(std::uintptr_t(1)), pHook->m_pEntity);
    EXPECT_EQ((std::vector<std::string>{"Create(1)", "Append(1)", "Spawn(1,x=2,hook=1,scale=1)"}), TakeEntityCalls());
    // A hook that has its entity makes no second one.
    EXPECT_FALSE(pHook->SpawnEntity());
    EXPECT_TRUE(TakeEntityCalls().empty());
}

// A refused spawn keeps no entity: the one made is freed and the next call
// makes another. When the refusing answer destroyed the hook, nothing of it
// is touched (the sanitiser sees any use).
TEST_F(IKHookTest, ARefusedSpawnFreesTheEntityMadeSoTheNextCallTriesAgain)
{
    // The lists differ in their last entry: a living hook frees entity 1 after the refusal, while
    // a destroyed one makes no further call.
    const struct
    {
        const char* m_pWhat;
        EFwSpawn m_eSpawn;
        std::vector<std::string> m_vCalls;
    } aCases[] = {
        {"refused", EFwSpawn::Refuses, {"Create(1)", "Append(1)", "Spawn(1,x=0,hook=5,scale=1)", "Delete(1)"}},
        {"refused, the hook destroyed", EFwSpawn::RefusesDestroyingTheHook,
         {"Create(1)", "Append(1)", "Spawn(1,x=0,hook=5,scale=1)"}},
    };
    const int iSettings = 0;
    for (const auto& r : aCases)
    {
        SCOPED_TRACE(r.m_pWhat);
        s_uNextEntity = 1;
        // An optional is used so that the callback can destroy the hook in mid-call. The hook has
        // no node here, and its spawn position comes out as x=0.
        std::optional<KFwHook> oHook(std::in_place);
        oHook->m_uValue = 5;
        oHook->m_pSettings = &iSettings;
        s_pFwHookHeld = &oHook;
        s_eFwSpawn = r.m_eSpawn;
        EXPECT_FALSE(oHook->SpawnEntity());
        EXPECT_EQ(r.m_vCalls, TakeEntityCalls());
        s_eFwSpawn = EFwSpawn::Accepts;
        // Only a hook that survived the refusal can be asked again.
        if (!oHook)
            continue;
        EXPECT_EQ(nullptr, oHook->m_pEntity);
        EXPECT_TRUE(oHook->SpawnEntity());
        // Number 2 proves that a new entity was made, as number 1 was used up by the refused
        // attempt.
        EXPECT_EQ(reinterpret_cast<void*>(std::uintptr_t(2)), oHook->m_pEntity);
        EXPECT_EQ((std::vector<std::string>{"Create(2)", "Append(2)", "Spawn(2,x=0,hook=5,scale=1)"}), TakeEntityCalls());
    }
    // The optional it pointed at ended with the loop.
    s_pFwHookHeld = nullptr;
}

TEST_F(IKHookTest, SetNodeSwapsTheNodeInTheGraphAndRespawnsTheEntity)
{
    ASSERT_EQ(1, Load(KFrameworkFixture().Classes()));
    KFwHook* pHook = At<KFwHook>(KFrameworkFixture::Hook(0));
    CSGLeaf* pOld = At<CSGLeaf>(KFrameworkFixture::Leaf(0));
    CSGLeaf* pNew = At<CSGLeaf>(KFrameworkFixture::Leaf(4));
    CSGBranch* pBranch = At<CSGBranch>(KFrameworkFixture::Branch);
    ASSERT_TRUE(pHook && pOld && pNew && pBranch);
    ASSERT_EQ(pBranch, pOld->m_pParent);
    const int iSettings = 0;
    pHook->m_pSettings = &iSettings;
    ASSERT_TRUE(pHook->SpawnEntity());
    // Drops the calls of the first spawn, so the next check sees what SetNode does.
    TakeEntityCalls();
    // Its own node: nothing despawned or spawned.
    pHook->SetNode(pOld);
    EXPECT_TRUE(TakeEntityCalls().empty());
    pHook->SetNode(pNew);
    EXPECT_EQ(pNew, pHook->m_pNode);
    // The entity at the old node is deleted before its successor is made, hence Delete(1) ahead of
    // Create(2). NodeChanged stands last because TakeEntityCalls appends it there.
    EXPECT_EQ((std::vector<std::string>{"Delete(1)", "Create(2)", "Append(2)", "Spawn(2,x=0,hook=0,scale=1)", "Hook0.NodeChanged"}),
              TakeEntityCalls());
    EXPECT_EQ(reinterpret_cast<void*>(std::uintptr_t(2)), pHook->m_pEntity);
    EXPECT_EQ(pBranch, pNew->m_pParent);
    EXPECT_EQ(nullptr, pOld->m_pParent);
    // A new node that hangs elsewhere leaves its parent first: leaf 1 moves
    // from the branch to the place of the node it replaces.
    CSGLeaf* pSibling = At<CSGLeaf>(KFrameworkFixture::Leaf(1));
    // Without settings the old entity is still deleted but no new one follows, so the hook ends
    // with a null entity.
    pHook->m_pSettings = nullptr;
    pHook->SetNode(pSibling);
    EXPECT_EQ(pBranch, pSibling->m_pParent);
    EXPECT_EQ(nullptr, pNew->m_pParent);
    EXPECT_EQ(nullptr, pHook->m_pEntity);
    EXPECT_EQ((std::vector<std::string>{"Delete(2)", "Hook0.NodeChanged"}), TakeEntityCalls());
}

TEST_F(IKHookTest, HookLoadOfOtherKindsChangesNoBaseField)
{
    KFwHook oHook;
    oHook.m_u32Flags = 5;
    for (int iKind : {1, 2, 3, 4, 5, 6})
    {
        KMemBytes oBytes(std::vector<std::uint8_t>(20, 0xAB));
        // The qualified name runs the base's Load instead of an override. Had it read any of the
        // 0xAB bytes, the file position would have left 0 and the flags would no longer be 5.
        EXPECT_EQ(1, oHook.IKHook::Load(&oBytes.m_oFile, iKind));
        EXPECT_EQ(0, oBytes.m_oFile.Tell()) << iKind;
        EXPECT_EQ(5u, oHook.m_u32Flags);
        EXPECT_EQ(1, oHook.Prepare(iKind));
    }
    // Kind 0 without a reader: the references become none, the flags read.
    KMemBytes oBytes(oLegacyHookData({oLegacyRef(2, 230, 1), 9, oLegacyRef(3, 230), oLegacyRef(11, 8)}));
    EXPECT_EQ(1, oHook.IKHook::Load(&oBytes.m_oFile, KSaveLevel));
    EXPECT_EQ(9u, oHook.m_u32Flags);
    EXPECT_EQ(nullptr, oHook.m_pNextHook);
    EXPECT_EQ(nullptr, oHook.m_pNode);
    // The same call answered 1 for the kinds 1 to 6 above.
    EXPECT_EQ(0, oHook.Prepare(KSaveLevel));
}

// Each record is tried at every length from 0 to one byte short, each time in three ways: the file
// ends, the record ends inside a longer file, and the same with a reader attached. All must return
// 0.
TEST(IKHookRecords, ABaseRecordCutAtTheFileOrRecordEndFailsItsLoad)
{
    // Each base part alone (the test classes' own values are not read).
    struct SCase
    {
        const char* m_pName;
        std::vector<std::uint8_t> m_vRecord;
        int (*m_pfnLoad)(IKFile* a_pFile);
    };
    const std::uint32_t uNone = oLegacyNoRef;
    oSLegacyGroupRecord oGroup;
    const SCase aCases[] = {
        {"hook", oLegacyHookData({}), [](IKFile* a_pFile) { return KFwHook().IKHook::Load(a_pFile, KSaveLevel); }},
        {"hook life", oLegacyHookLifeData(uNone, uNone, 0),
         [](IKFile* a_pFile) { return KFwHookLife().IKHookLife::Load(a_pFile, KSaveLevel); }},
        {"group life", oLegacyGroupLifeData(uNone, uNone, 0),
         [](IKFile* a_pFile) { return KFwGroupLife().IKGroupLife::Load(a_pFile, KSaveLevel); }},
        {"group", oLegacyGroupData(oGroup), [](IKFile* a_pFile) { return KFwGroup().IKBaseGroup::Load(a_pFile, KSaveLevel); }},
        {"bundle", oLegacyBundleData(uNone, 1, uNone, uNone, uNone),
         [](IKFile* a_pFile) { return CKBundle().Load(a_pFile, KSaveLevel); }},
    };
    // Declared outside the loops so that it outlives the files that point to it.
    CKLoadingManager oReader;
    for (const SCase& rCase : aCases)
    {
        const std::vector<std::uint8_t>& rWhole = rCase.m_vRecord;
        for (std::size_t uCut = 0; uCut < rWhole.size(); ++uCut)
        {
            // The file ends at the cut.
            KMemBytes oShort(std::vector<std::uint8_t>(rWhole.begin(), rWhole.begin() + std::ptrdiff_t(uCut)));
            EXPECT_EQ(0, rCase.m_pfnLoad(&oShort.m_oFile)) << rCase.m_pName << " cut at " << uCut;
            // The record ends at the cut, another record's bytes follow.
            std::vector<std::uint8_t> vFollowed(rWhole.begin(), rWhole.begin() + std::ptrdiff_t(uCut));
            // The padding gives a read past the cut something to find, so the record end is what
            // has to stop it.
            vFollowed.resize(vFollowed.size() + 40, 0xFF);
            KMemBytes oFollowed(vFollowed);
            oFollowed.m_oFile.SetRecordEnd(std::int64_t(uCut));
            EXPECT_EQ(0, rCase.m_pfnLoad(&oFollowed.m_oFile)) << rCase.m_pName << " record cut at " << uCut;
            // The same with a reader resolving by its table: the memory file
            // is read in place.
            KMemBytes oInPlace(vFollowed);
            oInPlace.m_oFile.SetReader(&oReader);
            oInPlace.m_oFile.SetRecordEnd(std::int64_t(uCut));
            EXPECT_EQ(0, rCase.m_pfnLoad(&oInPlace.m_oFile)) << rCase.m_pName << " record cut in place at " << uCut;
        }
        // The uncut record must load, or the failures above would prove nothing about the cuts.
        KMemBytes oWhole(rWhole);
        EXPECT_EQ(1, rCase.m_pfnLoad(&oWhole.m_oFile)) << rCase.m_pName;
        KMemBytes oWholeInPlace(rWhole);
        oWholeInPlace.m_oFile.SetReader(&oReader);
        oWholeInPlace.m_oFile.SetRecordEnd(std::int64_t(rWhole.size()));
        EXPECT_EQ(1, rCase.m_pfnLoad(&oWholeInPlace.m_oFile)) << rCase.m_pName << " in place";
    }
}
