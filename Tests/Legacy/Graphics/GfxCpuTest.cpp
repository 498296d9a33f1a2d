/*
 * Checks how a processor gets its name by putting a fake CPUID in place of the real query. For
 * each case the fake is loaded with one processor's answers, the name is asked for and compared.
 * The fake lives in one static, so the flag checks after the loop still see the last case.
 */
#include "Legacy/Graphics/Core/GfxCpu.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{
// The processor the fake CPUID plays.
struct SGfxFakeCpu
{
    const char* m_pVendor;
    std::uint32_t m_uHighestExtended;
    std::uint32_t m_uSignature;
    std::uint32_t m_uExtendedSignature;
    const char* m_pBrand; // 48 characters when the processor has one
};
SGfxFakeCpu s_oGfxFakeCpu;

// Registers without an answer here keep what the caller put in them. A brand leaf copies 16 of the
// 48 characters: 0x80000003 gives characters 16 to 31.
bool GfxFakeCpuid(std::uint32_t a_uLeaf, std::uint32_t a_auRegs[4])
{
    if (a_uLeaf == 0)
    {
        // Leaf 0 spells the vendor over EBX, EDX, ECX, hence registers 1, 3, 2: "Genu", "ineI",
        // "ntel".
        std::memcpy(&a_auRegs[1], s_oGfxFakeCpu.m_pVendor, 4);
        std::memcpy(&a_auRegs[3], s_oGfxFakeCpu.m_pVendor + 4, 4);
        std::memcpy(&a_auRegs[2], s_oGfxFakeCpu.m_pVendor + 8, 4);
    }
    else if (a_uLeaf == 1)
        a_auRegs[0] = s_oGfxFakeCpu.m_uSignature, a_auRegs[3] = 1u << 23;
    else if (a_uLeaf == 0x80000000u)
        a_auRegs[0] = s_oGfxFakeCpu.m_uHighestExtended;
    else if (a_uLeaf == 0x80000001u)
        a_auRegs[0] = s_oGfxFakeCpu.m_uExtendedSignature;
    else if (a_uLeaf >= 0x80000002u && a_uLeaf <= 0x80000004u && s_oGfxFakeCpu.m_pBrand)
        std::memcpy(a_auRegs, s_oGfxFakeCpu.m_pBrand + 16 * (a_uLeaf - 0x80000002u), 16);
    return true;
}
} // namespace

TEST(GfxCpu, NamesComeFromTheBrandStringOrTheFamilyTable)
{
    // 4 spaces, 25 characters and 19 zeros make the full 48; the expected name has lost the
    // leading spaces.
    const std::string sBrand = std::string("    Korvel Test CPU @ 3.00GHz") + std::string(19, '\0');
    const struct
    {
        SGfxFakeCpu m_oCpu;
        const char* m_pName;
    } aCases[] = {
        {{"GenuineIntel", 0x80000004u, 0x6F0, 0, sBrand.c_str()}, "Korvel Test CPU @ 3.00GHz"},
        {{"AuthenticAMD", 0x80000001u, 0, 0x630, nullptr}, "AMD Duron"},
        {{"AuthenticAMD", 0x80000001u, 0, 0x600, nullptr}, "AMD Athlon"},
        {{"AMD ISBETTER", 0x80000000u, 0x580, 0, nullptr}, "AMD K6 2"},
        {{"AuthenticAMD", 0x80000000u, 0x5A0, 0, nullptr}, "AuthenticAMD"},
        {{"GenuineIntel", 0x80000000u, 0x690, 0, nullptr}, "GenuineIntel"},
        {{"GenuineIntel", 0x80000000u, 0x6A0, 0, nullptr}, "Intel Pentium III Xeon"},
        {{"GenuineIntel", 0x80000000u, 0x540, 0, nullptr}, "Intel Pentium MMX"},
        {{"GenuineIntel", 0x80000000u, 0x520, 0, nullptr}, "Intel Pentium"},
        {{"GenuineIntel", 0x80000000u, 0xF20, 0, nullptr}, "Intel Pentium 4"},
        {{"CyrixInstead", 0x80000000u, 0x520, 0, nullptr}, "CyrixInstead"},
    };
    GfxCpuSetQuery(&GfxFakeCpuid);
    for (const auto& rCase : aCases)
    {
        s_oGfxFakeCpu = rCase.m_oCpu;
        char acName[GfxCpuNameSize];
        // Filled with non-zero bytes so that a name left without its terminator shows.
        std::memset(acName, 'x', sizeof(acName));
        EXPECT_STREQ(rCase.m_pName, GfxCpuGetName(acName)) << rCase.m_pName;
    }
    // Leaf 1 sets only bit 23 of EDX, the MMX flag; SSE2 is bit 26.
    EXPECT_EQ(1, GfxCpuHasMmx());
    EXPECT_EQ(0, GfxCpuHasSse2());
    GfxCpuSetQuery(nullptr);
    char acOwn[GfxCpuNameSize];
    GfxCpuGetName(acOwn);
    EXPECT_LT(std::strlen(acOwn), GfxCpuNameSize);
}
