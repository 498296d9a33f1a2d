#pragma once

#include "Legacy/Core/IKLoadingInterfaces.h"

#include <cstdint>
#include <vector>

class IKFile;

// The legacy engine's writer (12, 6; class word 396) of checkpoint (4),
// game-progress (5) and options (6) saves: every object concerned declares
// itself, then the declared objects are written as a saved object list
// ({count; then per object its reference word, the absolute offset of its
// end, its data}) that CKLoadingManager::LoadObjectList reads back. While a
// save runs it is the writing side of references: an object is named by its
// place among the level-wide objects of the loaded level, the game manager
// (which no level holds) by its class word. Main thread only.
class CKSavingManager : public IKSavingInterfaces
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 6;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int IdleState = 4;

    ~CKSavingManager() override;

    // Its own word only.
    bool IsKindOf(std::uint32_t a_uClassWord) const override { return a_uClassWord == ClassWord; }
    void Clear() override {}
    int GetClassCategory() const override { return Category; }
    int GetClassId() const override { return ClassId; }

    // Saves of kinds 4-6 only: appends the object once (the owner is not
    // used).
    void RegisterObject(IKBaseClass* a_pObject, IKBaseClass* a_pOwner) override;
    void SetCurrentSector(int a_iSector) override { m_iCurrentSector = std::int8_t(a_iSector); }
    std::int8_t GetCurrentSector() const override { return m_iCurrentSector; }
    bool IsRegistered(const IKBaseClass* a_pObject) const override;
    int GetState() const override { return m_iState; }
    int WriteObjectRef(IKFile* a_pFile, IKBaseClass* a_pObject) override;
    // The name as a 16-bit length and characters (the graphics library's
    // texture name); a missing resource writes the length 0.
    int WriteNamedRef(IKFile* a_pFile, void* a_pResource) override;

    // 1.
    virtual int Init() { return 1; }
    // Writes a save of kind 4, 5 or 6 at the file's position. 1; 0 when the
    // file takes fewer bytes than the save has (a memory file on a buffer
    // that is not its own), the save is larger than a positive a_iSize
    // (nothing is written then), or the kind is not one of those.
    virtual int SaveGame(IKFile* a_pFile, int a_iKind, int a_iSize);

    // The objects that take part in a save of kind 4, 5 or 6: those the
    // game loop and the core manager declare, in the order SaveGame lists
    // them, with the declarations told that they only list
    // (IsListingOnly). Empty for another kind. Idle again afterwards.
    std::vector<IKBaseClass*> ListParticipants(int a_iKind);
    bool IsListingOnly() const override { return m_bListingOnly; }

    // The reference word of a level-wide object of the loaded level in
    // saves of kinds 4-6; the class word of the registry's game manager
    // when the level does not hold its class; -1 otherwise.
    std::uint32_t GetObjectRef(const IKBaseClass* a_pObject) const;
    int GetMode() const { return m_iMode; }
    int GetDeclaredCount() const { return m_iCount; }

private:
    void FreeDeclared();
    // Steps 1 and 2 of a save: the declared objects in m_ppDeclared.
    void Declare(int a_iKind);

    int m_iState = IdleState;
    std::int8_t m_iCurrentSector = -1;
    IKBaseClass** m_ppDeclared = nullptr;
    int m_iCapacity = 10;
    int m_iCount = 0;
    int m_iMode = KSaveIdle;
    bool m_bListingOnly = false;
};
