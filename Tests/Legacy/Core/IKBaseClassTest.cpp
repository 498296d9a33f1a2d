/*
 * Checks how objects are named by packed 32-bit words and what the core interfaces answer when a
 * class leaves an optional method alone. A category, a class id and an index go into one word, and
 * IsKindOf compares such words up through the base classes, so code that holds only an IKBaseClass
 * pointer can tell what it has. The two local classes are stubs with fixed answers; each adds its
 * own word in front of those its bases accept.
 */
#include "Legacy/Core/IKBaseClass.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KClassWord.h"

#include "KLegacyTestObjects.h"

#include <gtest/gtest.h>

namespace
{
// ClassWord, GetClassCategory and GetClassId state the same identity and must change together:
// class 2 of category 0 packs to 2 * 64 + 0 = 128, which the tests expect from both IsKindOf and
// GetClassWord.
class CKModelTestModule : public IKModule
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(0, 2);
    // The call to the base keeps the chain whole; without it the module would answer to 128 only
    // and no longer to 12, 830 and 1022.
    bool IsKindOf(std::uint32_t a_uWord) const override { return a_uWord == ClassWord || IKModule::IsKindOf(a_uWord); }
    void Clear() override {}
    int GetClassCategory() const override { return 0; }
    int GetClassId() const override { return 2; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
    void Start() override {}
    void Stop() override {}
    void Pause() override {}
    void Resume() override {}
    void Update(IKTime*) override {}
    int Init(void*) override { return 1; }
    void Shutdown() override {}
    void BeginFrame(IKTime*) override {}
    void EndFrame(IKTime*) override {}
};

class CKModelTestSerializable : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 17);
    bool IsKindOf(std::uint32_t a_uWord) const override
    {
        return a_uWord == ClassWord || IKSerializable::IsKindOf(a_uWord);
    }
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 17; }
    int DeclareSave(int) override { return 1; }
    int Save(IKFile*, int) override { return 1; }
    int Load(IKFile*, int) override { return 1; }
};
} // namespace

TEST(KClassWord, WordsPackAndUnpack)
{
    // The category takes the low 6 bits, the class id the next 11 and the index the top 15. So
    // 12/5#3 is 12 + 5 * 64 + 3 * 131072 = 393548, and 2/2047#32767 sets every bit above the
    // category.
    const struct
    {
        std::uint32_t m_uCategory, m_uClassId, m_uIndex, m_uWord;
    } aCases[] = {
        {12, 5, 3, 393548}, {12, 1, 0, 76},    {12, 5, 0, 332},    {12, 6, 0, 396},     {12, 7, 0, 460},
        {12, 0, 0, 12},     {4, 0, 0, 4},      {1, 0, 0, 1},       {62, 15, 0, 1022},   {62, 12, 0, 830},
        {62, 5, 0, 382},    {62, 36, 0, 2366}, {62, 37, 0, 2430},  {0, 1, 0, 64},       {1, 1, 0, 65},
        {4, 1, 0, 68},      {12, 4, 0, 268},   {12, 9, 0, 588},    {12, 17, 0, 1100},   {12, 47, 0, 3020},
        {12, 49, 0, 3148},  {12, 96, 0, 6156}, {12, 97, 0, 6220},  {14, 3, 1, 131278},  {2, 2047, 32767, 0xFFFFFFC2u},
    };
    for (const auto& rCase : aCases)
    {
        const std::uint32_t uWord = KMakeObjectRef(rCase.m_uCategory, rCase.m_uClassId, rCase.m_uIndex);
        EXPECT_EQ(rCase.m_uWord, uWord) << rCase.m_uCategory << "/" << rCase.m_uClassId << "#" << rCase.m_uIndex;
        EXPECT_EQ(rCase.m_uCategory, KRefCategory(uWord));
        EXPECT_EQ(rCase.m_uClassId, KRefClassId(uWord));
        EXPECT_EQ(rCase.m_uIndex, KRefIndex(uWord));
        EXPECT_EQ(KMakeClassWord(rCase.m_uCategory, rCase.m_uClassId), KRefClassWord(uWord));
    }
    // The first object of a class is named by the class word; the largest
    // index stays clear of the no-object word.
    EXPECT_EQ(KMakeClassWord(12, 5), KMakeObjectRef(12, 5, 0));
    EXPECT_NE(KNoObjectRef, KMakeObjectRef(14, 2047, KMaxObjectIndex));
}

TEST(IKBaseClass, IsKindOfFollowsTheChain)
{
    CKModelTestModule oModule;
    CKModelTestSerializable oSerializable;
    KTestReader oReader;
    KTestWriter oWriter;
    // Both stubs accept 12, but 830 and 1022 (62/12 and 62/15) belong to modules alone. The reader
    // and the writer each know their own word, 2366 or 2430, and refuse the other's.
    const struct
    {
        const IKBaseClass* m_pObject;
        std::uint32_t m_uWord;
        bool m_bKind;
    } aCases[] = {
        {&oModule, 128, true},        {&oModule, 830, true},        {&oModule, 1022, true},
        {&oModule, 12, true},         {&oModule, 2366, false},      {&oModule, 1100, false},
        {&oSerializable, 1100, true}, {&oSerializable, 12, true},   {&oSerializable, 1022, false},
        {&oSerializable, 830, false}, {&oReader, 2366, true},       {&oReader, 12, false},
        {&oReader, 2430, false},      {&oWriter, 2430, true},       {&oWriter, 2366, false},
    };
    for (const auto& rCase : aCases)
        EXPECT_EQ(rCase.m_bKind, rCase.m_pObject->IsKindOf(rCase.m_uWord)) << rCase.m_uWord;
    EXPECT_EQ(128u, oModule.GetClassWord());
}

TEST(IKBaseClass, DefaultsOfTheOptionalSlots)
{
    CKModelTestModule oModule;
    CKModelTestSerializable oSerializable;
    // Starts on a real object, so that a query that fails but still overwrites the pointer would
    // show.
    IKBaseClass* pOut = &oModule;
    EXPECT_EQ(1, oModule.OnMessage(0x1201, nullptr));
    EXPECT_FALSE(oModule.QueryObject(12, 5, 1, &pOut));
    EXPECT_EQ(&oModule, pOut);
    EXPECT_EQ(1, oSerializable.Prepare(KSaveLevel));
    EXPECT_EQ(KStorageSectorsFollow, oSerializable.GetStorageMode());
    EXPECT_EQ(KStorageFoundByQuery, oModule.GetStorageMode());
    KTestWriter oWriter;
    EXPECT_EQ(-1, oWriter.GetCurrentSector());
    EXPECT_FALSE(oWriter.IsRegistered(&oModule));
    EXPECT_EQ(0, oWriter.Reserved());
    EXPECT_EQ(1, oWriter.GetState());
}
