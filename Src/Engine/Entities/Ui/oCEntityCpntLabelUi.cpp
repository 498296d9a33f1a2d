/*
 * Writes an entity value into a label of a UI tree as text, and optionally binds the label's text
 * colour to another value. The settings carry one picker each for string, float, int and colour,
 * plus the kind that says which of the first three supplies the text. The runtime binds all four
 * listeners when links are resolved; activation then gives handlers only to the chosen kind and,
 * if switched on, the colour. The handlers turn their value into text or a colour and pass it to
 * the label, if one was found.
 */
#include "Engine/Entities/Ui/oCEntityCpntLabelUi.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/UiToolkit/oCUILabel.h"

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLabelUiSettings, oCEntityCpntLabelUiSettings::ClassId,
                            oCEntityCpntWindowUiSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntLabelUi, oCEntityCpntLabelUi::ClassId, oCEntityCpntWindowUi,
                            oEMetaRoute::Virtual)

void oCEntityCpntLabelUiSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetGraphicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Label Ui"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntLabelUiSettings::oCEntityCpntLabelUiSettings()
    : m_oText(this), m_oFloat(this), m_oInt(this), m_oColor(this)
{
    m_oText.m_oDefaultValue.SetString(oSStringRef(""));
    m_oFloat.m_oDefaultValue.SetFloat(0.0f);
    m_oInt.m_oDefaultValue.SetInt(0);
    m_oColor.m_oDefaultValue.SetColor(oCColor(1.0f, 1.0f, 1.0f, 1.0f));
}

bool oCEntityCpntLabelUiSettings::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    if (!(uVersion >= NewLayoutMinor ? SerializeWindowUi(s) : SerializeOlderLayout(s)))
        return false;
    // A stream of minor 0 holds just the text picker after its base part: the kind, the float and
    // the int keep the values they had.
    if (uVersion >= 1 && !s.SerializeInt32(&m_eValueKind, nullptr))
        return false;
    if (!s.SerializeObject(&m_oText, nullptr))
        return false;
    if (uVersion >= 1 && (!s.SerializeObject(&m_oFloat, nullptr) || !s.SerializeObject(&m_oInt, nullptr)))
        return false;
    // Up to minor 4 the float format was two flags, stored from minor 2 on. Percent wins over
    // integer: true and true give Ratio, false and true give Int. Both false give Raw, which is
    // also the result for minors 0 and 1, where no flags are read.
    if (!bWriting && uVersion <= 4)
    {
        bool bPercent = false, bInteger = false;
        if (uVersion >= 2 && (!s.SerializeBool(&bPercent, nullptr) || !s.SerializeBool(&bInteger, nullptr)))
            return false;
        m_eFloatFormat = bPercent ? std::uint32_t(oSFloatDisplay::Ratio)
                                  : (bInteger ? std::uint32_t(oSFloatDisplay::Int) : std::uint32_t(oSFloatDisplay::Raw));
    }
    if (uVersion >= 5 && !s.SerializeUInt32(&m_eFloatFormat, nullptr))
        return false;
    // The colour switch and its picker come last and exist from minor 3; an older stream ends
    // before them and leaves both unchanged.
    return uVersion < 3 || (s.SerializeBool(&m_bBindColor, nullptr) && s.SerializeObject(&m_oColor, nullptr));
}

bool oCEntityCpntLabelUiSettings::FixupClassName(oSClassRenameContext& a_rContext)
{
    return oCEntityCpntWindowUiSettings::FixupClassName(a_rContext) || AcceptOlderBase(a_rContext);
}

oIMetaClass* oCEntityCpntLabelUiSettings::GetCpntMetaClass() const
{
    return oCEntityCpntLabelUi::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntLabelUiSettings::CreateCpnt() const
{
    return new oCEntityCpntLabelUi(this);
}

void oCEntityCpntLabelUiSettings::BindValuePickers(bool a_bResolve)
{
    oCEntityCpntWindowUiSettings::BindValuePickers(a_bResolve);
    // All four pickers are bound and released whatever the kind, so changing the kind needs no
    // rebinding here.
    for (oCEntityCpntValuePicker* p : {&m_oText, &m_oFloat, &m_oInt, &m_oColor})
        BindValuePicker(*p, this, a_bResolve);
}

void oCEntityCpntLabelUiSettings::SetValueKind(std::int32_t a_eKind)
{
    // Setting the same kind again must return early, or it would wipe the sources already chosen.
    if (a_eKind == m_eValueKind)
        return;
    m_eValueKind = a_eKind;
    // A new kind clears the sources of all three text pickers. The colour picker keeps its source,
    // since colour does not depend on the kind.
    for (oCEntityCpntValuePicker* p : {&m_oText, &m_oFloat, &m_oInt})
        p->SetSource(oCHashId(), oCEntityCpntValuePicker::NoOutput);
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntLabelUi::~oCEntityCpntLabelUi()
{
    // Covers destruction while links are still resolved; otherwise _UnresolveLinks has done this
    // before.
    for (oCEntityCpntValueListener* p : {&m_oTextListener, &m_oFloatListener, &m_oIntListener, &m_oColorListener})
        p->Unbind();
}

void oCEntityCpntLabelUi::SetLabelText(const char* a_pText)
{
    if (m_pLabel != nullptr)
        m_pLabel->SetText(a_pText);
}

void oCEntityCpntLabelUi::SetLabelColor(const oCColor& a_rColor)
{
    if (m_pLabel != nullptr)
        m_pLabel->SetTextColor(a_rColor);
}

void oCEntityCpntLabelUi::_ResolveLinks()
{
    oCEntityCpntWindowUi::_ResolveLinks();
    if (oCUIWindow* pRoot = GetTreeRoot())
    {
        // With no name the first label found by class is taken; a name has to match as well as the
        // class.
        const oCString& rsName = Settings().m_sWindowName;
        m_pLabel = rsName.IsEmpty() ? pRoot->FindDescendantOfClass<oCUILabel>()
                                    : pRoot->FindTypedDescendant<oCUILabel>(rsName.GetText());
    }
    const oCEntityCpntLabelUiSettings& rSettings = Settings();
    // Binding ignores the kind; a listener without a handler just holds its value until
    // _OnActivate picks the ones to hear.
    m_oTextListener.Bind(m_pEntity, rSettings.m_oText);
    m_oFloatListener.Bind(m_pEntity, rSettings.m_oFloat);
    m_oIntListener.Bind(m_pEntity, rSettings.m_oInt);
    m_oColorListener.Bind(m_pEntity, rSettings.m_oColor);
}

void oCEntityCpntLabelUi::_UnresolveLinks()
{
    for (oCEntityCpntValueListener* p : {&m_oTextListener, &m_oFloatListener, &m_oIntListener, &m_oColorListener})
        p->Unbind();
    m_pLabel = nullptr;
    oCEntityCpntWindowUi::_UnresolveLinks();
}

void oCEntityCpntLabelUi::_OnActivate()
{
    oCEntityCpntWindowUi::_OnActivate();
    // Each case sets the handler and then calls it once, so the label shows the current value at
    // once. A kind outside the three sets no text and leaves what the label already has.
    switch (Settings().m_eValueKind)
    {
    case oCEntityCpntLabelUiSettings::KindString:
        m_oTextListener.SetHandler(this, &OnText);
        OnText(this, m_oTextListener.GetValue());
        break;
    case oCEntityCpntLabelUiSettings::KindFloat:
        m_oFloatListener.SetHandler(this, &OnFloat);
        OnFloat(this, m_oFloatListener.GetValue());
        break;
    case oCEntityCpntLabelUiSettings::KindInt:
        m_oIntListener.SetHandler(this, &OnInt);
        OnInt(this, m_oIntListener.GetValue());
        break;
    default:
        break;
    }
    // Separate from the switch above, so colour works with any kind, even an unknown one.
    if (Settings().m_bBindColor)
    {
        m_oColorListener.SetHandler(this, &OnColor);
        OnColor(this, m_oColorListener.GetValue());
    }
}

void oCEntityCpntLabelUi::_OnDeactivate()
{
    // Clears all four instead of repeating the choice made at activation, so no handler stays
    // behind if the kind or the colour switch changed in between.
    for (oCEntityCpntValueListener* p : {&m_oTextListener, &m_oFloatListener, &m_oIntListener, &m_oColorListener})
        p->ClearHandler();
    oCEntityCpntWindowUi::_OnDeactivate();
}

void oCEntityCpntLabelUi::OnText(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntLabelUi*>(a_pThis)->SetLabelText(a_rValue.GetText().GetText());
}

void oCEntityCpntLabelUi::OnFloat(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    auto* pThis = static_cast<oCEntityCpntLabelUi*>(a_pThis);
    oCString sText;
    // The format is read from the settings on each call, so a changed format shows with the next
    // value. The text is local and its pointer is good only during this call.
    FormatFloat(sText, oSFloatDisplay(pThis->Settings().m_eFloatFormat), a_rValue.AsFloat());
    pThis->SetLabelText(sText.GetText());
}

void oCEntityCpntLabelUi::OnInt(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    oCString sText;
    // Integers are written plainly; m_eFloatFormat has no effect on them.
    oFormat(sText, "{}", a_rValue.AsInt());
    static_cast<oCEntityCpntLabelUi*>(a_pThis)->SetLabelText(sText.GetText());
}

void oCEntityCpntLabelUi::OnColor(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntLabelUi*>(a_pThis)->SetLabelColor(a_rValue.AsColor());
}
