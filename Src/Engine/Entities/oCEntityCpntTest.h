#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>

class oCEntity;
class oIEntityCpntSettings;
class oIEntityCpntTestSettings;

// Boolean conditions on the outputs of other components of an entity. A
// test kind is a pair: serialisable settings (oIEntityCpntTestSettings,
// stored inside the settings of the component that owns the test) and a
// runtime test (oIEntityCpntTest) that the settings create when the owner
// resolves its links. The runtime tests follow their values through value
// listeners and tell their change callback when one changed.

// How Int and Float tests compare left with right (stored as an i32).
enum oEEntityCpntTestOperator : std::int32_t
{
    oEEntityCpntTestOperator_Equal = 0,          // "=="
    oEEntityCpntTestOperator_NotEqual = 1,       // "!="
    oEEntityCpntTestOperator_Greater = 2,        // ">"
    oEEntityCpntTestOperator_Less = 3,           // "<"
    oEEntityCpntTestOperator_GreaterOrEqual = 4, // ">="
    oEEntityCpntTestOperator_LessOrEqual = 5,    // "<="
};
// The operator's display name; "?" outside 0 to 5.
const char* oEntityCpntTestOperatorName(std::int32_t a_iOperator);

// A runtime test; no meta class.
class oIEntityCpntTest
{
public:
    using oFnChanged = void (*)(void* a_pObject, bool a_bChanged);

    oIEntityCpntTest() = default;
    oIEntityCpntTest(const oIEntityCpntTest&) = delete;
    oIEntityCpntTest& operator=(const oIEntityCpntTest&) = delete;
    virtual ~oIEntityCpntTest() = default;

    virtual void Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity) = 0;
    virtual void Unbind() = 0;
    // False while unbound (a combiner without sub-tests is true).
    virtual bool Evaluate() const = 0;

    // Called (with true) when a value the test follows changed.
    void SetChangeCallback(void* a_pObject, oFnChanged a_pfn)
    {
        m_pChangedObject = a_pObject;
        m_pfnChanged = a_pfn;
    }
    void ClearChangeCallback() { SetChangeCallback(nullptr, nullptr); }
    const oIEntityCpntTestSettings* GetSettings() const { return m_pSettings; }

protected:
    void NotifyChanged() const
    {
        if (m_pfnChanged != nullptr)
            m_pfnChanged(m_pChangedObject, true);
    }
    // The listeners' handler: the test's own change callback.
    static void OnListenerChanged(void* a_pTest, const oCEntityValueUnion&)
    {
        static_cast<oIEntityCpntTest*>(a_pTest)->NotifyChanged();
    }

    const oIEntityCpntTestSettings* m_pSettings = nullptr;

private:
    void* m_pChangedObject = nullptr;
    oFnChanged m_pfnChanged = nullptr;
};

// The base of the test settings (class 0x10C5058C, "Test", version 1.0,
// abstract). The owner is the settings of the component holding the test;
// it is not saved.
class oIEntityCpntTestSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEntityCpntTestSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10C5058C;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    // A new runtime test bound to these settings and the entity, owned by
    // the caller (freed with delete); null when none could be made.
    virtual oIEntityCpntTest* CreateTest(const oCEntity* a_pEntity) const = 0;
    // The owner, the pickers' value types and the default values.
    virtual void ResetDefaults(oIEntityCpntSettings* a_pOwner) = 0;
    // The owner and the pickers' value types; the default values take the
    // references they name.
    virtual void Attach(oIEntityCpntSettings* a_pOwner) = 0;
    // Releases those references.
    virtual void Detach() = 0;
    // A copy of the same class made through its meta class (freed with
    // oDestroySerializable), or null.
    virtual oIEntityCpntTestSettings* Clone() const = 0;

    oIEntityCpntSettings* m_pOwner = nullptr;
};
oCONTAINER_OBJECT_POINTER(oIEntityCpntTestSettings);

// One Bool value (class 0x10F38895, "Simple Bool Test", 1.0): operator 0
// is true when the value is true, any other when it is false.
// Stored form: the value picker, then the operator (i32).
class oCEntityCpntSimpleBoolTestSettings : public oIEntityCpntTestSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntSimpleBoolTestSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10F38895;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntSimpleBoolTestSettings();
    oCEntityCpntSimpleBoolTestSettings(const oCEntityCpntSimpleBoolTestSettings& a_rOther) = default;
    oCEntityCpntSimpleBoolTestSettings& operator=(const oCEntityCpntSimpleBoolTestSettings&) = default;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIEntityCpntTest* CreateTest(const oCEntity* a_pEntity) const override;
    void ResetDefaults(oIEntityCpntSettings* a_pOwner) override;
    void Attach(oIEntityCpntSettings* a_pOwner) override;
    void Detach() override;
    oIEntityCpntTestSettings* Clone() const override;

    std::int32_t m_eOperator = oEEntityCpntTestOperator_Equal;
    oCEntityCpntValuePicker m_oValue;
};

// Two values of one type compared by the operator; the layout of the Bool,
// Float and Int tests. Stored form: the left picker, the right picker, then
// the operator (i32).
class oIEntityCpntPairTestSettings : public oIEntityCpntTestSettings
{
public:
    bool Serialize(oISerializer& a_rSerializer) override;
    void ResetDefaults(oIEntityCpntSettings* a_pOwner) override;
    void Attach(oIEntityCpntSettings* a_pOwner) override;
    void Detach() override;

    std::int32_t m_eOperator = oEEntityCpntTestOperator_Equal;
    oCEntityCpntValuePicker m_oLeftValue;
    oCEntityCpntValuePicker m_oRightValue;

protected:
    // The value type of both pickers and their defaults.
    virtual oCEntityValueUnion::oEType GetValueType() const = 0;
    virtual void SetDefaults() = 0;
    void SetTypes();
};

// Two Bool values (class 0x10C5061F, "Bool Test", 1.0; defaults false and
// true): operator 0 is true when they are equal, any other when they differ.
class oCEntityCpntBoolTestSettings : public oIEntityCpntPairTestSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntBoolTestSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10C5061F;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntBoolTestSettings() { SetDefaults(); }
    oCEntityCpntBoolTestSettings(const oCEntityCpntBoolTestSettings&) = default;
    oCEntityCpntBoolTestSettings& operator=(const oCEntityCpntBoolTestSettings&) = default;

    oIEntityCpntTest* CreateTest(const oCEntity* a_pEntity) const override;
    oIEntityCpntTestSettings* Clone() const override;

protected:
    oCEntityValueUnion::oEType GetValueType() const override { return oCEntityValueUnion::oEType::Bool; }
    void SetDefaults() override;
};

// Two Float values (class 0x10C51CC6, "Float Test", 1.0; defaults 0 and 0),
// single precision; with a NaN on either side "!=", "<" and "<=" are true,
// the others false.
class oCEntityCpntFloatTestSettings : public oIEntityCpntPairTestSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntFloatTestSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10C51CC6;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntFloatTestSettings() { SetDefaults(); }
    oCEntityCpntFloatTestSettings(const oCEntityCpntFloatTestSettings&) = default;
    oCEntityCpntFloatTestSettings& operator=(const oCEntityCpntFloatTestSettings&) = default;

    oIEntityCpntTest* CreateTest(const oCEntity* a_pEntity) const override;
    oIEntityCpntTestSettings* Clone() const override;

protected:
    oCEntityValueUnion::oEType GetValueType() const override { return oCEntityValueUnion::oEType::Float; }
    void SetDefaults() override;
};

// Two Int values (class 0x10C669F1, "Int Test", 1.0; defaults 0 and 0),
// signed 32-bit.
class oCEntityCpntIntTestSettings : public oIEntityCpntPairTestSettings
{
    oMETA_CLASS_DECLARE(oCEntityCpntIntTestSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10C669F1;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCEntityCpntIntTestSettings() { SetDefaults(); }
    oCEntityCpntIntTestSettings(const oCEntityCpntIntTestSettings&) = default;
    oCEntityCpntIntTestSettings& operator=(const oCEntityCpntIntTestSettings&) = default;

    oIEntityCpntTest* CreateTest(const oCEntity* a_pEntity) const override;
    oIEntityCpntTestSettings* Clone() const override;

protected:
    oCEntityValueUnion::oEType GetValueType() const override { return oCEntityValueUnion::oEType::Int; }
    void SetDefaults() override;
};

// Further tests combined (class 0x10C505CC, "Combiner Test", 1.0): with
// m_bAll every one must be true, else one is enough (evaluation stops at
// the first that decides); m_bInvert negates the result. Without sub-tests
// it is true, inverted or not. The combiner owns its sub-tests (destroyed
// with it) and a copy copies them, each into a new object.
//
// Stored form: m_bInvert, m_bAll, then the sub-tests as a vector of owned
// references (each stored with its class).
//
// Combiners nest: Attach (and ResetDefaults) cut a tree deeper than
// MaxDepth combiners, destroying the sub-tests of the combiners at that
// depth (logged once), so that binding and evaluating never recurse past it.
class oCCombinerCpntTestSettings : public oIEntityCpntTestSettings
{
    oMETA_CLASS_DECLARE(oCCombinerCpntTestSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10C505CC;
    static constexpr std::uint32_t MaxDepth = 32;
    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCCombinerCpntTestSettings() = default;
    oCCombinerCpntTestSettings(const oCCombinerCpntTestSettings& a_rOther);
    oCCombinerCpntTestSettings& operator=(const oCCombinerCpntTestSettings& a_rOther);
    ~oCCombinerCpntTestSettings() override;

    bool Serialize(oISerializer& a_rSerializer) override;
    oIEntityCpntTest* CreateTest(const oCEntity* a_pEntity) const override;
    void ResetDefaults(oIEntityCpntSettings* a_pOwner) override;
    void Attach(oIEntityCpntSettings* a_pOwner) override;
    void Detach() override;
    oIEntityCpntTestSettings* Clone() const override;

    // Destroys every sub-test.
    void ClearTests();
    // Takes ownership of a test made through its meta class.
    void AddTest(oIEntityCpntTestSettings* a_pTest) { m_vpTests.Add(a_pTest); }
    // The number of nested combiners, this one included, counted up to
    // MaxDepth + 1.
    std::uint32_t GetDepth() const;

    bool m_bAll = false;
    bool m_bInvert = false;
    oCTVector<oIEntityCpntTestSettings*> m_vpTests;

private:
    void CopyTests(const oCCombinerCpntTestSettings& a_rOther);
    std::uint32_t DepthFrom(std::uint32_t a_uDepth) const;
    // Drops what lies deeper than MaxDepth; true when something was cut.
    bool CutAt(std::uint32_t a_uDepth);
};

// --- runtime tests ---------------------------------------------------------

class oCEntityCpntSimpleBoolTest : public oIEntityCpntTest
{
public:
    ~oCEntityCpntSimpleBoolTest() override { Unbind(); }
    void Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity) override;
    void Unbind() override;
    bool Evaluate() const override;
    const oCEntityCpntValueListener& GetListener() const { return m_oValue; }

private:
    oCEntityCpntValueListener m_oValue;
};

// The Bool, Float and Int tests: two listeners, the comparison by kind.
// Each kind evaluates itself (no second virtual call per evaluation: a
// tester runs every test of its condition at each change it follows).
class oIEntityCpntPairTest : public oIEntityCpntTest
{
public:
    ~oIEntityCpntPairTest() override { Unbind(); }
    void Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity) override;
    void Unbind() override;
    const oCEntityCpntValueListener& GetLeft() const { return m_oLeft; }
    const oCEntityCpntValueListener& GetRight() const { return m_oRight; }

protected:
    // The settings' operator; bound settings only.
    std::int32_t GetOperator() const
    {
        return static_cast<const oIEntityCpntPairTestSettings*>(m_pSettings)->m_eOperator;
    }
    oCEntityCpntValueListener m_oLeft;
    oCEntityCpntValueListener m_oRight;
};

class oCEntityCpntBoolTest final : public oIEntityCpntPairTest
{
public:
    bool Evaluate() const override;
};

class oCEntityCpntFloatTest final : public oIEntityCpntPairTest
{
public:
    // The comparison of two floats by the operator (NaN rules included).
    static bool CompareFloats(float a_fLeft, float a_fRight, std::int32_t a_iOperator);
    bool Evaluate() const override;
};

class oCEntityCpntIntTest final : public oIEntityCpntPairTest
{
public:
    static bool CompareInts(std::int32_t a_iLeft, std::int32_t a_iRight, std::int32_t a_iOperator);
    bool Evaluate() const override;
};

// Sub-tests made from the settings' list, in order, each reporting its
// changes to the combiner's own change callback.
class oCCombinerCpntTest : public oIEntityCpntTest
{
public:
    ~oCCombinerCpntTest() override { Unbind(); }
    void Bind(const oIEntityCpntTestSettings& a_rSettings, const oCEntity* a_pEntity) override;
    void Unbind() override;
    bool Evaluate() const override;
    const oCTVector<oIEntityCpntTest*>& GetTests() const { return m_vpTests; }

private:
    static void OnSubTestChanged(void* a_pCombiner, bool a_bChanged);
    oCTVector<oIEntityCpntTest*> m_vpTests;
};
