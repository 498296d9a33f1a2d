/*
 * Holds the behaviour shared by the settings of entity components: versioned storage, defaults,
 * edition notes, naming and ordering. A component is known among its siblings by the hash of its
 * name, so the name setters here always store text and id together. SetUniqueName reads the
 * owner's list of settings to avoid an id already in use. The owner may be null, in which case the
 * steps that need it are skipped.
 */
#include "Engine/Entities/oIEntityCpntSettings.h"

#include "Kernel/Hash/oHash.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Text/oFormat.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntPersistentData.h"
#include "Engine/Entities/oCEntitySettings.h"
#include "Engine/World/GameObjects/oSCheckReport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

oMETA_CLASS_DEFINE_ABSTRACT(oIEntityCpntSettings, oIEntityCpntSettings::ClassId, oISerializable,
                            oEMetaRoute::Virtual)

namespace
{
std::uint32_t oCpntNameId(const oCString& a_rsName)
{
    // Id 0 is kept for "no name", which GetDisplayName relies on to fall back to the class label.
    return a_rsName.IsEmpty() ? 0u : oStringHash(a_rsName.GetText(), a_rsName.Length());
}

const oCQuaternion s_qIdentityAux;
} // namespace

void oIEntityCpntSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetBasicMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Entity component settings"));
    a_pClass->SetVersion(1, VersionMinor);
}

oIEntityCpntSettings::oIEntityCpntSettings()
    : m_oActivateOnActivationPicker(this), m_oActivateOnDeactivationPicker(this),
      m_oLinkedActivationPicker(this)
{
}

bool oIEntityCpntSettings::Serialize(oISerializer& a_rSerializer)
{
    // The members have no tags in the stream, so the order of the calls is the format. A new
    // member needs a higher VersionMinor and a version test on reading.
    const bool bWriting = a_rSerializer.IsWriting();
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!m_sName.Serialize(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bEnabled, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bActivatedOnStart, nullptr))
        return false;
    // Stored from minor version 5 on; older data has no such byte to read.
    if ((bWriting || uVersion > 4) && !a_rSerializer.SerializeBool(&m_bAutoDeactivate, nullptr))
        return false;
    if (!bWriting)
    {
        // In version 5 data the flag is present and has just been read to keep the stream aligned,
        // but its value gives way to the class default. From version 6 on the stored value stands.
        if (uVersion <= 5)
            m_bAutoDeactivate = GetDefaultAutoDeactivate();
        // Older data holds flags that no longer have a member. They are read and thrown away so
        // that the next read starts at the right place: two of them in versions 0 and 1, one in
        // version 2, none from 3 on.
        bool bDropped = false;
        if (uVersion <= 2 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
        if (uVersion < 2 && !a_rSerializer.SerializeBool(&bDropped, nullptr))
            return false;
    }
    if (!a_rSerializer.SerializeBool(&m_bPersistent, nullptr) ||
        !a_rSerializer.SerializeBool(&m_bSpareFlag, nullptr))
        return false;
    if ((bWriting || uVersion >= 1) && !a_rSerializer.SerializeString(&m_sFolder, nullptr))
        return false;
    if (!a_rSerializer.SerializeObject(&m_oActivateOnActivationPicker, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnDeactivationPicker, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oLinkedActivationPicker, nullptr))
        return false;
    // Data before version 4 ends here, and the four floats keep the values they had before
    // loading.
    if (!bWriting && uVersion < 4)
        return true;
    return a_rSerializer.SerializeFloat(&m_v4Aux.m_fX, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v4Aux.m_fY, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v4Aux.m_fZ, nullptr) &&
           a_rSerializer.SerializeFloat(&m_v4Aux.m_fW, nullptr);
}

oIMetaClass* oIEntityCpntSettings::GetCpntMetaClass() const
{
    return oIEntityCpnt::GetStaticMetaClass();
}

void oIEntityCpntSettings::CollectEditionNotes(std::uint32_t a_uMode, oSCheckReport& a_rReport,
                                               oCGameObject* a_pObject) const
{
    // Notes are gathered in mode 0 alone; other modes add nothing, not even from the pickers.
    if (a_uMode != 0)
        return;
    if (!m_bEnabled)
    {
        oCString sText;
        oFormat(sText, "{} is disabled", GetName());
        a_rReport.AddEntry(DisabledNoteSeverity, sText, 0, a_pObject);
    }
    if (!IsResolved())
    {
        oCString sText;
        oFormat(sText, "{} is not resolved!", GetName());
        a_rReport.AddEntry(UnresolvedNoteSeverity, sText, 0, a_pObject);
    }
    // The pickers take the owner by reference, so without one their checks are skipped. The two
    // notes above have already been added by then.
    if (m_pOwner == nullptr)
        return;
    m_oActivateOnActivationPicker.CollectEditionNotes(a_uMode, a_rReport, *m_pOwner);
    m_oActivateOnDeactivationPicker.CollectEditionNotes(a_uMode, a_rReport, *m_pOwner);
    m_oLinkedActivationPicker.CollectEditionNotes(a_uMode, a_rReport, *m_pOwner);
}

oCEntityCpntPersistentData* oIEntityCpntSettings::CreatePersistentData() const
{
    return oTCreateSerializable<oCEntityCpntPersistentData>();
}

void oIEntityCpntSettings::FillPersistentData(oCEntityCpntPersistentData& a_rData) const
{
    // Id and text are copied as a pair, so the record can be matched by the same id as these
    // settings.
    a_rData.m_oName.SetHashAndName(m_sName.GetHash(), m_sName.GetNameString());
    a_rData.m_bActivated = m_bActivatedOnStart;
}

void oIEntityCpntSettings::TakeClassDefaults()
{
    // Replaces these four values whatever they held; the name, folder, enabled flag and pickers
    // are left as they are.
    m_bActivatedOnStart = GetDefaultActivatedOnStart();
    m_bAutoDeactivate = GetDefaultAutoDeactivate();
    m_bPersistent = GetDefaultPersistent();
    m_v4Aux = GetDefaultAux();
}

void oIEntityCpntSettings::GetFullName(oCString& a_rOut, bool a_bWithOwner) const
{
    // Builds "owner\folder\name", leaving out a part together with its separator when there is no
    // owner or folder. Folder "Doors" and name "Open" give "Doors\Open".
    a_rOut.Reset();
    if (a_bWithOwner && m_pOwner != nullptr)
    {
        m_pOwner->AppendLabel(a_rOut);
        a_rOut.Append(oSStringRef("\\"));
    }
    if (!m_sFolder.IsEmpty())
    {
        a_rOut.Append(m_sFolder);
        a_rOut.Append(oSStringRef("\\"));
    }
    a_rOut.Append(m_sName.GetNameString());
}

const oCQuaternion& oIEntityCpntSettings::GetAux() const
{
    const oCQuaternion& q = s_qIdentityAux;
    // The comparison is exact, with no tolerance. The result refers either to the shared constant
    // or to the member, so callers should compare values and not addresses.
    if (m_v4Aux.m_fX == q.m_fX && m_v4Aux.m_fY == q.m_fY && m_v4Aux.m_fZ == q.m_fZ && m_v4Aux.m_fW == q.m_fW)
        return s_qIdentityAux;
    return m_v4Aux;
}

bool oIEntityCpntSettings::SetName(const oCString& a_rsName)
{
    // A name that is too long is refused before anything changes, so the old name survives.
    // Duplicates among siblings are accepted here; SetUniqueName is the one that avoids them.
    if (a_rsName.Length() > MaxNameLength)
        return false;
    m_sName.SetHashAndName(oCpntNameId(a_rsName), a_rsName);
    return true;
}

void oIEntityCpntSettings::GetClassLabel(oCString& a_rOut) const
{
    oIMetaClass* pClass = GetMetaClass();
    a_rOut.Reset();
    // A class without a label shows its class name.
    a_rOut.Append(pClass->GetLabel().IsEmpty() ? pClass->GetName() : pClass->GetLabel());
}

void oIEntityCpntSettings::GetDisplayName(oCString& a_rOut) const
{
    if (GetNameId() != 0)
        a_rOut = GetName();
    else
        GetClassLabel(a_rOut);
}

bool oIEntityCpntSettings::SetUniqueName(const oCString& a_rsRequested)
{
    if (a_rsRequested.Length() > MaxNameLength)
        return false;
    // The old name is dropped once the length is accepted, and the final one is set at the end.
    m_sName.SetHashAndName(0, oSStringRef(""));
    oCString sBase;
    if (a_rsRequested.IsEmpty())
        GetClassLabel(sBase);
    else
        sBase = a_rsRequested;
    const char* pText = sBase.GetText();
    const std::uint32_t uLength = sBase.Length();
    std::uint32_t uDigits = 0;
    // Counts the digits at the end of the text; "Light09" has two and "Door" has none.
    while (uDigits < uLength && pText[uLength - 1 - uDigits] >= '0' && pText[uLength - 1 - uDigits] <= '9')
        ++uDigits;
    std::uint64_t uCounter = 0;
    oCString sStem;
    oSStringRef oSeparator;
    // A short run of digits becomes the counter and is cut from the stem: "Light09" gives stem
    // "Light", counter 9 and width 2. A run longer than MaxCounterDigits counts as plain text,
    // which bounds the value built in the 64-bit counter.
    if (uDigits != 0 && uDigits <= MaxCounterDigits)
    {
        sStem.AssignMid(sBase, 0, uLength - uDigits);
        for (std::uint32_t i = uLength - uDigits; i < uLength; ++i)
            uCounter = uCounter * 10 + std::uint64_t(pText[i] - '0');
    }
    else
    {
        // With width 0 the counter is printed without padding. The underscore is added unless the
        // text already ends in one, so "Door" and "Door_" both lead to "Door_1".
        uDigits = 0;
        sStem = sBase;
        if (uLength != 0 && pText[uLength - 1] != '_')
            oSeparator = oSStringRef("_");
    }
    // The requested text itself is tried first, so a free name is kept exactly as given.
    oCString sCandidate = sBase;
    std::uint32_t uId = oCpntNameId(sCandidate);
    const auto Taken = [this](std::uint32_t a_uId)
    {
        // Without an owner there are no siblings to clash with, and the first candidate is taken.
        if (m_pOwner == nullptr)
            return false;
        // Ids are compared, not texts, so two different names with the same hash also count as a
        // clash. These settings are skipped, being in the owner's list themselves.
        for (const oIEntityCpntSettings* p : m_pOwner->GetCpntSettings())
            if (p != this && p->GetNameId() == a_uId)
                return true;
        return false;
    };
    while (Taken(uId))
    {
        // Counting goes on from the number in the request: "Light09" moves to "Light10". The width
        // is a minimum, so "Light99" grows to "Light100".
        ++uCounter;
        char acCounter[32];
        std::snprintf(acCounter, sizeof(acCounter), "%0*llu", int(uDigits),
                      static_cast<unsigned long long>(uCounter));
        sCandidate = sStem;
        sCandidate.Append(oSeparator);
        sCandidate.AppendCStr(acCounter);
        // The id must be recomputed for each candidate, since it is what the loop tests and what
        // is stored afterwards.
        uId = oCpntNameId(sCandidate);
    }
    m_sName.SetHashAndName(uId, sCandidate);
    return true;
}

bool oIEntityCpntSettings::SortsBefore(const oIEntityCpntSettings& a_rA, const oIEntityCpntSettings& a_rB)
{
    // Higher priority sorts first, and among equals the higher class id, which keeps settings of
    // one class together.
    const std::int32_t iA = a_rA.GetSortPriority(), iB = a_rB.GetSortPriority();
    if (iA != iB)
        return iA > iB;
    const std::uint32_t uA = a_rA.GetClassId(), uB = a_rB.GetClassId();
    if (uA != uB)
        return uA > uB;
    oCString sA, sB;
    a_rA.GetDisplayName(sA);
    a_rB.GetDisplayName(sB);
    // Compares bytes over the shorter length, so case matters and no language rules apply. When
    // that part is equal the shorter name goes first, "Light" before "Light_1". Equal names give
    // false both ways, as a strict ordering for sorting requires.
    const int iCompare = std::memcmp(sA.GetText(), sB.GetText(), std::min(sA.Length(), sB.Length()));
    return iCompare != 0 ? iCompare < 0 : sA.Length() < sB.Length();
}
