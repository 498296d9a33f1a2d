#pragma once

#include <functional>
#include "Engine/World/Levels/oSLevelManager.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/World/GameObjects/States/oIGoState.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>
#include <string>

// A state holding one number.
class oCGoTestState : public oIGoState
{
    oMETA_CLASS_DECLARE(oCGoTestState);

public:
    static constexpr std::uint32_t ClassId = 0x7E57D001;
    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& a_rSerializer) override;

    std::int32_t m_iValue = 0;
};

// Another state class, derived from the first.
class oCGoTestOtherState : public oCGoTestState
{
    oMETA_CLASS_DECLARE(oCGoTestOtherState);

public:
    static constexpr std::uint32_t ClassId = 0x7E57D002;
    oMETA_CLASS_VIRTUALS()
};

// "<name> " for every LoadState of a test state object, in order.
std::string& GoStateLoadLog();

// A game object whose condition is one number, saved in a state of the
// class m_pStateClass names (oCGoTestState unless a test changes it; null:
// no state). Counts its LoadState calls.
class oCGoTestStateObject : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCGoTestStateObject);

public:
    static constexpr std::uint32_t ClassId = 0x7E57D003;
    oMETA_CLASS_VIRTUALS()

    oCGoTestStateObject();

    oIMetaClass* GetSaveStateClass() const override { return m_pStateClass; }
    void SaveState(oIGoState* a_pState) override;
    void LoadState(oIGoState* a_pState) override;

    std::int32_t m_iValue = 0;
    std::int32_t m_iLoads = 0;
    oIMetaClass* m_pStateClass = nullptr;
    // Called by LoadState after it took the value (tests acting from inside
    // a state being applied); the object may be gone when it returns.
    std::function<void(oCGoTestStateObject&)> m_fnOnLoad;
};

// A scene whose levels are named by their identifiers' short ids.
class oCGoStateTestScene
{
public:
    ~oCGoStateTestScene()
    {
        (void)m_oScene.GetLevelManager().UnloadAll(); // a teardown goes on
    }

    oSLoadedLevel* NewLevel(const char* a_pszShortId);
    // A new object of class C made through its meta class, named, added to
    // the level (so registered in the scene).
    template <class C>
    static C* Add(oSLoadedLevel* a_pRecord, const char* a_pszName)
    {
        auto* pObject = static_cast<C*>(oCreateSerializable(C::GetStaticMetaClass()));
        pObject->SetName(oCString(a_pszName));
        a_pRecord->m_oLevel.AddObject(pObject);
        return pObject;
    }
    static oCGoTestStateObject* AddValue(oSLoadedLevel* a_pRecord, const char* a_pszName, std::int32_t a_iValue);

    oCGameScene m_oScene;
};
