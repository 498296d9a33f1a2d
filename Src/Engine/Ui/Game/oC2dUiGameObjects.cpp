/*
 * Turns UI data stored in levels into live game objects: a screen description that builds and
 * destroys a window tree, styles and animations listed in global managers while registered, and a
 * plain atlas record. For a screen, registration loads the element tree, and start, showing or a
 * script call builds windows under the game's desktop. Stopping, hiding or unregistering destroys
 * them. Whether the root element has a window is the state that IsBuilt reports and most of these
 * paths test first. Styles and animations instead pair Add with Remove through a listed flag.
 */
#include "Engine/Ui/Game/oC2dUiGameObjects.h"

#include "Kernel/Diagnostics/oIDebugDrawer.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Game/Saves/oCGameSave.h"
#include "Engine/Game/oCGameUiDesktop.h"
#include "Engine/Game/oIGame.h"
#include "Engine/World/GameObjects/Bindings/oCGoMethodRegistrar.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

oMETA_CLASS_DEFINE_CONCRETE(oC2dWindowDescGo, oC2dWindowDescGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oIUIStyleGo, oIUIStyleGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUITextStyleGo, oCUITextStyleGo::ClassId, oIUIStyleGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUISplitPictureStyleGo, oCUISplitPictureStyleGo::ClassId, oIUIStyleGo,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCUISplitScrollBarStyleGo, oCUISplitScrollBarStyleGo::ClassId, oIUIStyleGo,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oC2dElementAnimGo, oC2dElementAnimGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCAtlasGo, oCAtlasGo::ClassId, oCGameObject, oEMetaRoute::Virtual)

#include <chrono>
#include <cmath>

namespace
{
oCIntRect RectOf(const oCUIWindow* a_pWindow)
{
    // Null is accepted because BuildInto may have neither a desktop nor a root window to measure.
    return a_pWindow ? oCIntRect(a_pWindow->m_iX, a_pWindow->m_iY, a_pWindow->m_iWidth, a_pWindow->m_iHeight)
                     : oCIntRect();
}
} // namespace

// --- Window description ----------------------------------------------------------------

void oC2dWindowDescGo::RegisterMembers(oCMetaClass* a_pClass)
{
    // Version is the minor number that Serialize reads back as m_uMinor, so a new stored field
    // needs a raised Version and its own gate there.
    a_pClass->SetVersion(1, Version);
    RegisterMethods(a_pClass);
}

void oC2dWindowDescGo::RegisterMethods(oCMetaClass* a_pClass)
{
    using C = oC2dWindowDescGo;
    // The template arguments repeat each method's return and parameter types, so a signature
    // changed in the class must be changed here too.
    oCGoMethodRegistrar oMethods(a_pClass, "oC2dWindowDescGo");
    oMethods.Add<C, void>(&C::Sc_Show);
    oMethods.Add<C, void>(&C::Sc_HideRightNow);
    oMethods.Add<C, void, const char*>(&C::Sc_ShowElement);
    oMethods.Add<C, void, const char*>(&C::Sc_HideElement);
    oMethods.Add<C, void, const char*, const char*>(&C::Sc_SetElementText);
    oMethods.Add<C, void>(&C::Sc_Hide);
}

oC2dWindowDescGo::~oC2dWindowDescGo()
{
    // Covers an object that was built but never unregistered, such as one built through BuildInto
    // in a level that is not registered.
    if (IsBuilt())
        m_oRootElement.DestroyWindows(false);
}

bool oC2dWindowDescGo::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the current layout, while reading uses the version stored for this class, and
    // each gate below asks whether that version had the field. A version 2 file gives the root
    // description and the time; a version 3 file has the edition parameters before them; version 5
    // puts auto build ahead of all three.
    const std::uint32_t uVersion = s.IsWriting() ? Version : s.GetClassVersion(ClassId).m_uMinor;
    if (!oIImmaterialGo::Serialize(s))
        return false;
    if (uVersion >= 5 && !s.SerializeBool(&m_bAutoBuild, nullptr))
        return false;
    if (uVersion >= 3 && !s.SerializeObject(&m_oEditionParams, nullptr))
        return false;
    if (!s.SerializeObject(&m_oRootElement, nullptr))
        return false;
    if (uVersion >= 2 && !s.SerializeFloat(&m_fShowHideTime, nullptr))
        return false;
    // The negated test also catches NaN, for which every comparison is false. A stored -1 or NaN
    // becomes 0, which BuildWindows takes as no fade.
    if (!s.IsWriting() && !(m_fShowHideTime >= 0.0f))
        m_fShowHideTime = 0.0f;
    return true;
}

void oC2dWindowDescGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    m_oRootElement.SetGoPtrOwner(this);
    // Matched by Unload in GameUnregister. The windows are made separately, by BuildWindows or
    // BuildInto.
    m_oRootElement.Load();
}

void oC2dWindowDescGo::GameUnregister()
{
    m_oRootElement.Unload();
    oIImmaterialGo::GameUnregister();
    if (IsBuilt())
        m_oRootElement.DestroyWindows(false);
}

void oC2dWindowDescGo::GameStart()
{
    oIImmaterialGo::GameStart();
    // An object that starts hidden builds nothing here; a later SetVisible(true) builds it if auto
    // build is set.
    if (IsVisible() && m_bAutoBuild)
        BuildWindows();
}

void oC2dWindowDescGo::GameStop()
{
    if (IsBuilt())
        m_oRootElement.DestroyWindows(false);
    oIImmaterialGo::GameStop();
}

void oC2dWindowDescGo::SetVisible(bool a_bVisible)
{
    oIImmaterialGo::SetVisible(a_bVisible);
    m_oEditionParams.m_bShown = a_bVisible;
    // Before the scene starts only the flags change, and GameStart reads the visibility
    // afterwards.
    if (!GetScene() || !GetScene()->IsStarted())
        return;
    if (a_bVisible && m_bAutoBuild)
        BuildWindows();
    else if (IsBuilt())
        m_oRootElement.DestroyWindows(false);
}

oCUIWindow* oC2dWindowDescGo::GetDesktopWindow() const
{
    oCGameScene* pScene = GetScene();
    // A missing scene, or a game that is not an oIGame, ends in null, which BuildWindows treats as
    // having nowhere to build.
    oIGame* pGame = pScene ? dynamic_cast<oIGame*>(pScene->GetGame()) : nullptr;
    return pGame ? pGame->GetUiDesktop() : nullptr;
}

void oC2dWindowDescGo::BuildWindows()
{
    // GameStart, SetVisible and Sc_Show can all arrive here, so a standing tree is kept rather
    // than built twice.
    if (IsBuilt())
        return;
    oCUIWindow* pDesktop = GetDesktopWindow();
    if (!pDesktop)
        return;
    m_oRootElement.CreateWindows(pDesktop);
    // Layout follows creation because it places the windows just made, with the desktop's
    // rectangle as the screen.
    m_oRootElement.Relayout(RectOf(pDesktop));
    oCUIWindow* pRoot = m_oRootElement.GetWindow();
    if (!pRoot)
        return;
    pRoot->SetFadeDuration(m_fShowHideTime);
    // The root is first put into the hidden state so that the second call has a change to fade.
    // With a time of 0 both calls are skipped and the root stays as it was created.
    if (m_fShowHideTime != 0.0f)
    {
        pRoot->SetVisible(false, true);
        pRoot->SetVisible(true, false);
    }
}

oCUIWindow* oC2dWindowDescGo::BuildInto(oCUIWindow* a_pWindow)
{
    // Unlike BuildWindows, this neither checks for a standing tree nor sets up a fade, so the
    // caller passes a description that is not built yet.
    m_oRootElement.CreateWindows(a_pWindow);
    const oCUIWindow* pDesktop = GetDesktopWindow();
    // Without a desktop, as for an object with no scene, the root above a_pWindow serves as the
    // screen; without a parent window either, the rectangle is the default one.
    const oCIntRect oScreen = pDesktop ? RectOf(pDesktop) : RectOf(a_pWindow ? a_pWindow->GetRoot() : nullptr);
    m_oRootElement.Relayout(oScreen);
    return m_oRootElement.GetWindow();
}

void oC2dWindowDescGo::DestroyWindowsNow()
{
    if (IsBuilt())
        m_oRootElement.DestroyWindows(false);
}

oC2dWindowDescGo* oC2dWindowDescGo::FindInLevel(const oCGameLevel& a_rLevel, const oCString& a_rsName)
{
    if (!a_rsName.IsEmpty())
    {
        oCGameObject* pObject = a_rLevel.FindGoByName(a_rsName);
        if (!pObject)
            return nullptr;
        // The name may belong to an object of another class, so the class is checked before the
        // static_cast. A mismatch gives null and does not fall through to the unnamed search.
        oIMetaClass* pClass = pObject->GetMetaClass();
        return pClass == GetStaticMetaClass() || oIsBaseMetaClassOf(pClass, GetStaticMetaClass())
                   ? static_cast<oC2dWindowDescGo*>(pObject)
                   : nullptr;
    }
    // The order of GetObjects decides between several descriptions. Ids are compared for equality,
    // so a derived object that the named search would accept is passed over here.
    for (oCGameObject* pObject : a_rLevel.GetObjects())
        if (pObject && pObject->GetClassId() == ClassId)
            return static_cast<oC2dWindowDescGo*>(pObject);
    return nullptr;
}

oC2dWindowDescGo* oC2dWindowDescGo::FindInLevelAndBuild(oCUIWindow* a_pWindow, const oCGameLevel& a_rLevel,
                                                        const oCString& a_rsName)
{
    oC2dWindowDescGo* pObject = FindInLevel(a_rLevel, a_rsName);
    if (pObject)
    {
        // The tree is loaded before it is built, the same order ShowDesc keeps. The result of
        // BuildInto is dropped, so a non-null return means the object was found, not that a window
        // exists.
        pObject->m_oRootElement.Load();
        pObject->BuildInto(a_pWindow);
    }
    return pObject;
}

oCUIWindow* oC2dWindowDescGo::FindBuiltElement(const char* a_pElementName) const
{
    // A null name is searched as an empty one. An unknown element and one without a window both
    // give null, so the script methods do nothing on a screen that is not built.
    const oC2dElementDesc* pDesc = m_oRootElement.FindByName(a_pElementName ? a_pElementName : "");
    return pDesc ? pDesc->GetWindow() : nullptr;
}

void oC2dWindowDescGo::Sc_Show()
{
    // After Sc_Hide the windows still exist and are shown again; after Sc_HideRightNow they are
    // gone and the tree is built anew.
    if (oCUIWindow* pRoot = m_oRootElement.GetWindow())
        pRoot->SetVisible(true, false);
    else
        BuildWindows();
}

void oC2dWindowDescGo::Sc_Hide()
{
    if (oCUIWindow* pRoot = m_oRootElement.GetWindow())
        pRoot->SetVisible(false, false);
}

void oC2dWindowDescGo::Sc_ShowElement(const char* a_pElementName)
{
    if (oCUIWindow* pWindow = FindBuiltElement(a_pElementName))
        pWindow->SetVisible(true, false);
}

void oC2dWindowDescGo::Sc_HideElement(const char* a_pElementName)
{
    if (oCUIWindow* pWindow = FindBuiltElement(a_pElementName))
        pWindow->SetVisible(false, false);
}

void oC2dWindowDescGo::Sc_SetElementText(const char* a_pElementName, const char* a_pTitle)
{
    if (oCUIWindow* pWindow = FindBuiltElement(a_pElementName))
        pWindow->SetText(a_pTitle ? a_pTitle : "");
}

// --- Styles -----------------------------------------------------------------------------

void oIUIStyleGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ui Style"));
    a_pClass->SetVersion(1, 1);
}

void oCUITextStyleGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ui Text Style"));
    a_pClass->SetVersion(1, 1);
}

void oCUISplitPictureStyleGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ui SplitPicture Style"));
    a_pClass->SetVersion(1, 1);
}

void oCUISplitScrollBarStyleGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Ui Scrollbar Style"));
    a_pClass->SetVersion(1, 1);
}

bool oIUIStyleGo::Serialize(oISerializer& a_rSerializer)
{
    // The && chain fixes the stored order and stops at the first failure. Derived styles call this
    // first, so their own style data follows the edition parameters.
    return oIImmaterialGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oEditionParams, nullptr);
}

bool oCUITextStyleGo::Serialize(oISerializer& a_rSerializer)
{
    return oIUIStyleGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oStyle, nullptr);
}

bool oCUISplitPictureStyleGo::Serialize(oISerializer& a_rSerializer)
{
    return oIUIStyleGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oStyle, nullptr);
}

bool oCUISplitScrollBarStyleGo::Serialize(oISerializer& a_rSerializer)
{
    return oIUIStyleGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oStyle, nullptr);
}

void oIUIStyleGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    oI2dElementStyle* pStyle = GetStyle();
    // The flag keeps a repeated registration from listing the style or acquiring its resources
    // twice.
    if (!pStyle || m_bListed)
        return;
    // The name is set before Add so that the style enters the list already carrying the object's
    // name.
    pStyle->m_sName = GetName();
    oC2dElementStyleMgr::Get().Add(pStyle);
    m_bListed = true;
    pStyle->AcquireResources();
}

void oIUIStyleGo::GameUnregister()
{
    if (oI2dElementStyle* pStyle = GetStyle(); pStyle && m_bListed)
    {
        pStyle->ReleaseResources();
        // The manager was handed the address of a style embedded in this object, so the entry has
        // to go while the object still exists.
        oC2dElementStyleMgr::Get().Remove(pStyle);
        m_bListed = false;
    }
    oIImmaterialGo::GameUnregister();
}

// --- Animations -------------------------------------------------------------------------

void oC2dElementAnimGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("2d Element Anim"));
    a_pClass->SetVersion(1, 1);
}

bool oC2dElementAnimGo::Serialize(oISerializer& a_rSerializer)
{
    return oIImmaterialGo::Serialize(a_rSerializer) && a_rSerializer.SerializeObject(&m_oAnim, nullptr);
}

void oC2dElementAnimGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    if (m_bListed)
        return;
    // As with styles, the name is in place before the animation is listed.
    m_oAnim.m_sName = GetName();
    oC2dElementAnimMgr::Get().Add(&m_oAnim);
    m_bListed = true;
}

void oC2dElementAnimGo::GameUnregister()
{
    if (m_bListed)
    {
        // Only a listed animation is removed, so unregistering twice is harmless to the list.
        oC2dElementAnimMgr::Get().Remove(&m_oAnim);
        m_bListed = false;
    }
    oIImmaterialGo::GameUnregister();
}

void oC2dElementAnimGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    if (!a_rOptions.m_u8Selected)
        return;
    const auto oNow = std::chrono::system_clock::now().time_since_epoch();
    const auto iMilliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(oNow).count();
    // The remainder is taken on whole milliseconds before the conversion, which keeps the value
    // small: 3723500 ms leaves 123500, passed on as 123.5 s.
    DrawPreview(a_rDrawer, double(iMilliseconds % 3600000) / 1000.0);
}

void oC2dElementAnimGo::DrawPreview(oIDebugDrawer& a_rDrawer, double a_dSeconds) const
{
    const double dDuration = m_oAnim.m_fDuration;
    // The negated test rejects a NaN duration as well as 0 and below. An infinite time is refused
    // because fmod would return NaN for it.
    if (!(dDuration > 0.0) || !std::isfinite(a_dSeconds))
        return;
    // At 3725 s with a 4 s duration, the hour leaves 125, the duration leaves 1, and the phase
    // passed on is 0.25. A negative time gives a negative phase, since fmod keeps the sign of its
    // first operand.
    const double dTime = std::fmod(std::fmod(a_dSeconds, 3600.0), dDuration);
    // These numbers describe the same rectangle as afCorners: from (-7.5, 5), extents of 15 and
    // -10 reach (7.5, -5). Change both together.
    const oSUITransform oT = m_oAnim.Evaluate(float(dTime / dDuration), -7.5f, 5.0f, 15.0f, -10.0f);
    const float* v = oT.m_afValues;
    const float afCorners[4][2] = {{-7.5f, 5.0f}, {7.5f, 5.0f}, {7.5f, -5.0f}, {-7.5f, -5.0f}};
    oCVec3 av3Points[4];
    for (int i = 0; i < 4; ++i)
    {
        const float fX = afCorners[i][0], fY = afCorners[i][1];
        // The values form a 2 x 3 affine matrix stored by columns, with the offset last. For 1, 0,
        // 0, 1, 2, 3 the corner (-7.5, 5) moves to (-5.5, 8).
        av3Points[i] = oCVec3(v[0] * fX + v[2] * fY + v[4], v[1] * fX + v[3] * fY + v[5], 0.0f);
    }
    const oCColor cWhite(1.0f, 1.0f, 1.0f, 1.0f);
    // The remainder closes the outline: the last line joins corner 3 to corner 0.
    for (int i = 0; i < 4; ++i)
        a_rDrawer.DrawLine(av3Points[i], av3Points[(i + 1) % 4], cWhite, 1.0f);
}

// --- Atlas ------------------------------------------------------------------------------

void oCAtlasGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Atlas GO"));
    a_pClass->SetVersion(1, 1);
}

bool oCAtlasGo::Serialize(oISerializer& a_rSerializer)
{
    // A failure stops the chain, so a false result can leave the references read and the text
    // untouched.
    return oCGameObject::Serialize(a_rSerializer) && oTSerializeVector(a_rSerializer, m_vResources, nullptr) &&
           a_rSerializer.SerializeString(&m_sText, nullptr);
}
