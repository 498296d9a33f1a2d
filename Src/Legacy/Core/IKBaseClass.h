#pragma once

#include "Legacy/Core/KClassWord.h"

#include <cstdint>

class IKFile;
class IKTime;

// The root of every legacy object and the chain of abstract bases that give
// it serialisation and a frame life cycle. The order of the virtual
// operations below is the legacy slot order; derived classes append theirs.
//
// Objects are created and destroyed only through the class factory
// (CKCoreFactory). A concrete class answers its registration's category and
// identifier, and IsKindOf compares a class word with its own and then with
// those of its bases, most derived first: `return a_uWord == ClassWord ||
// Base::IsKindOf(a_uWord);`.
class IKBaseClass
{
public:
    virtual ~IKBaseClass() = default;

    // True when the word names this object's class or one of its bases.
    virtual bool IsKindOf(std::uint32_t a_uClassWord) const
    {
        (void)a_uClassWord;
        return false;
    }
    // Returns the object to its empty state, releasing what it owns.
    virtual void Clear() = 0;
    virtual int GetClassCategory() const = 0;
    virtual int GetClassId() const = 0;
    // Messages carry their family in bits 8-15. 0 tells the sender the
    // message was handled; 1 that it was not.
    virtual int OnMessage(int a_iMessage, void* a_pParameter)
    {
        (void)a_iMessage;
        (void)a_pParameter;
        return 1;
    }
    // Hands out an object this object owns or knows. a_pOut is the address
    // of a slot: for a count of 1 the slot (an IKBaseClass*) receives the
    // object; for a larger count the slot holds a table of that many object
    // pointers to fill in order.
    virtual bool QueryObject(int a_iCategory, int a_iClassId, int a_iCount, void* a_pOut)
    {
        (void)a_iCategory;
        (void)a_iClassId;
        (void)a_iCount;
        (void)a_pOut;
        return false;
    }

    // The class word of this object (identifier * 64 + category).
    std::uint32_t GetClassWord() const
    {
        return KMakeClassWord(std::uint32_t(GetClassCategory()), std::uint32_t(GetClassId()));
    }
};

// What is being loaded or saved: the kind passed to DeclareSave, Save, Load
// and Prepare.
enum EKSaveKind : int
{
    KSaveLevel = 0,
    KSaveGame = 1,
    KSaveLevelLoc = 2,
    KSaveGlobalLoc = 3,
    KSaveCheckpoint = 4,
    KSaveProgress = 5,
    KSaveOptions = 6,
    KSaveIdle = 7 // the saving manager's idle state
};

// How a class's objects are stored when a level is loaded.
enum EKStorageMode : std::uint8_t
{
    KStorageFoundByQuery = 0, // created or owned elsewhere, found through QueryObject
    KStorageSectorsFollow = 1, // level-wide objects first, each sector's after the previous sectors'
    KStorageSectorsShare = 2 // all sectors share the slots after the level-wide objects
};

class IKSerializable : public IKBaseClass
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(12, 0);

    bool IsKindOf(std::uint32_t a_uClassWord) const override { return a_uClassWord == ClassWord; }
    // Declares to the saving manager every object taking part in a save of
    // this kind (this one and what it owns).
    virtual int DeclareSave(int a_iKind) = 0;
    // Write and read this object's data for a kind; 1 on success.
    virtual int Save(IKFile* a_pFile, int a_iKind) = 0;
    virtual int Load(IKFile* a_pFile, int a_iKind) = 0;
    // Called on every object once all objects of a file were read.
    virtual int Prepare(int a_iKind)
    {
        (void)a_iKind;
        return 1;
    }
    virtual std::uint8_t GetStorageMode() const { return KStorageSectorsFollow; }
};

class IKUpdatable : public IKSerializable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 15);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    virtual void Start() = 0;
    virtual void Restart() {}
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Update(IKTime* a_pTime) = 0;
};

class IKModule : public IKUpdatable
{
public:
    static constexpr std::uint32_t ClassWord = KMakeClassWord(KInterfaceCategory, 12);

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKUpdatable::IsKindOf(a_uClassWord);
    }
    std::uint8_t GetStorageMode() const override { return KStorageFoundByQuery; }
    // 1 on success.
    virtual int Init(void* a_pStartParams) = 0;
    virtual void Shutdown() = 0;
    virtual void BeginFrame(IKTime* a_pTime) = 0;
    virtual void EndFrame(IKTime* a_pTime) = 0;
    virtual void ReleaseLevel() {}
    // Two further hooks, without behaviour in this engine.
    virtual void ModuleHook2() {}
    virtual void ModuleHook3() {}
};
