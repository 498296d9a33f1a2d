#pragma once

#include "Common/Reflection/oMetaEnumGlue.h"
#include "Engine/Entities/oCEntity.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

// The operator of a value operation ("Value Operation", stored as a 32-bit
// unsigned integer; value identifiers 0x12C1E898 + value).
enum class oSEntityCpntValueOperation : std::uint32_t
{
    Add = 0,      // "+"
    Subtract = 1, // "-"
    Multiply = 2, // "x"
    Divide = 3,   // "/": 0 when |B| is not above 1e-7
    Modulo = 4,   // "modulo": fmod, the sign of A; 0 when |B| is not above 1e-7
};
oMETA_ENUM_DECLARE(oSEntityCpntValueOperation);
inline constexpr std::uint32_t oEntityCpntValueOperationCount = 5;

// The float result of the operator on A and B; 0 for an operator outside
// the five.
float oEntityCpntValueOperate(oSEntityCpntValueOperation a_eOperation, float a_fA, float a_fB);
// Truncation toward zero, held within the Int range; NaN gives 0.
std::int32_t oEntityCpntSaturatingInt(float a_fValue);

// The settings of a value operation (class 0x12C1EC6B, version 0, "Value
// Operation", filed under Value): the operator on two picked operands,
// each read as a Float (type 0) or as an Int converted to float (any other
// type). Sort priority 990; activated on start.
//
// Stored form (no member names): the base part, type A, value A, the
// operator, type B, value B.
class oCEntityCpntValueOperationSettings : public oIEntityCpntSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueOperationSettings);

public:
    static constexpr std::uint32_t ClassId = 0x12C1EC6B;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntValueOperationSettings();

    bool Serialize(oISerializer& a_rSerializer) override;
    oIMetaClass* GetCpntMetaClass() const override;
    oIEntityCpnt* CreateCpnt() const override;
    // The pickers' owner and the defaults' types (their values kept), then
    // their references; clearing releases them.
    void SetOwner(oCEntitySettings* a_pOwner) override;
    void ClearOwner(oCEntitySettings* a_pOwner) override;
    std::int32_t GetSortPriority() const override { return 990; }
    bool GetDefaultActivatedOnStart() const override { return true; }

    std::uint32_t m_eTypeA = 0;
    oCEntityCpntValuePicker m_oValueA;
    oSEntityCpntValueOperation m_eOperation = oSEntityCpntValueOperation::Add;
    std::uint32_t m_eTypeB = 0;
    oCEntityCpntValuePicker m_oValueB;
};

// The runtime (class 0x12C1EC6E): once at activation and at every change of
// an operand while active, publishes the Float result, then the Int one
// (truncated toward zero, saturating). No phase.
class oCEntityCpntValueOperation : public oIEntityCpnt
{
    oMETA_CLASS_DECLARE(oCEntityCpntValueOperation);

public:
    static constexpr std::uint32_t ClassId = 0x12C1EC6E;
    static constexpr std::uint32_t FloatOutputId = 0xFD28685;
    static constexpr std::uint32_t IntOutputId = 0xFD28686;
    oMETA_CLASS_VIRTUALS()

    explicit oCEntityCpntValueOperation(const oCEntityCpntValueOperationSettings* a_pSettings)
        : oIEntityCpnt(a_pSettings)
    {
    }

    oCEntityCpntOutput* GetOutput(std::uint32_t a_uId) override;
    void Recompute();

protected:
    void _ResolveLinks() override;
    void _UnresolveLinks() override;
    void _OnActivate() override;
    void _OnDeactivate() override;

private:
    const oCEntityCpntValueOperationSettings& Settings() const
    {
        return *static_cast<const oCEntityCpntValueOperationSettings*>(m_pSettings);
    }
    static void OnOperandChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);

    oCEntityCpntValueListener m_oA;
    oCEntityCpntValueListener m_oB;
    oCEntityCpntOutput m_oFloatOutput;
    oCEntityCpntOutput m_oIntOutput;
};
