#pragma once

#include "Kernel/Containers/oCTVector.h"
#include "Engine/Render/Resources/Fonts/oCTextStyle.h"
#include "Engine/Render/Resources/Textures/oCUISplitPictureStyle.h"
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"
#include "Engine/Resources/oCResourceRef.h"
#include "Engine/Ui/Game/oC2dElementAnim.h"
#include "Engine/Ui/Game/oC2dElementDesc.h"
#include "Engine/UiToolkit/oC2dElementEditionParam.h"
#include "Engine/World/GameObjects/oIImmaterialGo.h"

class oCGameLevel;

// The game object that carries a screen in a level: the root of its
// element-description tree, which it can build under the UI desktop by
// itself (on start or when shown with auto build, or through its script
// methods), fading the screen in and out over its show/hide time.
class oC2dWindowDescGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oC2dWindowDescGo);

public:
    static constexpr std::uint32_t ClassId = 0x078949AB;
    static constexpr std::uint32_t Version = 5;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dWindowDescGo() = default;
    oC2dWindowDescGo(const oC2dWindowDescGo&) = delete;
    oC2dWindowDescGo& operator=(const oC2dWindowDescGo&) = delete;
    ~oC2dWindowDescGo() override;

    // The game object's part, then auto build (from version 5), the edition
    // parameters (from 3), the root description, the show/hide time (from
    // 2); older files keep the defaults of what they lack.
    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    void GameStart() override;
    void GameStop() override;
    void SetVisible(bool a_bVisible) override;

    // Builds the tree under the UI desktop unless it is built; a positive
    // show/hide time fades it in.
    void BuildWindows();
    // The tree built under the window, laid out against the desktop.
    oCUIWindow* BuildInto(oCUIWindow* a_pWindow);
    void DestroyWindowsNow();
    bool IsBuilt() const { return m_oRootElement.GetWindow() != nullptr; }

    // The level's root object of that name when it is (or derives from)
    // this class; with an empty name the first root object of exactly this
    // class.
    static oC2dWindowDescGo* FindInLevel(const oCGameLevel& a_rLevel, const oCString& a_rsName);
    static oC2dWindowDescGo* FindInLevelAndBuild(oCUIWindow* a_pWindow, const oCGameLevel& a_rLevel,
                                                 const oCString& a_rsName);

    // --- Script methods ---------------------------------------------------------------
    void Sc_Show();
    void Sc_HideRightNow() { DestroyWindowsNow(); }
    void Sc_ShowElement(const char* a_pElementName);
    void Sc_HideElement(const char* a_pElementName);
    void Sc_SetElementText(const char* a_pElementName, const char* a_pTitle);
    void Sc_Hide();
    static void RegisterMethods(oCMetaClass* a_pClass);

    bool m_bAutoBuild = false;
    oC2dElementEditionParam m_oEditionParams;
    oC2dElementDesc m_oRootElement;
    float m_fShowHideTime = 1.0f;

private:
    // The UI desktop's window of the scene's game, or null.
    oCUIWindow* GetDesktopWindow() const;
    oCUIWindow* FindBuiltElement(const char* a_pElementName) const;
};

// A game object that puts its embedded style into the style list under its
// own name while it is registered (the style is loaded meanwhile).
class oIUIStyleGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oIUIStyleGo);

public:
    static constexpr std::uint32_t ClassId = 0x0F441754;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIUIStyleGo(const oIUIStyleGo&) = delete;
    oIUIStyleGo& operator=(const oIUIStyleGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    virtual oI2dElementStyle* GetStyle() { return m_pStyle; }

    oC2dElementEditionParam m_oEditionParams;

protected:
    explicit oIUIStyleGo(oI2dElementStyle* a_pStyle) : m_pStyle(a_pStyle) {}

private:
    oI2dElementStyle* m_pStyle;
    bool m_bListed = false;
};

class oCUITextStyleGo : public oIUIStyleGo
{
    oMETA_CLASS_DECLARE(oCUITextStyleGo);

public:
    static constexpr std::uint32_t ClassId = 0x0F441757;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUITextStyleGo() : oIUIStyleGo(&m_oStyle) {}
    bool Serialize(oISerializer& a_rSerializer) override;

    oCTextStyle m_oStyle;
};

class oCUISplitPictureStyleGo : public oIUIStyleGo
{
    oMETA_CLASS_DECLARE(oCUISplitPictureStyleGo);

public:
    static constexpr std::uint32_t ClassId = 0x0F44175B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUISplitPictureStyleGo() : oIUIStyleGo(&m_oStyle) {}
    bool Serialize(oISerializer& a_rSerializer) override;

    oCUISplitPictureStyle m_oStyle;
};

class oCUISplitScrollBarStyleGo : public oIUIStyleGo
{
    oMETA_CLASS_DECLARE(oCUISplitScrollBarStyleGo);

public:
    static constexpr std::uint32_t ClassId = 0x0FA09FE8;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCUISplitScrollBarStyleGo() : oIUIStyleGo(&m_oStyle) {}
    bool Serialize(oISerializer& a_rSerializer) override;

    oCUISplitScrollBarStyle m_oStyle;
};

// A game object that puts its animation into the animation list under its
// own name while it is registered.
class oC2dElementAnimGo : public oIImmaterialGo
{
    oMETA_CLASS_DECLARE(oC2dElementAnimGo);

public:
    static constexpr std::uint32_t ClassId = 0x0FBAE85B;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oC2dElementAnimGo() = default;
    oC2dElementAnimGo(const oC2dElementAnimGo&) = delete;
    oC2dElementAnimGo& operator=(const oC2dElementAnimGo&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    void GameRegister() override;
    void GameUnregister() override;
    // With the selected byte of the options set: the preview at the wall
    // clock's time (DrawPreview).
    void DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions) override;
    // The animation at a_dSeconds (taken within the hour, then within the
    // duration) on a 15 x 10 rectangle centred on the origin, as four lines;
    // nothing for a duration that is not above 0.
    void DrawPreview(oIDebugDrawer& a_rDrawer, double a_dSeconds) const;

    oC2dElementAnim m_oAnim;

private:
    bool m_bListed = false;
};

// Stored data of the editor's atlases: a text and resource references.
class oCAtlasGo : public oCGameObject
{
    oMETA_CLASS_DECLARE(oCAtlasGo);

public:
    static constexpr std::uint32_t ClassId = 0x137A7FB1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCAtlasGo() = default;
    oCAtlasGo(const oCAtlasGo&) = delete;
    oCAtlasGo& operator=(const oCAtlasGo&) = delete;

    // The game object's part, the references, the text.
    bool Serialize(oISerializer& a_rSerializer) override;

    oCString m_sText;
    oCTVector<oCResourceRef> m_vResources;
};
