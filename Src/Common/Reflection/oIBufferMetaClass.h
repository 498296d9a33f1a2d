#pragma once

#include "Kernel/Containers/oCTBuffer.h"

#include "Common/Reflection/oCMetaClass.h"

class oIMetaProperty;

// The two leading fields of a buffer or vector value, read without knowing
// its element type: the element count, then the element storage. Every
// type-erased reader of a collection goes through these.
inline std::uint32_t oReadBufferCount(const void* a_pBuffer)
{
    return static_cast<const oCTBuffer<char>*>(a_pBuffer)->Count();
}
inline char* oReadBufferData(const void* a_pBuffer)
{
    return const_cast<char*>(static_cast<const oCTBuffer<char>*>(a_pBuffer)->Data());
}

// The meta class of the element sequence oCTBuffer<T>, the leading part of
// every vector: the element count, then the element storage. It knows the
// element meta type and, after the start-up step with priority 3900, the
// "Objects" property that reaches the elements one by one. It describes no
// value of its own (size 0, no value operations).
//
// Every buffer meta class has the id 17615495; instances are told apart by
// their type keys (oCTBufferMetaClass). Its name is "oCTBuffer<>" until the
// name step (3700) generates "oCTBuffer<" element name ">" and the label
// "Buffer of " element label (or name).
class oIBufferMetaClass : public oCMetaClass
{
public:
    static constexpr std::uint32_t ClassId = 17615495;

    // Creates the collection base first. a_pElement may still be
    // oMetaClassNotCreated(); the link step reads it again.
    explicit oIBufferMetaClass(oIMetaType* a_pElement);

    // Once per generated name: the element's names first, then its own.
    void BuildNames() override;
    // Its own names back to the empty text, then the element's.
    void ClearNames() override;
    // Links the class under the collection base (newest first among its
    // derived classes) and sets DefaultAspectReady; being based, it creates
    // no aspect.
    void SetupDefaultAspect() override;

    // Null until the element type is known.
    oIMetaType* GetElementMetaType() const;
    oIMetaProperty* GetElementProperty() const { return m_pElementProperty; }
    void SetElementProperty(oIMetaProperty* a_pProperty) { m_pElementProperty = a_pProperty; }

protected:
    oIMetaType* m_pElementMetaType;
    oIMetaProperty* m_pElementProperty = nullptr;
};

// Start-up step 3900 (start only): every registered buffer meta class
// receives its "Objects" property (id 14683), added as a property and kept
// as its element property.
void oMetaHookBufferObjects(bool a_bStart);

// Builds the collection names "<a_szPrefix><element name>>" and
// "<a_szLabelPrefix><element label or name>" into a_pClass, unless its name
// is already generated (owned).
void oBuildCollectionNames(oIMetaType* a_pClass, oIMetaType* a_pElement, const char* a_szPrefix,
                           const char* a_szLabelPrefix);
