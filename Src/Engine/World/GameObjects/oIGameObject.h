#pragma once

#include "Kernel/Math/oCColor.h"
#include "Engine/World/GameObjects/oIGameComposite.h"
#include "Engine/World/GameObjects/oIGameNamedEventReceiver.h"
#include "Engine/World/GameObjects/Pointers/oIGoPtrOwner.h"

#include <cstdint>

class oCBox3;
class oCGameLevel;
class oCGameScene;
class oIDebugDrawer;
class oIEngineGame;

// What the debug drawing of game objects is asked to draw.
struct oSDebugDrawContext
{
    // Either set: DrawBounds draws the bounds in m_cColor.
    std::uint8_t m_u8DrawBounds = 0;
    std::uint8_t m_u8Selected = 0;
    // Set for the object being edited.
    std::uint8_t m_u8Edited = 0;
    oCColor m_cColor;
};

// The interface of every game object: a composite game atom that holds
// game-object pointers (answering their look-ups), receives named events and
// belongs to a scene and a level. The three context words
// are stamped by the level and the scene and never owned: the scene word
// (the game the scene hands to the objects of a level when it joins; the
// object copies it into its components), the scene, the level.
class oIGameObject : public oIGameComposite, public oIGoPtrOwner, public oIGameNamedEventReceiver
{
    oMETA_CLASS_DECLARE(oIGameObject);

public:
    static constexpr std::uint32_t ClassId = 6033;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    ~oIGameObject() override;

    // Stored files named the composite's place "oIGameAtom".
    bool FixupClassName(oSClassRenameContext& a_rContext) override;

    virtual void SetVisible(bool a_bVisible) = 0;
    virtual bool IsVisible() const = 0;
    virtual void SetDebugDisplay(bool a_bOn) = 0;
    virtual bool GetDebugDisplay() const = 0;
    virtual void SetAuxiliaryFlag(bool a_bOn) = 0;
    virtual bool GetAuxiliaryFlag() const = 0;
    virtual void SetLevelOwned(bool a_bOwned) = 0;
    virtual void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) = 0;
    virtual void DrawBounds(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) = 0;
    virtual void GetBounds(oCBox3& a_rOut) const = 0;

    oIEngineGame* GetOwner() const { return m_pOwner; }
    oCGameScene* GetScene() const { return m_pScene; }
    oCGameLevel* GetLevel() const { return m_pLevel; }
    void SetOwner(oIEngineGame* a_pOwner) { m_pOwner = a_pOwner; }
    void SetScene(oCGameScene* a_pScene) { m_pScene = a_pScene; }
    void SetLevel(oCGameLevel* a_pLevel) { m_pLevel = a_pLevel; }

protected:
    oIEngineGame* m_pOwner = nullptr;
    oCGameScene* m_pScene = nullptr;
    oCGameLevel* m_pLevel = nullptr;
};

// A listener of a game object's transform or moves: called with its context
// and the change flags (bits 0-2 position, 3-5 rotation).
struct oSGoTransformListener
{
    using oFnChanged = void (*)(void* a_pContext, std::uint32_t a_uFlags);
    void* m_pContext = nullptr;
    oFnChanged m_pfnChanged = nullptr;
    bool operator==(const oSGoTransformListener&) const = default;
};
