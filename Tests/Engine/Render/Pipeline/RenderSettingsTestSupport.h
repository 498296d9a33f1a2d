#pragma once

#include "Kernel/oCTapeSerializer.h"
#include "Engine/Render/Pipeline/oCRenderPipeline.h"
#include "Engine/Render/Pipeline/oCRenderPipelineSettingsStack.h"
#include "Engine/Render/Pipeline/oIRenderPipelineSettings.h"

#include <string>
#include <vector>

namespace oRenderSettingsTest
{
// An owner of records made through their meta classes (destroyed with it).
class oCOwner : public oIRenderPipelineSettingsOwner
{
public:
    explicit oCOwner(std::int32_t a_iPriority = 0) : m_iPriority(a_iPriority) {}
    ~oCOwner() override
    {
        for (oIRenderPipelineSettings* pRecord : m_vpRecords)
            oDestroySerializable(pRecord);
    }
    template <class T> T* Add()
    {
        T* pRecord = oTCreateSerializable<T>();
        m_vpRecords.Add(pRecord);
        return pRecord;
    }
    const oCTVector<oIRenderPipelineSettings*>& GetSettingsList() const override { return m_vpRecords; }
    std::int32_t GetPriority() const override { return m_iPriority; }

    oCTVector<oIRenderPipelineSettings*> m_vpRecords;
    std::int32_t m_iPriority;
};

// A pipeline that keeps a copy of the values of every record it is handed.
class oCRecordingPipeline : public oCRenderPipeline
{
public:
    void ApplySettings(oIRenderPipelineSettings& a_rSettings) override
    {
        m_vpApplied.push_back(&a_rSettings);
        ++m_uApplyCount;
    }
    std::vector<oIRenderPipelineSettings*> m_vpApplied;
    std::uint32_t m_uApplyCount = 0;
};

// A tape serializer that answers stored class versions.
class oCVersionedTape : public oCTapeSerializer
{
public:
    void SetStoredVersion(std::uint32_t a_uClassId, std::uint16_t a_uMajor, std::uint16_t a_uMinor)
    {
        oSClassInfo oInfo;
        oInfo.m_uId = a_uClassId;
        oInfo.m_uVersionMaj = a_uMajor;
        oInfo.m_uVersionMin = a_uMinor;
        m_vClassTable.Add(oInfo);
        UpdateClassIndex();
    }
    // The versions the class and its bases write, as a file would store them.
    void StoreCurrentVersions(oIMetaClass* a_pClass)
    {
        for (oIMetaClass* pClass = a_pClass; pClass != nullptr; pClass = pClass->GetBase())
        {
            const std::uint32_t uVersion = pClass->GetVersion();
            SetStoredVersion(pClass->GetId(), std::uint16_t(uVersion & 0xFFFFu), std::uint16_t(uVersion >> 16));
        }
    }
};
} // namespace oRenderSettingsTest
