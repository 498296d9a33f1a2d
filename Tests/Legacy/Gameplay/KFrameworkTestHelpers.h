/*
 * Supplies hook, life, group and component classes for tests that log their calls as text and
 * mostly carry one small value, plus a writer that turns object pointers back into reference words
 * and a fixture that loads levels from records. Load builds a level file in memory and imports it
 * through a fresh loader; Saved then runs an object's Save against that same loader, so written
 * references can be matched with the loaded objects. The fixture and the registry share one life
 * service, made in SetUp and taken out of the registry before it is destroyed.
 */
#pragma once

#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKLoadingManager.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KFileTestHelpers.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Core/IKComponent.h"
#include "Legacy/Services/KServiceRecord.h"
#include "Legacy/Gameplay/Framework/IKGroup.h"
#include "Legacy/Gameplay/Framework/IKGroupLife.h"
#include "Legacy/Gameplay/Framework/IKHook.h"
#include "Legacy/Gameplay/Framework/IKHookLife.h"
#include "Legacy/Services/CKServiceLife.h"
#include "Legacy/Scene/KSceneTestHelpers.h"
#include "Tools/LegacyRecords/oLegacyFrameworkRecords.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// Test classes of the hook framework; each records its calls in the legacy
// call record as "<Name><value>.<operation>". Their own records follow the
// framework's base record: a 32-bit value.

template<int TClassId>
class KTFwHook : public IKHook
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(2, TClassId);

    // The members still exist while the destructor body runs, so the record carries the hook's
    // value, for example "Hook7.Destroyed" for a value of 7.
    ~KTFwHook() override { Note("Destroyed"); }
    bool IsKindOf(std::uint32_t a_uWord) const override { return a_uWord == ClassWord || IKHook::IsKindOf(a_uWord); }
    void Clear() override { Note("Release"); }
    int GetClassId() const override { return TClassId; }
    int DeclareSave(int a_iKind) override
    {
        Note("Reset(" + std::to_string(a_iKind) + ")");
        return 1;
    }
    int Save(IKFile* a_pFile, int a_iKind) override
    {
        // The base part comes first and the value after it, the order in which Load reads them
        // back. For kinds other than KSaveLevel only the base part is written.
        IKHook::Save(a_pFile, a_iKind);
        if (a_iKind == KSaveLevel)
            a_pFile->WriteValues(&m_uValue, 4, 1);
        return 1;
    }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        if (!IKHook::Load(a_pFile, a_iKind))
            return 0;
        // Other kinds than KSaveLevel answer 1 without touching the value. For KSaveLevel
        // KRecordHolds is asked first; if it says no, the read is skipped, m_uValue keeps its old
        // number and the load answers 0.
        return a_iKind != KSaveLevel || (KRecordHolds(a_pFile, 4) && a_pFile->ReadValues(&m_uValue, 4, 1) == 4) ? 1 : 0;
    }
    const void* GetEntitySettings() override { return m_pSettings; }
    void OnNodeChanged(CSGLeaf*) override { Note("NodeChanged"); }
    IKComponent* GetComponent(std::uint32_t a_uWord) override
    {
        return m_pComponent && m_pComponent->IsKindOf(a_uWord) ? m_pComponent : nullptr;
    }
    // The value is read at the time of the call, so anything noted before Load has filled it in
    // appears under "Hook0".
    void Note(const std::string& a_rWhat) const { KRecordCall("Hook" + std::to_string(m_uValue) + "." + a_rWhat); }

    std::uint32_t m_uValue = 0;
    // Both pointers are set from outside and are not freed here, so what they point to must
    // outlive its use through the hook.
    const void* m_pSettings = nullptr;
    IKComponent* m_pComponent = nullptr;
};
using KFwHook = KTFwHook<230>;
using KFwOtherHook = KTFwHook<231>;

// The life callbacks of both kinds of life, named by a prefix.
template<class TBase>
class KTFwLife : public TBase
{
public:
    bool IsKindOf(std::uint32_t a_uWord) const override
    {
        // One template serves both bases: the category comes from TBase, giving (3, 230) for the
        // hook life and (5, 230) for the group life. Words of the base classes still match through
        // the second half.
        return a_uWord == KMakeClassWord(TBase::Category, 230) || TBase::IsKindOf(a_uWord);
    }
    void Clear() override { Note("Release"); }
    int GetClassId() const override { return 230; }
    int GetGroupClassId() const override { return 230; }
    int DeclareSave(int a_iKind) override
    {
        Note("Reset(" + std::to_string(a_iKind) + ")");
        return 1;
    }
    int Save(IKFile* a_pFile, int a_iKind) override
    {
        TBase::Save(a_pFile, a_iKind);
        if (a_iKind == KSaveLevel)
            a_pFile->WriteValues(&m_uValue, 4, 1);
        return 1;
    }
    int Load(IKFile* a_pFile, int a_iKind) override
    {
        if (!TBase::Load(a_pFile, a_iKind))
            return 0;
        return a_iKind != KSaveLevel || (KRecordHolds(a_pFile, 4) && a_pFile->ReadValues(&m_uValue, 4, 1) == 4) ? 1 : 0;
    }
    // The callbacks only leave a record and do not call the base, so a test sees the order of
    // calls and nothing else happens.
    void Start() override { Note("Start"); }
    void Restart() override { Note("Restart"); }
    void Stop() override { Note("Stop"); }
    void Pause() override { Note("Pause"); }
    void Resume() override { Note("Resume"); }
    void Update(IKTime*) override { Note("Update"); }
    void Note(const std::string& a_rWhat) const
    {
        KRecordCall(std::string(TBase::Category == 3 ? "Life" : "GroupLife") + std::to_string(m_uValue) + "." + a_rWhat);
    }
    std::uint32_t m_uValue = 0;
};
using KFwHookLife = KTFwLife<IKHookLife>;
using KFwGroupLife = KTFwLife<IKGroupLife>;

// A group of hooks of kind T (4, TClassId) whose record is the group's alone.
// AcceptsHook refuses hooks whose flag bit 0 is set.
template<class THook, int TClassId>
class KTFwGroup : public IKGroup<THook>
{
public:
    bool IsKindOf(std::uint32_t a_uWord) const override
    {
        return a_uWord == KMakeClassWord(4, TClassId) || IKGroup<THook>::IsKindOf(a_uWord);
    }
    // The base depends on THook, so ClearGroup is found only through this->. Unlike the hooks and
    // lives, a group leaves no "Release" record.
    void Clear() override { this->ClearGroup(); }
    int GetClassId() const override { return TClassId; }
    int GetParentClassId() const override { return 1; }
    int DeclareSave(int a_iKind) override
    {
        KRecordCall("Group" + std::to_string(TClassId) + ".Reset(" + std::to_string(a_iKind) + ")");
        return IKGroup<THook>::DeclareSave(a_iKind);
    }
    // Save and Load must skip the same kinds: outside KSaveLevel neither touches the file and both
    // answer 1, so the read position stays in step.
    int Save(IKFile* a_pFile, int a_iKind) override { return a_iKind == KSaveLevel ? IKGroup<THook>::Save(a_pFile, a_iKind) : 1; }
    int Load(IKFile* a_pFile, int a_iKind) override { return a_iKind == KSaveLevel ? IKGroup<THook>::Load(a_pFile, a_iKind) : 1; }
    // Flags of 2 are accepted and flags of 3 refused. The hook must not be null.
    bool AcceptsHook(IKHook* a_pHook) override { return !(a_pHook->m_u32Flags & 1); }
};
using KFwGroup = KTFwGroup<IKHook, 230>;
using KFwHookGroup = KTFwGroup<KFwHook, 231>;

// A component (6, 230) whose record is a float.
class KFwComponent : public IKComponent
{
public:
    bool IsKindOf(std::uint32_t a_uWord) const override
    {
        return a_uWord == KMakeClassWord(6, 230) || IKComponent::IsKindOf(a_uWord);
    }
    void Clear() override {}
    int GetClassId() const override { return 230; }
    int DeclareSave(int) override { return 1; }
    // The kind is ignored, so the four bytes of the float are written for every kind, and Load
    // likewise reads them for every kind.
    int Save(IKFile* a_pFile, int) override { return a_pFile->WriteValues(&m_fValue, 4, 1) == 4 ? 1 : 0; }
    int Load(IKFile* a_pFile, int) override { return a_pFile->ReadValues(&m_fValue, 4, 1) == 4 ? 1 : 0; }
    float m_fValue = 0.0f;
};

// The writing side of references for tests: an object of the loaded level
// is written as its reference word, null as -1; every registration is
// recorded as "Register(<class word>)".
class KFwRefWriter : public IKSavingInterfaces
{
public:
    explicit KFwRefWriter(const CKLoadingManager* a_pLoader) : m_pLoader(a_pLoader) {}
    void Clear() override {}
    int GetClassCategory() const override { return 12; }
    int GetClassId() const override { return 6; }
    void RegisterObject(IKBaseClass* a_pObject, IKBaseClass* a_pOwner) override
    {
        // An object registered as its own owner gets the ending ",self)", so a test can tell it
        // from one registered under another owner. The object must not be null.
        KRecordCall("Register(" + std::to_string(a_pObject->GetClassWord()) + (a_pOwner == a_pObject ? ",self)" : ")"));
    }
    // Searches the slots of the object's class for the same pointer; found in slot 2, it gives the
    // reference word with index 2. A missing loader, a class the loader does not have and an
    // object in no slot all give KNoObjectRef.
    std::uint32_t Word(const IKBaseClass* a_pObject) const
    {
        if (!a_pObject || !m_pLoader)
            return KNoObjectRef;
        const auto* pClass = m_pLoader->FindClass(std::uint32_t(a_pObject->GetClassCategory()), std::uint32_t(a_pObject->GetClassId()));
        for (std::uint32_t i = 0; pClass && i < pClass->m_uCapacity; ++i)
            if (pClass->At(i) == a_pObject)
                return KMakeObjectRef(std::uint32_t(a_pObject->GetClassCategory()), std::uint32_t(a_pObject->GetClassId()), i);
        return KNoObjectRef;
    }
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override
    {
        const std::uint32_t uWord = Word(a_pObject);
        return a_pFile->Write(&uWord, 4);
    }
    int WriteNamedRef(IKFile*, void*) override { return 0; }

private:
    // Not owned; the loader has to live as long as the writer is used.
    const CKLoadingManager* m_pLoader;
};

// Loads levels of framework test classes with a life service, the scene's
// stand-ins recording (KSceneTest starts the graphics library, so nodes
// have frames).
class KFrameworkTest : public KSceneTest
{
protected:
    void SetUp() override
    {
        KSceneTest::SetUp();
        m_pService = dynamic_cast<CKServiceLife*>(oGetLegacyFactory()->Create(1, 1));
        ASSERT_NE(nullptr, m_pService);
        // The find function below captures nothing, so it reaches the service through this static
        // copy.
        s_pService = m_pService;
        oGetLegacyYellowPages()->SetServiceManager(m_pService);
        oGetLegacyYellowPages()->SetFindService(
            [](IKBaseClass*, int a_iClassId) -> IKBaseClass* { return a_iClassId == 1 ? s_pService : nullptr; });
    }
    void TearDown() override
    {
        oGetLegacyYellowPages()->SetSavingManager(nullptr);
        oGetLegacyYellowPages()->SetCurrentLoadingManager(nullptr);
        // The service is cleared while the loader still exists, and the registry drops both its
        // service entries before the factory destroys the service, so no entry is left pointing to
        // a destroyed one.
        m_pService->Clear();
        m_pLoader.reset();
        oGetLegacyYellowPages()->SetServiceManager(nullptr);
        oGetLegacyYellowPages()->SetFindService(nullptr);
        oGetLegacyFactory()->Destroy(m_pService);
        s_pService = nullptr;
        KSceneTest::TearDown();
    }
    // LoadLevel with this test's loader as the registry's current one (so
    // reports name object indices).
    int Load(const std::vector<oSLegacyClassRecords>& a_rClasses)
    {
        // Releasing first means the old loader is gone before the new one is constructed; plain
        // assignment would have both alive for a moment.
        m_pLoader.reset();
        m_pLoader = std::make_unique<CKLoadingManager>();
        oGetLegacyYellowPages()->SetCurrentLoadingManager(m_pLoader.get());
        m_vFile = oBuildLegacyLevelFile(1, 0, a_rClasses);
        KMemBytes oBytes(m_vFile);
        return m_pLoader->ImportLevelFile(&oBytes.m_oFile, 1);
    }
    // The object's record as its Save writes it for kind 0 through the test
    // writer.
    std::vector<std::uint8_t> Saved(IKSerializable* a_pObject)
    {
        // Declared before oOut so that it outlives the file that points to it. Before any Load the
        // loader is null and every reference is written as none.
        KFwRefWriter oWriter(m_pLoader.get());
        KMemBytes oOut({});
        oOut.m_oFile.SetWriter(&oWriter);
        // EXPECT rather than ASSERT, since ASSERT returns without a value and this function has
        // one to return.
        EXPECT_EQ(1, a_pObject->Save(&oOut.m_oFile, KSaveLevel));
        return oOut.Used();
    }

    CKServiceLife* m_pService = nullptr;
    static inline CKServiceLife* s_pService = nullptr;
};
