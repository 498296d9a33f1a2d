#pragma once

#include "Kernel/Containers/oCTTinyNode.h"
#include "Kernel/Containers/oCTVector.h"
#include "Common/Reflection/oCTMetaValueSupplier.h"
#include "Common/Reflection/oIMetaMember.h"

#include <cstdint>

class oCVariant;
class oIMetaAspect;
class oIMetaConstraint;
struct oSUnit;

// A member that holds a value of the object (attributes and properties).
// Fields of a class are chained newest first through the field's tiny node
// (oPushTinyNodeFront on the class's first field); a field in no chain is
// not IsTinyLinked.
//
// Values travel in variants. The element index selects an element of an
// array member; 0 and -1 both mean the value itself. The context word is
// handed to the concrete member unchanged; the bases ignore it.
//
// The field owns its constraints, in the order they were added.
class oIMetaField : public oIMetaMember, public oCTTinyNode<oIMetaField, 0>
{
public:
    oIMetaField(bool a_bUiVisible, bool a_bScriptExposed) : oIMetaMember(a_bUiVisible, a_bScriptExposed) {}
    // Deletes every constraint (without its reset hook).
    ~oIMetaField() override;
    // The member reset, then every constraint is reset and deleted.
    void Reset() override;

    virtual bool IsArray() const { return false; }
    // The element count of an array member; -1 for a plain member.
    virtual std::int32_t GetArraySize(const void* a_pObject) const;
    // Fills a_rOut with the member's value of a_pObject (what a_rOut owned
    // is released first). Attributes refer into the object; properties give
    // an owned copy.
    virtual void GetValue(void* a_pObject, oCVariant& a_rOut, std::int32_t a_iIndex, std::int32_t a_iContext) = 0;
    // Stores the value a_rIn holds, which must be of the member's value type
    // (not checked). Applies no constraint: see SetValueConstrained.
    virtual void SetValue(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t a_iContext) = 0;
    virtual bool IsWritable() const { return true; }

    // The write path of tools and scripts: without constraints SetValue with
    // a_rIn itself; otherwise the constraints adjust an owned copy of the
    // value, which is stored whatever they answer, then released. a_rIn is
    // never changed. An empty a_rIn writes nothing.
    void SetValueConstrained(void* a_pObject, const oCVariant& a_rIn, std::int32_t a_iIndex, std::int32_t a_iContext);
    // Applies the constraints in order to the value a_rValue holds, stopping
    // at the first that answers false; true when all answered true.
    bool ApplyConstraints(oCVariant& a_rValue);
    // The field takes ownership; appended at the end. Returns the constraint.
    oIMetaConstraint* AddConstraint(oIMetaConstraint* a_pConstraint);
    const oCTVector<oIMetaConstraint*>& GetConstraints() const { return m_vpConstraints; }

    void SetAspect(oIMetaAspect* a_pAspect) { m_pAspect = a_pAspect; }
    // Stores the second value supplier.
    void SetValueSupplier(oIMetaValueSupplier* a_pSupplier) { m_oValueSuppliers.m_pSecond = a_pSupplier; }
    oIMetaAspect* GetAspect() const { return m_pAspect; }

    // The next field of the class's chain (null after the first one added).
    oIMetaField* GetNextField() const { return GetTinyNext(); }

    oIMetaAspect* m_pAspect = nullptr;
    // Unit of measure of the value, and the unit it is shown and entered in
    // when that differs; both null without unit.
    const oSUnit* m_pUnit = nullptr;
    const oSUnit* m_pDisplayUnit = nullptr;
    // The suppliers of the values an editor offers for the field; both null
    // for most fields. Not owned.
    oSMetaValueSupplierPair m_oValueSuppliers;

protected:
    void DeleteConstraints(bool a_bCallResetHooks);

    oCTVector<oIMetaConstraint*> m_vpConstraints;
};
