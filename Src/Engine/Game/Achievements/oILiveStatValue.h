#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Text/oSStringRef.h"

#include <cstdint>

// A named running value (a count or an amount) with a 32-bit identifier,
// which can be reset, counted up, set and stored. The name refers to text
// the value does not own (a literal, normally): it must outlive the value and
// every copy of it. Only the value is stored, without a name.
class oILiveStatValue : public oISerializable, public oCTNodeListNode<oILiveStatValue, 0>
{
    oMETA_CLASS_DECLARE(oILiveStatValue);

public:
    static constexpr std::uint32_t ClassId = 0x8F5929D;

    oMETA_CLASS_VIRTUALS()

    oILiveStatValue() = default;
    oILiveStatValue(oSStringRef a_Name, std::uint32_t a_uId) : m_Name(a_Name), m_uId(a_uId) {}
    // The same name text, the identifier; never the list links.
    oILiveStatValue(const oILiveStatValue&) = default;
    oILiveStatValue& operator=(const oILiveStatValue&) = delete;
    ~oILiveStatValue() override = default;

    // Stores nothing here.
    bool Serialize(oISerializer& a_rSerializer) override;
    // The value back to 0.
    virtual void Reset() = 0;

    oSStringRef GetName() const { return m_Name; }
    std::uint32_t GetId() const { return m_uId; }

private:
    oSStringRef m_Name;
    std::uint32_t m_uId = 0;
};

class oCLiveStatUInt : public oILiveStatValue
{
    oMETA_CLASS_DECLARE(oCLiveStatUInt);

public:
    static constexpr std::uint32_t ClassId = 0x8F59294;

    oMETA_CLASS_VIRTUALS()

    oCLiveStatUInt() = default;
    oCLiveStatUInt(oSStringRef a_Name, std::uint32_t a_uId) : oILiveStatValue(a_Name, a_uId) {}
    oCLiveStatUInt(const oCLiveStatUInt&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Reset() override { m_uValue = 0; }
    // Counts up; the count wraps as a 32-bit unsigned does.
    void Add(std::uint32_t a_uAmount) { m_uValue += a_uAmount; }
    void Set(std::uint32_t a_uValue) { m_uValue = a_uValue; }
    std::uint32_t GetValue() const { return m_uValue; }

private:
    std::uint32_t m_uValue = 0;
};

class oCLiveStatFloat : public oILiveStatValue
{
    oMETA_CLASS_DECLARE(oCLiveStatFloat);

public:
    static constexpr std::uint32_t ClassId = 0x8F59298;

    oMETA_CLASS_VIRTUALS()

    oCLiveStatFloat() = default;
    oCLiveStatFloat(oSStringRef a_Name, std::uint32_t a_uId) : oILiveStatValue(a_Name, a_uId) {}
    oCLiveStatFloat(const oCLiveStatFloat&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    void Reset() override { m_fValue = 0.0f; }
    void Add(float a_fAmount) { m_fValue += a_fAmount; }
    void Set(float a_fValue) { m_fValue = a_fValue; }
    float GetValue() const { return m_fValue; }

private:
    float m_fValue = 0.0f;
};
