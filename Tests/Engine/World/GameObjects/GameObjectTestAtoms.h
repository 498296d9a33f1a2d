#pragma once

#include "Engine/World/GameObjects/oCGameObject.h"
#include "Engine/World/GameObjects/oCGoComponent.h"
#include "Engine/World/GameObjects/oIGameLeaf.h"

#include <functional>
#include <string>
#include <vector>

// Atoms, components and objects the game-object tests share. Each records
// the life-cycle calls it receives as "<call>:<name>" in one log, in order.
std::vector<std::string>& GoTestLog();

class oCGoTestAtom : public oIGameLeaf
{
public:
    explicit oCGoTestAtom(const char* a_szName) : m_sName(a_szName) {}
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    void GameNotify() override;
    void GameUpdate(const oSTime& a_rTime) override;

    std::string m_sName;
};

// A component with three reflected floats: m_fSpeed (plain), m_fLocked
// (whose mode record says Disabled) and m_fHidden (read-only for editing).
class oCGoTestComponent : public oCGoComponent
{
    oMETA_CLASS_DECLARE(oCGoTestComponent);

public:
    static constexpr std::uint32_t ClassId = 0x7E57C001;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoTestComponent() = default;
    explicit oCGoTestComponent(const char* a_szTag, bool a_bWantsUpdate = false)
        : m_sTag(a_szTag), m_bWantsUpdate(a_bWantsUpdate)
    {
    }
    void GameRegister() override;
    void OnPostGameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    void GameNotify() override;
    void GameUpdate(const oSTime& a_rTime) override;
    bool WantsGameUpdate() const override;

    std::string m_sTag;
    bool m_bWantsUpdate = false;
    // Run at the end of GameUpdate and GameStart when set (a copy: it may
    // destroy this component).
    std::function<void()> m_fnOnUpdate;
    std::function<void()> m_fnOnStart;
    float m_fSpeed = 0.0f;
    float m_fLocked = 0.0f;
    float m_fHidden = 0.0f;
};

// A game object with the same three reflected floats and an embedded
// (member) component.
class oCGoTestObject : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCGoTestObject);

public:
    static constexpr std::uint32_t ClassId = 0x7E57C002;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoTestObject() = default;
    explicit oCGoTestObject(const char* a_szName) { SetName(oCString(a_szName)); }

    float m_fSpeed = 0.0f;
    float m_fLocked = 0.0f;
    float m_fHidden = 0.0f;
    oCGoTestComponent m_oEmbedded{"E"};
};

// A stand-in scene for pointer look-ups: while it lives, objects stamped
// with it (Add) are found by name in the "scene" scope and in their level
// (all in one). Only one at a time.
class oCGoTestScene
{
public:
    oCGoTestScene();
    ~oCGoTestScene();
    oCGoTestScene(const oCGoTestScene&) = delete;
    oCGoTestScene& operator=(const oCGoTestScene&) = delete;
    void Add(oCGameObject& a_rObject);

    oCTVector<oCGameObject*> m_vpObjects;
    // The object the scene's one level is embedded in, or null.
    oCGameObject* m_pOwningObject = nullptr;
    // The pointers of the scene's save contexts, in order.
    oCTVector<const oIGoPtr*> m_vpSavedPointers;

private:
    // The look-ups installed before (the game library's), put back at the end.
    const struct oSGoPtrSceneScopes* m_pPreviousScopes = nullptr;
};
