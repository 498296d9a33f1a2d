/*
 * Stores a level's own reference with its short id, editor folder and colour, and guards what a
 * user may enter as short id. The properties registered for the editor go through the Ui
 * accessors, so edits there meet the same checks as calls from code. Serialize works on the
 * members directly and picks the fields by stored class version. The forbidden texts sit in one
 * table that both the check and the help text read.
 */
#include "Engine/World/Levels/oCGameLevelIdentifier.h"

#include "Kernel/Math/oVectorSerialize.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Application/oCursor.h"
#include "Kernel/Serialize/oISerializer.h"

#include <string_view>

oMETA_CLASS_DEFINE_CONCRETE(oCGameLevelIdentifier, oCGameLevelIdentifier::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

namespace
{
// Table order decides which text is reported when several occur: "scene:level" yields "level",
// although "scene" stands first in the id.
constexpr const char* s_apLevelIdForbidden[] = {"level", "scene", "sibling", ":"};
} // namespace

void oCGameLevelIdentifier::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCGameLevelIdentifier;
    a_pClass->SetLabel(oSStringRef("Level identifier"));
    a_pClass->SetVersion(1, 3);
    oCreateMetaProperty<C>(0, "UiGetShortId/UiSetShortId", &C::UiGetShortId, &C::UiSetShortId)
        ->SetLabel("Pointer short Id");
    oCreateMetaProperty<C>(0, "UiGetEditorFolder/UiSetEditorFolder", &C::UiGetEditorFolder, &C::UiSetEditorFolder)
        ->SetLabel("Editor folder");
    oCreateMetaProperty<C>(0, "UiGetEditorColor/UiSetEditorColor", &C::UiGetEditorColor, &C::UiSetEditorColor)
        ->SetLabel("Editor color");
}

oCGameLevelIdentifier::oCGameLevelIdentifier() : m_oEditorColor(1.0f, 1.0f, 1.0f, 1.0f)
{
}

bool oCGameLevelIdentifier::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the current version, which has to agree with SetVersion in RegisterMembers;
    // reading asks the input which version it holds.
    const oSStoredVersion oStored = bWriting ? oSStoredVersion{1, 3} : a_rSerializer.GetClassVersion(ClassId);
    const bool bAny = bWriting || oStored.m_uMajor != 0 || oStored.m_uMinor != 0;
    if (!m_oIdentifier.Serialize(a_rSerializer))
        return false;
    if (bAny && !a_rSerializer.SerializeString(&m_sEditorFolder, "m_sEditorFolder"))
        return false;
    // A field the stored version lacks is skipped without failing and keeps its present value.
    // With a stored 1.2, the folder and short id are read (2 > 1) but the colour is not (2 < 3),
    // so a new object stays white.
    if ((bWriting || oStored.m_uMinor > 1) && !a_rSerializer.SerializeString(&m_sShortId, "m_sShortId"))
        return false;
    if ((bWriting || oStored.m_uMinor >= 3) && !oSerializeVec4(a_rSerializer, m_oEditorColor))
        return false;
    return true;
}

const char* oCGameLevelIdentifier::FindForbiddenShortIdText(const oCString& a_rsShortId)
{
    // The search is for a substring anywhere and is case-sensitive: "mylevel" is refused, "Level1"
    // passes, and so does an empty id.
    const std::string_view sId(a_rsShortId.GetText(), a_rsShortId.Length());
    for (const char* pForbidden : s_apLevelIdForbidden)
        if (sId.find(pForbidden) != std::string_view::npos)
            return pForbidden;
    return nullptr;
}

oCString oCGameLevelIdentifier::BuildShortIdHelp()
{
    oCString sHelp("Used for pointing objects in this level. Must not contain '");
    bool bFirst = true;
    for (const char* pForbidden : s_apLevelIdForbidden)
    {
        // The separator closes one quotation and opens the next, so it goes before each text
        // except the first; the outer quotes come from the opening sentence and the final Append.
        if (!bFirst)
            sHelp.Append(oSStringRef("', '"));
        sHelp.Append(oSStringRef(pForbidden));
        bFirst = false;
    }
    sHelp.Append(oSStringRef("'"));
    return sHelp;
}

bool oCGameLevelIdentifier::UiSetShortId(const oCString& a_rsShortId)
{
    if (const char* pForbidden = FindForbiddenShortIdText(a_rsShortId))
    {
        const oCString sMessage(oSStringRef("Invalid short ID, must not contain '"), oSStringRef(pForbidden),
                                oSStringRef("'"));
        oShowMessageWithCursor(sMessage.GetText());
        return false;
    }
    m_sShortId = a_rsShortId;
    return true;
}

void oCGameLevelIdentifier::UiSetEditorColor(const oCColor& a_rColor)
{
    m_oEditorColor = a_rColor;
    // Has to follow the copy, which brings the caller's alpha along.
    m_oEditorColor.m_fA = 1.0f;
}
