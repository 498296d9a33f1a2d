/*
 * Keeps the application's settings sections in one process-wide object that owns them. Sections
 * arrive through AddSection or by reading a stored object, are looked up by class id, and are
 * started together by an init hook. The id and section vectors must change together, because a
 * lookup takes the position of an id as the position of its section.
 */
#include "Common/Files/oCApplicationSettings.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oCTVectorMetaClass.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCApplicationSettings, oCApplicationSettings::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_COLLECTION_DEFINE(oIApplicationSettingsSection*)

namespace
{
void StartApplicationSettings(bool a_bStart)
{
    // The call with false does nothing: the sections are released by the destructor of the static
    // instance.
    if (a_bStart)
        oCApplicationSettings::GetInstance().StartSections();
}

const oSInitHook s_oStartHook(&StartApplicationSettings, 3100);
} // namespace

void oCApplicationSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Application settings"));
    oCreateMetaAttribute<oCTVector<oIApplicationSettingsSection*>, oCApplicationSettings>(
        0, "m_vpSections", oMETA_OFFSETOF(oCApplicationSettings, m_vpSections));
}

oCApplicationSettings::~oCApplicationSettings()
{
    ReleaseSections();
}

oCApplicationSettings& oCApplicationSettings::GetInstance()
{
    static oCApplicationSettings s_oInstance;
    return s_oInstance;
}

bool oCApplicationSettings::Serialize(oISerializer& a_rSerializer)
{
    // Done before anything is read, so the sections held so far are destroyed and not lost when
    // the vectors are filled again.
    if (!a_rSerializer.IsWriting())
        ReleaseSections();
    if (!oTSerializeVector(a_rSerializer, m_vuSectionIds, "m_vuSectionIds"))
        return false;
    // The sections are taken even when their read fails, so whatever is
    // read is released with this object.
    const bool bRead = oTSerializeOwnedVector(a_rSerializer, m_vpSections, "m_vpSections");
    if (a_rSerializer.IsWriting() || !bRead)
        return bRead;
    // A mismatch fails the read but drops nothing: with 3 ids and 2 sections the result is false
    // and both sections stay owned here.
    bool bValid = m_vuSectionIds.Count() == m_vpSections.Count();
    // The loop goes on after a bad entry, so every section that was read gets this object as its
    // owner.
    for (uint32_t i = 0; i < m_vpSections.Count(); ++i)
    {
        oIApplicationSettingsSection* pSection = m_vpSections[i];
        // A section stored as belonging to another settings object is not
        // this one's.
        if (!pSection || (pSection->m_pOwner && pSection->m_pOwner != this))
            bValid = false;
        if (pSection)
            pSection->m_pOwner = this;
    }
    return bValid;
}

void oCApplicationSettings::AddSection(std::uint32_t a_uClassId, oIApplicationSettingsSection* a_pSection)
{
    if (!a_pSection)
        return;
    // An id already present is not refused: GetSection keeps returning the earlier section, while
    // the later one is still started and destroyed with the rest.
    a_pSection->m_pOwner = this;
    m_vuSectionIds.Add(a_uClassId);
    m_vpSections.Add(a_pSection);
}

oIApplicationSettingsSection* oCApplicationSettings::GetSection(std::uint32_t a_uClassId) const
{
    // A failed read can leave the vectors with different lengths, so only the part they share is
    // searched.
    const uint32_t uCount = m_vuSectionIds.Count() < m_vpSections.Count() ? m_vuSectionIds.Count() : m_vpSections.Count();
    for (uint32_t i = 0; i < uCount; ++i)
        if (m_vuSectionIds[i] == a_uClassId)
            return m_vpSections[i];
    return nullptr;
}

bool oCApplicationSettings::HasSection(std::uint32_t a_uClassId) const
{
    return GetSection(a_uClassId) != nullptr;
}

void oCApplicationSettings::ReleaseSections()
{
    // The list is moved out and the ids cleared before the first section is destroyed, so a
    // GetSection call made during the destruction finds nothing and cannot return a dead section.
    oCTVector<oIApplicationSettingsSection*> vpSections(std::move(m_vpSections));
    m_vuSectionIds.Clear();
    for (uint32_t i = 0; i < vpSections.Count(); ++i)
        oDestroySerializable(vpSections[i]);
}

void oCApplicationSettings::StartSections()
{
    // The count is read again on each pass, so a section added by another's Start is started too.
    // Null entries, which a failed read may leave, are skipped.
    for (uint32_t i = 0; i < m_vpSections.Count(); ++i)
        if (m_vpSections[i])
            m_vpSections[i]->Start();
}
