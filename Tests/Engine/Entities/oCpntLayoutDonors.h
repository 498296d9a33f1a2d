#pragma once

// Current saves that embed, as a direct child, an object older layouts hold
// where today's classes keep something else: grafted into an older file with
// oCCpntLayoutFile::Graft(donor.m_oFile, donor.Index).

#include "Engine/Entities/oCEntityCpntHitPoint.h"
#include "Engine/Entities/oCEntityCpntNavMeshRebuilder.h"
#include "oCpntLayoutFile.h"

#include <memory>
#include <string>

// An old node-component locator (the navigation-mesh rebuilder still stores
// one, its fourth object) naming the component a_sCpnt (empty: none) and the
// named locator a_sName, offset by a_v3Offset.
struct oSNodeLocatorDonor
{
    static constexpr std::size_t Index = 3;
    oSNodeLocatorDonor(const std::string& a_sCpnt, const std::string& a_sName, const oCVec3& a_v3Offset)
        : m_pSettings(Make(a_sCpnt, a_sName, a_v3Offset)), m_oFile(*m_pSettings)
    {
    }
    std::unique_ptr<oCEntityCpntNavMeshRebuilderSettings> m_pSettings;
    oCCpntLayoutFile m_oFile;

private:
    static oCEntityCpntNavMeshRebuilderSettings* Make(const std::string& a_sCpnt, const std::string& a_sName,
                                                      const oCVec3& a_v3Offset)
    {
        auto* p = new oCEntityCpntNavMeshRebuilderSettings;
        if (!a_sCpnt.empty())
            p->m_oLocator.m_oCpnt.SetSelectionText(oCString(a_sCpnt.c_str()));
        p->m_oLocator.m_sName = a_sName.c_str();
        p->m_oLocator.m_m4Offset.SetIdentity();
        p->m_oLocator.m_m4Offset.SetTranslationPart(a_v3Offset);
        return p;
    }
};

// A value picker of any value (the hit point settings' maximum, their eighth
// object) as an older layout stores it in its own place.
struct oSValuePickerDonor
{
    static constexpr std::size_t Index = 7;
    explicit oSValuePickerDonor(const oCEntityValueUnion& a_rValue, const std::string& a_sCpnt = "",
                                std::int32_t a_iOutput = oCEntityCpntValuePicker::NoOutput)
        : m_pSettings(Make(a_rValue, a_sCpnt, a_iOutput)), m_oFile(*m_pSettings)
    {
    }
    std::unique_ptr<oCEntityCpntHitPointSettings> m_pSettings;
    oCCpntLayoutFile m_oFile;

private:
    static oCEntityCpntHitPointSettings* Make(const oCEntityValueUnion& a_rValue, const std::string& a_sCpnt,
                                              std::int32_t a_iOutput)
    {
        auto* p = new oCEntityCpntHitPointSettings;
        p->m_oMaxHitPoint.m_oDefaultValue = a_rValue;
        if (!a_sCpnt.empty())
            p->m_oMaxHitPoint.SetSource(oCHashId(oSStringRef(a_sCpnt.c_str())), a_iOutput);
        return p;
    }
};
