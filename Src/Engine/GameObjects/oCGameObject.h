#pragma once

#include "Common/Files/oISerializable.h"
#include "Common/Kernel/Math/oContainerElements.h"
#include "Common/Kernel/Text/oCTString.h"
#include "Common/Kernel/Time/oSTime.h"

#include <cstdint>

class oCGameLevel;
class oCGameScene;
class oIGame;
struct oSCheckReport;

// A game object: a named, stored object of a level that a game scene runs
// through its life cycle. Levels own their objects; the level, its owner
// (the game) and the scene are stamped on the object by the level and the
// scene and are never owned by it.
//
// Life cycle as the scene drives it: GameRegister (registered) ->
// OnPostGameRegister (after every completed load) -> GameNotify -> GameStart
// (started; an object that wants updates then gets GameUpdate every frame)
// -> GameStop -> GameNotify -> GameUnregister. Derived classes call the base
// operation where they override one, so the marks stay true.
class oCGameObject : public oISerializable
{
    oMETA_CLASS_DECLARE(oCGameObject);

public:
    static constexpr std::uint32_t ClassId = 6034;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // The name, under "m_sName".
    bool Serialize(oISerializer& a_rSerializer) override;

    virtual void GameRegister() { m_bRegistered = true; }
    virtual void OnPostGameRegister() {}
    virtual void GameNotify() {}
    virtual void GameStart() { m_bStarted = true; }
    virtual void GameUpdate(const oSTime& /*a_rTime*/) {}
    virtual void GameStop() { m_bStarted = false; }
    virtual void GameUnregister() { m_bRegistered = false; }
    // Adds what is wrong with the object's data to the report; a_uLevel is
    // the depth of the check asked for.
    virtual void CheckData(std::uint32_t /*a_uLevel*/, oSCheckReport& /*a_rReport*/) {}

    const oCString& GetName() const { return m_sName; }
    // Sets the name as it stands; levels keep names unique through
    // oCGameLevel::RenameObject.
    void SetName(const oCString& a_rsName) { m_sName = a_rsName; }

    oCGameLevel* GetLevel() const { return m_pLevel; }
    oIGame* GetOwner() const { return m_pOwner; }
    oCGameScene* GetScene() const { return m_pScene; }
    void SetLevel(oCGameLevel* a_pLevel) { m_pLevel = a_pLevel; }
    void SetOwner(oIGame* a_pOwner) { m_pOwner = a_pOwner; }
    void SetScene(oCGameScene* a_pScene) { m_pScene = a_pScene; }

    bool IsRegistered() const { return m_bRegistered; }
    bool IsStarted() const { return m_bStarted; }
    // Whether the started object gets GameUpdate every frame.
    bool WantsUpdate() const { return m_bWantsUpdate; }
    void SetWantsUpdate(bool a_bWants) { m_bWantsUpdate = a_bWants; }
    // Objects created at run time carry the transient mark; a level drops
    // them before it is written.
    bool IsTransient() const { return m_bTransient; }
    void SetTransient(bool a_bTransient) { m_bTransient = a_bTransient; }

protected:
    oCString m_sName;
    oCGameLevel* m_pLevel = nullptr;
    oIGame* m_pOwner = nullptr;
    oCGameScene* m_pScene = nullptr;
    bool m_bRegistered = false;
    bool m_bStarted = false;
    bool m_bWantsUpdate = false;
    bool m_bTransient = false;
};

oCONTAINER_OBJECT_POINTER(oCGameObject);
