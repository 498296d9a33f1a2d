/*
 * Turns member names into readable labels by narrowing text views and then spelling out what is
 * left. The start-up hook walks the registered classes and gives each unlabelled member the rule
 * of its kind: method short names go straight to oMakeMemberLabel, attribute names are first cut
 * at a capital, and property names lose their accessor words. The rules append to the caller's
 * string, so the buffer the hook reuses within a class must be emptied before each member.
 */
#include "Common/Reflection/oMetaLabels.h"

#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oMetaRegistry.h"

#include <cstring>

namespace
{
bool oIsUpper(char a_c)
{
    return a_c >= 'A' && a_c <= 'Z';
}

// The tail of a_rText from a_uFrom (a view of the same characters).
oSStringRef oTail(const oSStringRef& a_rText, std::uint32_t a_uFrom)
{
    const std::uint32_t uLength = a_rText.Length();
    // Besides giving an empty text for an offset at or past the end, this keeps the unsigned
    // subtraction below from wrapping.
    if (a_uFrom >= uLength)
        return oSStringRef();
    return oSStringRef(a_rText.GetText() + a_uFrom, uLength - a_uFrom, a_rText.IsShared(), true);
}

bool oStartsWith(const oSStringRef& a_rText, const char* a_szPrefix)
{
    const std::uint32_t uPrefix = static_cast<std::uint32_t>(std::strlen(a_szPrefix));
    // The length test comes first so that memcmp never reads past the end of a shorter text.
    return a_rText.Length() >= uPrefix && std::memcmp(a_rText.GetText(), a_szPrefix, uPrefix) == 0;
}

oSStringRef oSkipUnderscores(const oSStringRef& a_rText)
{
    std::uint32_t u = 0;
    while (u < a_rText.Length() && a_rText[u] == '_')
        ++u;
    return u ? oTail(a_rText, u) : a_rText;
}
} // namespace

void oMakeMemberLabel(const oSStringRef& a_rSource, oCTString<char>& a_rLabel)
{
    // An empty source must leave before the first character is read, and it leaves a_rLabel as it
    // was.
    const std::uint32_t uLength = a_rSource.Length();
    if (uLength == 0)
        return;
    const char* pText = a_rSource.GetText();
    const char cFirst = pText[0];
    a_rLabel.AppendChar(cFirst >= 'a' && cFirst <= 'z' ? static_cast<char>(cFirst - 'a' + 'A') : cFirst);
    for (std::uint32_t i = 1; i < uLength; ++i)
    {
        const char c = pText[i];
        if (c >= '0' && c <= '9')
        {
            // Digits are split one by one, so "Val12" becomes "Val 1 2".
            a_rLabel.AppendChar(' ');
            a_rLabel.AppendChar(c);
        }
        else if (oIsUpper(c))
        {
            // Runs of capitals are split as well: "UVSet" becomes "U v set".
            a_rLabel.AppendChar(' ');
            a_rLabel.AppendChar(static_cast<char>(c - 'A' + 'a'));
        }
        else if (c == '_')
        {
            a_rLabel.AppendChar(' ');
        }
        else
        {
            a_rLabel.AppendChar(c);
        }
    }
}

oSStringRef oStripAccessorPrefix(const oSStringRef& a_rText)
{
    oSStringRef oText = oSkipUnderscores(a_rText);
    // One pass in list order: "UiScSpeed" loses both prefixes and gives "Speed", while "ScUiSpeed"
    // loses only "Sc", because "Ui" was tested before it came to the front.
    for (const char* szPrefix : {"Ui", "UI", "Sc", "SC"})
        if (oStartsWith(oText, szPrefix))
            oText = oTail(oText, static_cast<std::uint32_t>(std::strlen(szPrefix)));
    return oSkipUnderscores(oText);
}

void oDeriveAttributeLabel(const oSStringRef& a_rName, oCTString<char>& a_rLabel)
{
    // A name without a capital falls out of the loop with nothing appended, so the label stays
    // empty.
    for (std::uint32_t i = 0; i < a_rName.Length(); ++i)
    {
        if (oIsUpper(a_rName[i]))
        {
            oMakeMemberLabel(oTail(a_rName, i), a_rLabel);
            return;
        }
    }
}

void oDerivePropertyLabel(const oSStringRef& a_rName, bool a_bGetterAndSetter, oCTString<char>& a_rLabel)
{
    oSStringRef oSource = a_rName;
    if (a_bGetterAndSetter)
    {
        for (std::uint32_t i = 0; i < a_rName.Length(); ++i)
        {
            if (a_rName[i] == '/')
            {
                oSource = oTail(a_rName, i + 1);
                break;
            }
        }
    }
    oSource = oStripAccessorPrefix(oSource);
    for (const char* szPrefix : {"Is", "Get", "Set"})
    {
        const std::uint32_t uPrefix = static_cast<std::uint32_t>(std::strlen(szPrefix));
        // The strict length test makes the index uPrefix valid, so a bare "Get" stays whole. The
        // capital test protects ordinary words: "Settings" keeps its "Set". Order matters too:
        // "IsGetReady" shrinks to "Ready", but "SetIsOpen" stops at "IsOpen", since "Is" has
        // already been tried.
        if (oSource.Length() > uPrefix && oStartsWith(oSource, szPrefix) && oIsUpper(oSource[uPrefix]))
            oSource = oTail(oSource, uPrefix);
    }
    oMakeMemberLabel(oSource, a_rLabel);
}

void oMetaHookDeriveLabels(bool a_bStart)
{
    if (!a_bStart)
        return;
    const oCTVector<oIMetaClass*>* pClasses = oGetMetaClassRegistry();
    // The loop condition also covers a null registry, in which case nothing is labelled.
    for (std::uint32_t c = 0; pClasses && c < pClasses->Count(); ++c)
    {
        oIMetaClass* pClass = (*pClasses)[c];
        oCTString<char> sLabel;

        const oCTVector<oIMetaMethod*>& rMethods = pClass->GetMethods();
        for (std::uint32_t i = 0; i < rMethods.Count(); ++i)
        {
            if (!rMethods[i]->GetLabel().IsEmpty())
                continue;
            // Without this reset the label would start with the text of the member handled before
            // it.
            sLabel.Reset();
            oMakeMemberLabel(rMethods[i]->GetShortName(), sLabel);
            rMethods[i]->SetLabel(sLabel);
        }

        const oCTVector<oIMetaAttribute*>& rAttributes = pClass->GetAttributes();
        for (std::uint32_t i = 0; i < rAttributes.Count(); ++i)
        {
            if (!rAttributes[i]->GetLabel().IsEmpty())
                continue;
            sLabel.Reset();
            oDeriveAttributeLabel(rAttributes[i]->GetName(), sLabel);
            rAttributes[i]->SetLabel(sLabel);
        }

        const oCTVector<oIMetaProperty*>& rProperties = pClass->GetProperties();
        for (std::uint32_t i = 0; i < rProperties.Count(); ++i)
        {
            oIMetaProperty* pProperty = rProperties[i];
            if (!pProperty->GetLabel().IsEmpty())
                continue;
            sLabel.Reset();
            // Only a property with both accessors has its name cut at the '/'; otherwise the whole
            // name goes on to the prefix rules.
            oDerivePropertyLabel(pProperty->GetName(), pProperty->HasGetter() && pProperty->HasSetter(), sLabel);
            pProperty->SetLabel(sLabel);
        }
    }
}
