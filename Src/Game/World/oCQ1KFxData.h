#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Math/oCVec4.h"
#include "Kernel/Text/oCTString.h"

#include <cstdint>

// The engine-side data record of one legacy effect (class 0x1292DC58,
// "Korvel1 oCKFxData", version 1.0), held by the effect levels ("FxCommon"
// and "FxLvl%02d") among their owned objects and found by its key, the
// effect's name and identifier as "<name> - (<identifier>)" (also its
// display name). Only the name, the identifier and the colours have a
// meaning here; the legacy effects that read the record give the others
// theirs.
//
// Stored form: 41 values by position, each without a name, in the order of
// the members below. m_fValueA is written and read twice (after the first
// identifier-following int and again after the first bool). The fixed array
// is "Array.Length" (8) and eight four-float items; a longer stored array
// has its extra items read and dropped, a shorter one resets the rest.
class oCQ1KFxData : public oISerializable
{
    oMETA_CLASS_DECLARE(oCQ1KFxData);

public:
    static constexpr std::uint32_t ClassId = 0x1292DC58;
    static constexpr std::uint32_t ArrayLength = 8;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCQ1KFxData() = default;
    oCQ1KFxData(const oCQ1KFxData&) = delete;
    oCQ1KFxData& operator=(const oCQ1KFxData&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    // Appends the key.
    void AppendLabel(oCTString<char>& a_rOut) const override;
    // The lookup key of a name and an identifier: "<name> - (<identifier>)".
    static oCString MakeKey(const char* a_pName, std::uint32_t a_uIdentifier);

    oCString m_sName;                     // 1
    std::int32_t m_i2 = 0;                // 2
    oCString m_s3;                        // 3
    std::uint8_t m_u4 = 0;                // 4
    std::int32_t m_i5 = 0;                // 5
    float m_af6[3] = {};                  // 6
    float m_af7[3] = {};                  // 7
    float m_f8 = 0.0f;                    // 8
    float m_f9 = 0.0f;                    // 9
    std::int32_t m_i10 = 0;               // 10
    std::int32_t m_i11 = 0;               // 11
    float m_af12[4] = {};                 // 12-15
    float m_af16[3] = {};                 // 16
    float m_af17[3] = {};                 // 17
    float m_af18[2] = {};                 // 18
    oCVec4 m_v4Colour1{1.0f, 1.0f, 1.0f, 1.0f}; // 19
    float m_f20 = 0.0f;                   // 20
    std::uint32_t m_uIdentifier = 0;      // 21
    std::int32_t m_i22 = 0;               // 22
    float m_fValueA = 0.0f;               // 23, and again 26
    float m_f24 = 0.0f;                   // 24
    bool m_b25 = false;                   // 25
    float m_f27 = 0.0f;                   // 27
    bool m_b28 = false;                   // 28
    float m_af29[2] = {};                 // 29
    float m_af30[2] = {};                 // 30
    bool m_b31 = false;                   // 31
    oCVec4 m_v4Colour2{1.0f, 1.0f, 1.0f, 1.0f}; // 32
    oCVec4 m_v4Colour3{1.0f, 1.0f, 1.0f, 1.0f}; // 33
    bool m_b34 = false;                   // 34
    float m_af35[2] = {};                 // 35
    std::uint32_t m_u36 = 1;              // 36
    std::int32_t m_i37 = 4;               // 37
    std::uint32_t m_u38 = 0;              // 38
    oCVec4 m_av4Array[ArrayLength] = {};  // 39
    std::uint32_t m_u40 = 0;              // 40
    bool m_b41 = false;                   // 41
};
