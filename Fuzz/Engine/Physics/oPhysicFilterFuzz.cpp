// Fuzzes the physics collision filter and user-flag set as an owner saves
// them in engine object files: the first byte picks the text or the binary
// form, the rest is the file. A file that loads must save, load back and save
// again to the same bytes. Seeds (KORVEL_FUZZ_SEED_FOLDER) hold both forms of
// a filter of version 1, of version 0 and of a named profile, with a flag set.
#include "Common/Files/oCBinaryLoader.h"
#include "Common/Files/oCBinarySaver.h"
#include "Common/Files/oCMemoryBinaryStream.h"
#include "Common/Files/oCMemoryTextStream.h"
#include "Common/Files/oCTextLoader.h"
#include "Common/Files/oCTextSaver.h"
#include "Common/Files/oISerializable.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Physics/oCPhysicFilter.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace
{
// An owner of a filter and a flag set; m_bOldForm makes it write the filter's
// version-0 form, as files of older builds hold it.
class oCFuzzPhysicOwner : public oISerializable
{
    oMETA_CLASS_DECLARE(oCFuzzPhysicOwner);

public:
    oMETA_CLASS_VIRTUALS()

    bool Serialize(oISerializer& s) override
    {
        // The switch goes first in the stream and is itself part of the file, so a loaded file can
        // turn it on.
        if (!s.SerializeBool(&m_bOldForm, "m_bOldForm"))
            return false;
        // Only writing takes this branch. When loading, even a file with the switch set goes
        // through the filter's own Serialize, so that reader is what meets the version-0 values.
        if (m_bOldForm && s.IsWriting())
        {
            // Version, group and mask go out as three unnamed 32-bit values; the filter
            // 0x0003/0xFFF0 gives 0, 3, 0xFFF0. The profile has no place in this form.
            std::uint32_t uVersion = 0, uGroup = m_oFilter.m_u16Group, uMask = m_oFilter.m_u16Mask;
            if (!s.SerializeUInt32(&uVersion, nullptr) || !s.SerializeUInt32(&uGroup, nullptr) ||
                !s.SerializeUInt32(&uMask, nullptr))
                return false;
        }
        else if (!m_oFilter.Serialize(s))
        {
            return false;
        }
        return oSerializePhysicFlagSet(s, m_oFlags);
    }

    bool m_bOldForm = false;
    oCPhysicFilter m_oFilter;
    oCPhysicFlagSet m_oFlags;
};
} // namespace

oMETA_CLASS_DEFINE_CONCRETE(oCFuzzPhysicOwner, 0x7E5A0101, oISerializable, oEMetaRoute::Virtual)

namespace
{
// Returns the whole object file, header included, built with an explicit length so that zero bytes
// in the binary form survive. A failed save traps, because an owner already in memory must be
// writable.
std::string PhysicFuzzSave(oCFuzzPhysicOwner& a_rOwner, bool a_bText)
{
    if (a_bText)
    {
        oCMemoryTextStream oStream;
        oCTextSaver oSaver;
        if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rOwner, "Object"))
            __builtin_trap();
        return std::string(oStream.Text.GetText(), oStream.Text.Length());
    }
    oCMemoryBinaryStream oStream;
    oCBinarySaver oSaver;
    if (!oSaver.WriteHeader(oStream) || !oSaver.Process(&a_rOwner, "Object"))
        __builtin_trap();
    return std::string(reinterpret_cast<const char*>(oStream.Bytes.Data()), oStream.Bytes.Count());
}

// False means the file was refused; the owner may then be partly filled and should not be used.
bool PhysicFuzzLoad(const void* a_pData, size_t a_uSize, bool a_bText, oCFuzzPhysicOwner& a_rOwner)
{
    if (a_bText)
    {
        oCMemoryTextStream oStream;
        oStream.Text.Assign(oSStringRef(static_cast<const char*>(a_pData), uint32_t(a_uSize), false, true));
        oCTextLoader oLoader;
        return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rOwner, "Object");
    }
    oCMemoryBinaryStream oStream;
    if (a_uSize)
        oStream.Write(a_pData, uint32_t(a_uSize));
    // Writing moved the stream on, so it goes back to the start before the header is read.
    oStream.Rewind();
    oCBinaryLoader oLoader;
    return oLoader.ReadHeader(oStream) && oLoader.Process(&a_rOwner, "Object");
}

// Puts the form byte that LLVMFuzzerTestOneInput strips in front of the file. A seed that can't be
// opened is skipped silently.
void PhysicFuzzWriteSeed(const char* a_pFolder, const char* a_pName, oCFuzzPhysicOwner& a_rOwner, bool a_bText)
{
    const std::string sBytes = std::string(1, a_bText ? 'T' : 'B') + PhysicFuzzSave(a_rOwner, a_bText);
    if (FILE* pFile = std::fopen((std::string(a_pFolder) + "/" + a_pName + (a_bText ? "-text" : "-binary")).c_str(), "wb"))
    {
        std::fwrite(sBytes.data(), 1, sBytes.size(), pFile);
        std::fclose(pFile);
    }
}
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // Registered before any seed or input is handled, and kept for the whole run, so profile id 7
    // is known to both.
    oSPhysicCollisionProfile oProfile;
    oProfile.m_iId = 7;
    oProfile.m_u16Group = 0x0030;
    oProfile.m_u16Mask = 0x00C0;
    oPhysicUserFlagNames().m_vProfiles.Add(oProfile);
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        for (bool bText : {true, false})
        {
            oCFuzzPhysicOwner oOwner;
            oOwner.m_oFilter = oCPhysicFilter(0x0003, 0xFFF0);
            // Sets the lowest and the highest of the 16 flag bits.
            oOwner.m_oFlags.Assign(0x8001);
            PhysicFuzzWriteSeed(pFolder, "filter-v1", oOwner, bText);
            oOwner.m_bOldForm = true;
            PhysicFuzzWriteSeed(pFolder, "filter-v0", oOwner, bText);
            // Back to the current form, since the old one would leave out the profile set next.
            oOwner.m_bOldForm = false;
            oOwner.m_oFilter.SetProfile(7);
            PhysicFuzzWriteSeed(pFolder, "filter-profile", oOwner, bText);
        }
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* a_pData, size_t a_uSize)
{
    // The form byte must exist; an input of one byte goes on as an empty file.
    if (a_uSize < 1 || a_uSize > (1u << 16))
        return 0;
    // Every byte other than 'T' means binary.
    const bool bText = a_pData[0] == 'T';
    oCFuzzPhysicOwner oLoaded;
    if (!PhysicFuzzLoad(a_pData + 1, a_uSize - 1, bText, oLoaded))
        return 0;
    // The input may have switched the old form on. Saving that way would lose the profile, and the
    // comparison below would trap on a valid file.
    oLoaded.m_bOldForm = false;
    const std::string sFirst = PhysicFuzzSave(oLoaded, bText);
    oCFuzzPhysicOwner oAgain;
    // Refusing raw input is normal, but refusing bytes the saver just wrote is a failure.
    if (!PhysicFuzzLoad(sFirst.data(), sFirst.size(), bText, oAgain))
        __builtin_trap();
    // Values are compared as well as bytes: a field the saver dropped would be missing from both
    // saves, and those would still match.
    if (oAgain.m_oFilter != oLoaded.m_oFilter || oAgain.m_oFilter.m_iProfile != oLoaded.m_oFilter.m_iProfile ||
        oAgain.m_oFlags.m_u16Flags != oLoaded.m_oFlags.m_u16Flags)
        __builtin_trap();
    if (PhysicFuzzSave(oAgain, bText) != sFirst)
        __builtin_trap();
    return 0;
}
