/*
 * Registers the editable members common to timeline blocs, reads and writes their versioned
 * keyless form, and answers the game-object look-ups of a bloc. The look-ups take their level and
 * scene from GetCinematicLevel and GetCinematicScene, so a bloc held by a cinematic follows that
 * cinematic and a free one uses the context set on it. The stored form carries no field names, so
 * the order of reads in Serialize is the format itself, and a derived kind that calls it first
 * puts its own fields after these.
 */
#include "Engine/Cinematics/oICineBloc.h"

#include "Common/Files/oSClassRenameContext.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Kernel/Math/oSUnit.h"
#include "Engine/Cinematics/oCCinematic.h"
#include "Engine/World/GameObjects/Pointers/oGoPtrScopes.h"

#include <cmath>

oMETA_CLASS_DEFINE_ABSTRACT(oICineBloc, oICineBloc::ClassId, oISerializable, oEMetaRoute::Virtual)

void oICineBloc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oICineBloc;
    a_pClass->SetLabel(oSStringRef("Cinematic bloc"));
    a_pClass->SetVersion(1, VersionMinor);
    const oSUnit* pSeconds = oSUnit::Find(oSStringRef("Duration"), oSStringRef("s"));
    oCreateMetaAttribute<oCString, C>(0x69D8B34, oSStringRef("m_sBlocName"), oMETA_OFFSETOF(C, m_sBlocName));
    auto* pStart = oCreateMetaAttribute<float, C>(0x139C447, oSStringRef("m_fStartTime"), oMETA_OFFSETOF(C, m_fStartTime));
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pStart, 0.0f);
    oSetMetaFieldUnit(pStart, pSeconds);
    // A property rather than an attribute, because this class stores no duration: the call goes to
    // the kind's own getter and setter. On a kind that keeps the base SetDuration, an edit changes
    // nothing.
    auto* pDuration =
        oCreateMetaProperty<C>(0x139C448, oSStringRef("GetDuration/SetDuration"), &C::GetDuration, &C::SetDuration);
    oAddMetaConstraint<oCTMinMetaConstraint<float>>(pDuration, 0.01f);
    oSetMetaFieldUnit(pDuration, pSeconds);
    oCreateMetaAttribute<bool, C>(0x69C22CD, oSStringRef("m_bEnabled"), oMETA_OFFSETOF(C, m_bEnabled));
}

bool oICineBloc::Serialize(oISerializer& a_rSerializer)
{
    oISerializer& s = a_rSerializer;
    const bool bWriting = s.IsWriting();
    // A write takes the newest layout; a read follows the minor version the file was stored with.
    const std::uint32_t uVersion = bWriting ? VersionMinor : s.GetClassVersion(ClassId).m_uMinor;
    // A start that is no number has no place on the timeline (and would
    // break the ordering of the cinematic's blocs): refused, the bloc kept.
    float fStart = m_fStartTime;
    // Read into a local, so that a failed or refused read leaves the old start time in place.
    if (!s.SerializeFloat(&fStart, nullptr) || (!bWriting && !std::isfinite(fStart)))
        return false;
    m_fStartTime = fStart;
    if ((bWriting || uVersion >= 1) && !s.SerializeBool(&m_bEnabled, nullptr))
        return false;
    // Without keys, a name looked for where none was stored would eat the bytes of the row. A
    // cooked 1.3 file goes from the enabled flag straight to the row; the same version uncooked
    // has the name between them.
    const bool bName = bWriting || uVersion >= 4 || ((uVersion == 2 || uVersion == 3) && !s.IsCooked());
    if (bName && !s.SerializeString(&m_sBlocName, nullptr))
        return false;
    // Before 1.3 nothing is read here: the row keeps its value (0 on a new bloc) and the load
    // succeeds.
    return !(bWriting || uVersion >= 3) || s.SerializeUInt32(&m_uTrack, nullptr);
}

const oCGameLevel* oICineBloc::GetCinematicLevel() const
{
    // The cinematic decides even when its own level is null; there is no falling back to m_pLevel
    // then.
    return m_pCinematic ? m_pCinematic->GetContext().m_pLevel : m_pLevel;
}

const oCGameScene* oICineBloc::GetCinematicScene() const
{
    return m_pCinematic ? m_pCinematic->GetContext().m_pScene : m_pScene;
}

const oCTVector<oCGameObject*>& oICineBloc::GetScopeRoot(const oSStringRef& a_rScope)
{
    return oGetGoScopeRoot(GetCinematicLevel(), GetCinematicScene(), a_rScope);
}

oCGameObject* oICineBloc::FindGo(const oSStringRef& a_rName, const oSStringRef& a_rScope)
{
    return oFindGoInScope(GetCinematicLevel(), GetCinematicScene(), a_rName, a_rScope);
}

void oICineBloc::ListContexts(oIGoPtrOwnerContextLister& a_rLister)
{
    oListGoScopeContexts(GetCinematicScene(), a_rLister);
}

bool oICineBloc::FixupClassName(oSClassRenameContext& a_rContext)
{
    if (oISerializable::FixupClassName(a_rContext))
        return true;
    // The class's first name, which only version 1.0 carried.
    if (a_rContext.m_sStoredName.EqualsCStr("oCCineBloc") && a_rContext.m_oStoredVersion.m_uMajor == 1 &&
        a_rContext.m_oStoredVersion.m_uMinor == 0)
        return oSClassAlias{"oCCineBloc", "oICineBloc"}.Match(a_rContext);
    return false;
}

void oICineBloc::GetTimelineText(oCString& a_rsOut) const
{
    // The caller's old text is dropped here, whereas AppendIdText adds to what is already there.
    a_rsOut.Truncate(0);
    if (m_sBlocName.Length() != 0)
        a_rsOut.Append(m_sBlocName);
    else
        AppendLabel(a_rsOut);
}

void oICineBloc::AppendIdText(oCString& a_rsOut) const
{
    oIMetaClass* pClass = GetMetaClass();
    // A class that is not created has no name to give; the text then starts with the space before
    // the quote.
    if (pClass && pClass != oMetaClassNotCreated())
        a_rsOut.Append(pClass->GetName());
    a_rsOut.AppendCStr(" '");
    a_rsOut.Append(m_sBlocName);
    a_rsOut.AppendChar('\'');
}

bool oICineBloc::IsCineBloc(const oISerializable* a_pObject)
{
    return a_pObject && oIsMetaKindOf<oICineBloc>(a_pObject->GetMetaClass());
}
