/*
 * Shows a texture value and a colour value on a picture and an animated picture of the UI tree. At
 * resolve the runtime finds both windows, remembers the textures they have and binds two value
 * listeners. Activation installs a handler for each value whose switch is on and applies the
 * current value at once. A texture that replaces the windows' own is held by reference, and that
 * held reference also records that there is something to restore. Unresolving or destroying the
 * component puts the remembered textures back.
 */
#include "Engine/Entities/Ui/oCEntityCpntPictureUi.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Ui/Game/oC2dPictureDescs.h"
#include "Engine/UiToolkit/oCUIAnimPicture.h"
#include "Engine/UiToolkit/oCUIPicture.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPictureUiSettings, oCEntityCpntPictureUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntPictureUi, oCEntityCpntPictureUi::ClassId, oCEntityCpntWindowUi,
                            oEMetaRoute::Virtual)

void oCEntityCpntPictureUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Picture Ui"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntPictureUiSettings::oCEntityCpntPictureUiSettings() : m_oTexture(this), m_oColor(this)
{
    // A null texture is ignored by SetPictureTexture, so this default leaves the pictures as they
    // are; the colour default is opaque white.
    m_oTexture.m_oDefaultValue.SetTexture(static_cast<oCTexture*>(nullptr));
    m_oColor.m_oDefaultValue.SetColor(oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

bool oCEntityCpntPictureUiSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    // Writing uses the current minor. Reading minor 2 takes the older layout, the texture and the
    // colour pair, and leaves m_bBindTexture at true; minor 1 stops after the texture, so the
    // colour switch stays off.
    const std::uint32_t uVersion = s.IsWriting() ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!(uVersion >= NewLayoutMinor ? SerializeWindowUi(s) : SerializeOlderLayout(s)))
        return false;
    if (!s.SerializeObject(&m_oTexture, nullptr))
        return false;
    if (uVersion >= 2 && (!s.SerializeBool(&m_bBindColor, nullptr) || !s.SerializeObject(&m_oColor, nullptr)))
        return false;
    return uVersion < 4 || s.SerializeBool(&m_bBindTexture, nullptr);
}

bool oCEntityCpntPictureUiSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    // The older base is tried only when the base class has not accepted the name.
    return oCEntityCpntWindowUiSettings::FixupClassName(a_rContext) || AcceptOlderBase(a_rContext);
}

oIMetaClass* oCEntityCpntPictureUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntPictureUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntPictureUiSettings::CreateCpnt() const
{
    return new oCEntityCpntPictureUi(this);
}

void oCEntityCpntPictureUiSettings::BindValuePickers(bool a_bResolve)
{
    oCEntityCpntWindowUiSettings::BindValuePickers(a_bResolve);
    BindValuePicker(m_oTexture, this, a_bResolve);
    BindValuePicker(m_oColor, this, a_bResolve);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntPictureUi::~oCEntityCpntPictureUi()
{
    // The listeners go first so that no value can set a texture again after the restore.
    m_oTextureListener.Unbind();
    m_oColorListener.Unbind();
    RestoreTextures();
}

void oCEntityCpntPictureUi::RestoreTextures()
{
    // A held texture means that SetPictureTexture has replaced something. Without one the windows
    // still have their own textures, and a second call does nothing.
    if (m_pHeldTexture.Get() != nullptr)
    {
        if (m_pPicture != nullptr)
            m_pPicture->SetTexture(m_pPictureTexture);
        if (m_pAnimPicture != nullptr)
            m_pAnimPicture->m_pTexture = m_pAnimPictureTexture;
    }
    // Released last: the windows must stop using the texture before its reference is dropped.
    m_pHeldTexture.Release();
}

void oCEntityCpntPictureUi::_ForgetWidgets()
{
    // The windows are going: nothing to give back.
    m_pPicture = nullptr;
    // With both pointers null and the texture released, a later RestoreTextures from the
    // destructor touches no window.
    m_pAnimPicture = nullptr;
    m_pHeldTexture.Release();
}

void oCEntityCpntPictureUi::SetPictureTexture(oCTexture* a_pTexture)
{
    // Null changes nothing, so a texture set by an earlier call also stays on show.
    if (a_pTexture == nullptr)
        return;
    // The new texture gains a reference before the old one loses its own.
    m_pHeldTexture.Assign(a_pTexture);
    if (m_pPicture != nullptr)
        m_pPicture->SetTexture(a_pTexture);
    if (m_pAnimPicture != nullptr)
        m_pAnimPicture->m_pTexture = a_pTexture;
}

void oCEntityCpntPictureUi::SetPictureColor(const oCColor& a_rColor)
{
    // The tint is written straight into whichever windows exist; unlike the textures, the previous
    // one is not remembered.
    if (m_pPicture != nullptr)
        m_pPicture->m_oTint = a_rColor;
    if (m_pAnimPicture != nullptr)
        m_pAnimPicture->m_oTint = a_rColor;
}

void oCEntityCpntPictureUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    const oCEntityCpntPictureUiSettings& rSettings = Settings();
    if (oCUIWindow* pRoot = GetTreeRoot())
    {
        const char* pName = rSettings.m_sWindowName.IsEmpty() ? nullptr : rSettings.m_sWindowName.GetText();
        m_pPicture = pRoot->FindTypedDescendant<oCUIPicture>(pName);
        m_pAnimPicture = pRoot->FindTypedDescendant<oCUIAnimPicture>(pName);
        // Taken here, before activation can replace them, because RestoreTextures gives back
        // exactly these pointers. A window that was not found gets null, which is never used.
        m_pPictureTexture = m_pPicture ? m_pPicture->GetTexture() : nullptr;
        m_pAnimPictureTexture = m_pAnimPicture ? m_pAnimPicture->m_pTexture : nullptr;
    }
    m_oTextureListener.Bind(m_pEntity, rSettings.m_oTexture);
    m_oColorListener.Bind(m_pEntity, rSettings.m_oColor);
}

void oCEntityCpntPictureUi::_UnresolveLinks()
{
    m_oTextureListener.Unbind();
    m_oColorListener.Unbind();
    // Needs the window pointers, so it has to run before they are cleared; the other way round the
    // windows would keep a texture that is no longer held.
    RestoreTextures();
    m_pPicture = nullptr;
    m_pAnimPicture = nullptr;
    oCEntityCpntWindowUi::_UnresolveLinks();
}

void oCEntityCpntPictureUi::_OnActivate()
{
    oCEntityCpntWindowUi::_OnActivate();
    // With the switch off the listener stays bound but has no handler, so the value never reaches
    // the pictures.
    if (Settings().m_bBindTexture)
    {
        m_oTextureListener.SetHandler(this, &OnTexture);
        OnTexture(this, m_oTextureListener.GetValue());
    }
    if (Settings().m_bBindColor)
    {
        m_oColorListener.SetHandler(this, &OnColor);
        OnColor(this, m_oColorListener.GetValue());
    }
}

void oCEntityCpntPictureUi::_OnDeactivate()
{
    // Clears both handlers whatever the switches say. The texture stays on the windows and held
    // until the links are unresolved.
    m_oTextureListener.ClearHandler();
    m_oColorListener.ClearHandler();
    oCEntityCpntWindowUi::_OnDeactivate();
}

void oCEntityCpntPictureUi::OnTexture(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    // Receives the object given to SetHandler; _OnActivate also calls it directly, so first value
    // and later changes take the same path.
    static_cast<oCEntityCpntPictureUi*>(a_pThis)->SetPictureTexture(a_rValue.AsTexture());
}

void oCEntityCpntPictureUi::OnColor(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntPictureUi*>(a_pThis)->SetPictureColor(a_rValue.AsColor());
}
