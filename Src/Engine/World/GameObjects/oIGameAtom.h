#pragma once

#include "Kernel/Containers/oCTTinyNode.h"
#include "Engine/World/GameObjects/oISynchronizable.h"

#include <cstdint>

struct oSCheckReport;
struct oSTime;

// The class-name fix-up of the game-atom classes: when the stored class name
// is a_szStored and (unless a_szExpected is null) the class the current
// chain expects there is a_szExpected, the stored name becomes a_szNew with
// that class's id and version 1.0, and a_iSkip further classes of the chain
// pass unchecked. False, nothing changed, otherwise.
bool oGoReplaceStoredClass(oSClassRenameContext& a_rContext, const char* a_szStored, const char* a_szExpected,
                           const char* a_szNew, std::int32_t a_iSkip);

// Everything a game scene runs through the life cycle: game objects and
// their components. An atom is registered between GameRegister and
// GameUnregister and started between GameStart and GameStop; the two flags
// are the only record. Overrides call the base operation, so the flags stay
// true.
//
// The tiny node is the atom's link in its composite's member list (all-ones
// while it is in none).
class oIGameAtom : public oISynchronizable, public oCTTinyNode<oIGameAtom>
{
    oMETA_CLASS_DECLARE(oIGameAtom);

public:
    static constexpr std::uint32_t ClassId = 45428;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The synchronisation block; nothing from a file whose stored version of
    // this class has minor 0 (the atom stays unsynchronised).
    bool Serialize(oISerializer& a_rSerializer) override;
    // Old files stored the serialisable class where the synchronisable one
    // now stands.
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    // Sets the registered flag, then builds the synchronisation field list.
    virtual void GameRegister();
    virtual void OnPostGameRegister() {}
    virtual void GameUnregister() { m_bRegistered = false; }
    // Adds what is wrong with the atom's data to the report. a_uLevel is the
    // depth asked for: 0 the data check, 2 the save check.
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/) {}
    virtual void GameStart() { m_bStarted = true; }
    virtual void GameStop() { m_bStarted = false; }
    virtual void GameNotify() {}
    // a_rTime is the scene's time.
    virtual void GameUpdate(const oSTime& /*a_rTime*/) {}
    virtual bool WantsGameUpdate() const { return false; }
    // The word of a game leaf; an atom that is no leaf answers 0 and ignores
    // writes.
    virtual std::uint32_t GetLeafWord() const { return 0; }
    virtual void SetLeafWord(std::uint32_t /*a_uWord*/) {}
    virtual void ClearLeafWord() {}

    bool IsRegistered() const { return m_bRegistered != 0; }
    bool IsStarted() const { return m_bStarted != 0; }

protected:
    std::uint8_t m_bRegistered = 0;
    std::uint8_t m_bStarted = 0;
};
