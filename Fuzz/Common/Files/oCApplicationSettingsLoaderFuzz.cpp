// Fuzzes both object-file loaders with application settings that own their
// sections: damaged files must never destroy a section twice or leak one.
#include "Common/Files/oCApplicationSettings.h"
#include "Common/Files/oIApplicationSettingsSection.h"
#include "Kernel/Serialize/oISerializer.h"
#include "oOwningObjectFileFuzz.h"

// A concrete section with one field of its own, so that the loaders have something to create by
// class and to read beyond the base's data.
class oCFuzzSettingsSection : public oIApplicationSettingsSection
{
    oMETA_CLASS_DECLARE(oCFuzzSettingsSection);

public:
    oMETA_CLASS_VIRTUALS()
    bool Serialize(oISerializer& s) override
    {
        // The base's fields come first, and a failure there stops before m_iValue is touched.
        return oIApplicationSettingsSection::Serialize(s) && s.SerializeInt32(&m_iValue, "m_iValue");
    }
    int32_t m_iValue = 0;
};

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzSettingsSection, 0x7E5A0101, oIApplicationSettingsSection, oEMetaRoute::Virtual)

namespace
{
using oSettingsFuzz = oTOwningObjectFileFuzz<oCApplicationSettings>;

void BuildSettings(oCApplicationSettings& a_rSettings)
{
    // Gives the values -5, 5 and 15 under the ids 100 to 102, with the name "input" used twice.
    for (int32_t i = 0; i < 3; ++i)
    {
        auto* pSection =
            static_cast<oCFuzzSettingsSection*>(oCreateSerializable(oCFuzzSettingsSection::GetStaticMetaClass()));
        pSection->m_iValue = 10 * i - 5;
        // The doubled backslash puts a backslash and the letter n into the name, not a line break.
        pSection->m_sName.AssignCStr(i == 1 ? "render\\n" : "input");
        a_rSettings.AddSection(uint32_t(100 + i), pSection);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // libFuzzer calls this once before the first input, so the builder is in place by then.
    return oSettingsFuzz::Initialize(&BuildSettings);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    return oSettingsFuzz::TestOneInput(a_pData, a_uSize);
}
