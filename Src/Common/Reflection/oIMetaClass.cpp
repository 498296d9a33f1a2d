/*
 * Supplies the default behaviour of a class description and the searches built on it. The virtual
 * getters answer with empty lists or null, and the searches use only these getters, so a derived
 * meta class that overrides them gets working lookups without further code. Most searches start at
 * the class itself and climb the GetBase chain, so the most derived match wins. WriteLayoutDoc
 * uses the same chain to map each byte of an instance to a class and attribute. The free functions
 * at the end compare positions in the class tree.
 */
#include "Common/Reflection/oIMetaClass.h"

#include "Common/Reflection/oCKindMetaClass.h"
#include "Common/Reflection/oIDocWriter.h"
#include "Common/Reflection/oIMetaAspect.h"
#include "Common/Reflection/oIMetaAttribute.h"
#include "Common/Reflection/oIMetaCall.h"
#include "Common/Reflection/oIMetaProperty.h"
#include "Common/Reflection/oIMetaItemUserData.h"

#include <cstdio>
#include <cstring>

namespace
{
// Empty lists answered by classes without members. Function-local statics:
// built on first use, never before.
template<class T>
const oCTVector<T*>& oEmptyMemberVector()
{
    static const oCTVector<T*> s_vEmpty;
    return s_vEmpty;
}

// Returns the first match in list order, so with duplicate ids the earlier member hides the later
// one. The entries must not be null.
template<class T>
T* oFindById(const oCTVector<T*>& a_rMembers, std::uint32_t a_uId)
{
    for (std::uint32_t i = 0; i < a_rMembers.Count(); ++i)
        if (a_rMembers[i]->GetId() == a_uId)
            return a_rMembers[i];
    return nullptr;
}
} // namespace

oIMetaClass::oIMetaClass(std::uint32_t a_uId, bool a_bNative)
    : oIMetaType(a_uId, false)
{
    // Stays clear until SetupDefaultAspect has run.
    SetFlag(oEMetaItemFlag::DefaultAspectReady, false);
    SetFlag(oEMetaItemFlag::Abstract, false);
    SetFlag(oEMetaItemFlag::Native, a_bNative);
}

oIMetaAspect* oIMetaClass::GetDefaultAspect()
{
    oIMetaClass* pRoot = oGetRootMetaClass(this);
    // A root has no aspect of its own at this level, so the answer is null. Returning here also
    // ends the recursion: the call below reaches the root, whose own root is itself, unless the
    // root overrides the method.
    if (pRoot == this)
        return nullptr;
    return pRoot->GetDefaultAspect();
}

void oIMetaClass::SetupDefaultAspect()
{
    SetFlag(oEMetaItemFlag::DefaultAspectReady, true);
}

void oIMetaClass::SetSizeAlign(std::uint32_t, std::uint32_t)
{
}

oIMetaField* oIMetaClass::GetFields()
{
    return nullptr;
}

void oIMetaClass::CollectFields(oCTVector<oIMetaField*>&, bool)
{
}

const oCTVector<oIMetaAttribute*>& oIMetaClass::GetAttributes()
{
    return oEmptyMemberVector<oIMetaAttribute>();
}

const oCTVector<oIMetaProperty*>& oIMetaClass::GetProperties()
{
    return oEmptyMemberVector<oIMetaProperty>();
}

const oCTVector<oIMetaMethod*>& oIMetaClass::GetMethods()
{
    return oEmptyMemberVector<oIMetaMethod>();
}

void oIMetaClass::CollectMethods(oCTVector<oIMetaMethod*>&, bool)
{
}

const oCTVector<oIMetaFunction*>& oIMetaClass::GetFunctions()
{
    return oEmptyMemberVector<oIMetaFunction>();
}

const oCTVector<oIMetaAspect*>& oIMetaClass::GetAspects()
{
    return oEmptyMemberVector<oIMetaAspect>();
}

oCMetaAdapterList& oIMetaClass::GetAdapters()
{
    // Nobody links into it: it stays empty.
    static oCMetaAdapterList s_oEmpty;
    return s_oEmpty;
}

// Does no work for the class itself and only passes the walk on to the derived classes. An
// override that acts on its class has to call this version to keep the walk going down.
void oIMetaClass::VisitClassTree()
{
    oCMetaClassList& rDerived = GetDerivedClasses();
    for (oCKindMetaClass* pDerived : rDerived)
        static_cast<oIMetaClass*>(pDerived)->VisitClassTree();
}

oCMetaClassList& oIMetaClass::GetDerivedClasses()
{
    // One list shared by every class that keeps this default. A class linked into it would appear
    // to be derived from all of them.
    static oCMetaClassList s_oEmpty;
    return s_oEmpty;
}

oIMetaClass* oIMetaClass::GetBase()
{
    return nullptr;
}

std::uint32_t oIMetaClass::GetVersion()
{
    return 0;
}

oIMetaItemUserData* oIMetaClass::FindUserData(std::uint32_t a_uKindId)
{
    // The qualified call searches the records of one class only. Without the qualification the
    // name would resolve to this method again and recurse on the same class without end.
    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
        if (oIMetaItemUserData* pData = pClass->oIMetaItem::FindUserData(a_uKindId))
            return pData;
    return nullptr;
}

oIMetaItemUserData* oIMetaClass::GetIconUserData()
{
    // A class without its own icon record thus takes the one of its nearest base that has one.
    return FindUserData(oMetaIconUserDataKind);
}

oIMetaAttribute* oIMetaClass::FindAttributeById(std::uint32_t a_uId, bool a_bWithBases)
{
    // Without bases the step yields null, which ends the loop after the class itself. The other
    // searches taking a_bWithBases use the same step.
    for (oIMetaClass* pClass = this; pClass; pClass = a_bWithBases ? pClass->GetBase() : nullptr)
        if (oIMetaAttribute* p = oFindById(pClass->GetAttributes(), a_uId))
            return p;
    return nullptr;
}

oIMetaProperty* oIMetaClass::FindPropertyById(std::uint32_t a_uId, bool a_bWithBases)
{
    for (oIMetaClass* pClass = this; pClass; pClass = a_bWithBases ? pClass->GetBase() : nullptr)
        if (oIMetaProperty* p = oFindById(pClass->GetProperties(), a_uId))
            return p;
    return nullptr;
}

oIMetaMethod* oIMetaClass::FindMethodById(std::uint32_t a_uId, bool a_bWithBases)
{
    for (oIMetaClass* pClass = this; pClass; pClass = a_bWithBases ? pClass->GetBase() : nullptr)
        if (oIMetaMethod* p = oFindById(pClass->GetMethods(), a_uId))
            return p;
    return nullptr;
}

oIMetaFunction* oIMetaClass::FindFunctionById(std::uint32_t a_uId)
{
    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
        if (oIMetaFunction* p = oFindById(pClass->GetFunctions(), a_uId))
            return p;
    return nullptr;
}

oIMetaField* oIMetaClass::FindFieldById(std::uint32_t a_uId, bool a_bWithBases)
{
    // The attribute search covers the whole chain before any property is looked at, so an
    // attribute of a base wins over a property of this class with the same id.
    if (oIMetaAttribute* p = FindAttributeById(a_uId, a_bWithBases))
        return p;
    return FindPropertyById(a_uId, a_bWithBases);
}

oIMetaAdapter* oIMetaClass::FindAdapterById(std::uint32_t a_uId, bool a_bWithBases)
{
    // Adapters are linked nodes rather than vector entries, so oFindById cannot serve here.
    for (oIMetaClass* pClass = this; pClass; pClass = a_bWithBases ? pClass->GetBase() : nullptr)
        for (oIMetaAdapter* pAdapter : pClass->GetAdapters())
            if (pAdapter->GetId() == a_uId)
                return pAdapter;
    return nullptr;
}

oIMetaAspect* oIMetaClass::FindAspectById(std::uint32_t a_uId, bool a_bWithBases)
{
    for (oIMetaClass* pClass = this; pClass; pClass = a_bWithBases ? pClass->GetBase() : nullptr)
        if (oIMetaAspect* p = oFindById(pClass->GetAspects(), a_uId))
            return p;
    return nullptr;
}

// Functions are not covered; FindFunctionById is the way to reach them. As each kind is searched
// through the chain in turn, an inherited property wins over a method of this class with the same
// id.
oIMetaMember* oIMetaClass::FindMemberById(std::uint32_t a_uId, bool a_bWithBases)
{
    if (oIMetaMember* p = FindAttributeById(a_uId, a_bWithBases))
        return p;
    if (oIMetaMember* p = FindPropertyById(a_uId, a_bWithBases))
        return p;
    if (oIMetaMember* p = FindMethodById(a_uId, a_bWithBases))
        return p;
    if (oIMetaMember* p = FindAdapterById(a_uId, a_bWithBases))
        return p;
    return FindAspectById(a_uId, a_bWithBases);
}

oIMetaAttribute* oIMetaClass::FindAttributeByOffset(std::uint32_t a_uOffset)
{
    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
    {
        const oCTVector<oIMetaAttribute*>& rAttributes = pClass->GetAttributes();
        // Only the start of an attribute matches: a 12-byte attribute at offset 8 is found by 8,
        // not by 12. Base offsets are compared unadjusted, as if every base began at the start of
        // the instance.
        for (std::uint32_t i = 0; i < rAttributes.Count(); ++i)
            if (rAttributes[i]->GetOffset() == a_uOffset)
                return rAttributes[i];
    }
    return nullptr;
}

oIMetaProperty* oIMetaClass::FindPropertyByName(const char* a_szName)
{
    const oCTVector<oIMetaProperty*>& rProperties = GetProperties();
    // Compared with strcmp, so case counts and a_szName must not be null.
    for (std::uint32_t i = 0; i < rProperties.Count(); ++i)
        if (std::strcmp(rProperties[i]->GetNameText(), a_szName) == 0)
            return rProperties[i];
    return nullptr;
}

// Visits the class first and its bases after it, the reverse of the order promised for
// CollectMethods.
void oIMetaClass::ForEachMethod(void (*a_pfnCallback)(void*, oIMetaMethod*), void* a_pUser, bool a_bWithBases)
{
    for (oIMetaClass* pClass = this; pClass; pClass = a_bWithBases ? pClass->GetBase() : nullptr)
    {
        const oCTVector<oIMetaMethod*>& rMethods = pClass->GetMethods();
        for (std::uint32_t i = 0; i < rMethods.Count(); ++i)
            a_pfnCallback(a_pUser, rMethods[i]);
    }
}

// Appends without clearing the vector or removing duplicates, unlike CollectAdapterAspects.
void oIMetaClass::CollectAspects(oCTVector<oIMetaAspect*>& a_rAspects)
{
    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
    {
        const oCTVector<oIMetaAspect*>& rAspects = pClass->GetAspects();
        for (std::uint32_t i = 0; i < rAspects.Count(); ++i)
            a_rAspects.Add(rAspects[i]);
    }
}

std::uint32_t oIMetaClass::CollectAdapterAspects(oCTVector<oIMetaAspect*>& a_rAspects)
{
    // Entries the caller already had are neither compared nor counted. If the vector holds A and
    // the adapters carry A, B, A, then A and B are appended and the result is 2.
    const std::uint32_t uStart = a_rAspects.Count();
    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
    {
        for (oIMetaAdapter* pAdapter : pClass->GetAdapters())
        {
            bool bKnown = false;
            for (std::uint32_t i = uStart; i < a_rAspects.Count() && !bKnown; ++i)
                bKnown = a_rAspects[i] == pAdapter->m_pAspect;
            if (!bKnown)
                a_rAspects.Add(pAdapter->m_pAspect);
        }
    }
    return a_rAspects.Count() - uStart;
}

void* oIMetaClass::CreateInstance()
{
    void* pStorage = Allocate();
    // Construct must not run without storage. On success the caller receives the raw pointer, and
    // nothing here keeps track of it.
    if (!pStorage)
        return nullptr;
    Construct(pStorage);
    return pStorage;
}

namespace
{
// Describes one byte of an instance. The texts and the type are borrowed, so their owners must
// outlive the row. An id of 0 is printed as an empty cell.
struct oSLayoutRow
{
    const char* m_szClass;
    const char* m_szMember;
    oIMetaType* m_pType;
    std::uint32_t m_uId;
};
} // namespace

void oIMetaClass::WriteLayoutDoc(oIDocWriter& a_rWriter)
{
    const oSMetaSizeAlign oSizeAlign = *GetSizeAlign();
    const std::uint32_t uSize = oSizeAlign.m_uSize;

    oCTVector<oSLayoutRow> vRows;
    // One row per byte, all marked as padding at first. Whatever the walk below does not overwrite
    // is what no attribute or table pointer covers.
    vRows.SetCount(uSize);
    for (std::uint32_t i = 0; i < uSize; ++i)
        vRows[i] = {"", "--padding--", nullptr, 0};

    // Attribute texts ("name : type"); they outlive the rows that point at them.
    std::uint32_t uAttributeCount = 0;
    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
        uAttributeCount += pClass->GetAttributes().Count();
    // Sized up front for every attribute of the chain, because rows keep c_str() pointers into
    // these strings and a growing container could move them. At least one element is allocated,
    // even without attributes.
    oCTString<char>* pTexts = new oCTString<char>[uAttributeCount ? uAttributeCount : 1];
    std::uint32_t uText = 0;

    for (oIMetaClass* pClass = this; pClass; pClass = pClass->GetBase())
    {
        oIMetaClass* pBase = pClass->GetBase();
        // A class owns the bytes its base does not reach: with a base of 8 bytes and a class of
        // 24, rows 8 to 23 get the class's name.
        const std::uint32_t uFrom = pBase ? pBase->GetSizeAlign()->m_uSize : 0;
        const std::uint32_t uTo = pClass->GetSizeAlign()->m_uSize;
        for (std::uint32_t i = uFrom; i < uTo && i < uSize; ++i)
            vRows[i].m_szClass = pClass->GetNameText();
        // Only a root that is not native gets the table pointer rows, at the very start of the
        // instance.
        if (!pBase && !pClass->HasFlag(oEMetaItemFlag::Native))
            for (std::uint32_t i = 0; i < sizeof(void*) && i < uSize; ++i)
                vRows[i].m_szMember = "vftp";
        const oCTVector<oIMetaAttribute*>& rAttributes = pClass->GetAttributes();
        for (std::uint32_t a = 0; a < rAttributes.Count(); ++a)
        {
            oIMetaAttribute* pAttribute = rAttributes[a];
            oIMetaType* pType = pAttribute->GetValueType();
            oCTString<char>& rText = pTexts[uText++];
            rText.Append(pAttribute->GetName());
            rText.Append(" : ");
            pType->AppendName(rText);
            const std::uint32_t uTypeSize = pType->GetSizeAlign()->m_uSize;
            // Replaces the member, type and id but keeps the class name set above. Where
            // attributes overlap, the one written last stays visible, and since the walk goes from
            // derived to base, that is the base's. The uSize bound keeps an attribute that reaches
            // past the end from writing outside the rows.
            for (std::uint32_t i = pAttribute->GetOffset(); i < pAttribute->GetOffset() + uTypeSize && i < uSize; ++i)
                vRows[i] = {vRows[i].m_szClass, rText.c_str(), pType, pAttribute->GetId()};
        }
    }

    std::uint32_t uPadding = 0;
    // An attribute text always contains " : ", so it cannot be mistaken for the marker. A 16-byte
    // root with an 8-byte table pointer and one 4-byte attribute at offset 8 counts 4 bytes, 12 to
    // 15.
    for (std::uint32_t i = 0; i < uSize; ++i)
        if (std::strcmp(vRows[i].m_szMember, "--padding--") == 0)
            ++uPadding;

    a_rWriter.Heading2(GetName());
    oCTString<char> sLine;
    sLine.AppendFormat("Size : %d", static_cast<int>(uSize));
    a_rWriter.Paragraph(sLine);
    // AppendFormat adds to the string, so it is emptied before each new line.
    sLine.Reset();
    sLine.AppendFormat("Align : %d", static_cast<int>(oSizeAlign.m_uAlign));
    a_rWriter.Paragraph(sLine);
    sLine.Reset();
    sLine.AppendFormat("Padding : %d", static_cast<int>(uPadding));
    a_rWriter.Paragraph(sLine);

    const oSStringRef aTitles[5] = {"Address", "Class", "Attribute", "Type", "Id"};
    a_rWriter.TableHeader(aTitles, 5);
    for (std::uint32_t i = 0; i < uSize; ++i)
    {
        const oSLayoutRow& rRow = vRows[i];
        char szAddress[16];
        // Decimal and padded to three digits: byte 7 is shown as "007", byte 1200 as "1200".
        std::snprintf(szAddress, sizeof(szAddress), "%03d", static_cast<int>(i));
        oCTString<char> sType;
        if (rRow.m_pType)
            rRow.m_pType->AppendName(sType);
        char szId[16] = "";
        if (rRow.m_uId)
            std::snprintf(szId, sizeof(szId), "%lu", static_cast<unsigned long>(rRow.m_uId));
        const oSStringRef aCells[5] = {oSStringRef(szAddress), oSStringRef(rRow.m_szClass), oSStringRef(rRow.m_szMember),
                                       oSStringRef(sType), oSStringRef(szId)};
        a_rWriter.WriteRow(aCells, 5);
    }
    a_rWriter.EndTable();
    // Released last, since the rows point into these texts while the table is written.
    delete[] pTexts;
}

bool oIsBaseMetaClassOf(oIMetaClass* a_pClass, oIMetaClass* a_pOther)
{
    // Starting at the base makes the test strict: a class is not its own base.
    for (oIMetaClass* pClass = a_pClass->GetBase(); pClass; pClass = pClass->GetBase())
        if (pClass == a_pOther)
            return true;
    return false;
}

oIMetaClass* oGetRootMetaClass(oIMetaClass* a_pClass)
{
    oIMetaClass* pClass = a_pClass;
    // Needs a class that is not null, and an acyclic base chain to come to an end.
    while (oIMetaClass* pBase = pClass->GetBase())
        pClass = pBase;
    return pClass;
}

oIMetaClass* oCommonBaseMetaClass(oIMetaClass* a_pA, oIMetaClass* a_pB)
{
    // Iterative form of: b when a is a kind of b; a when b is a kind of a;
    // otherwise the common base of a's base and b (or, when a has no base,
    // of b's base and a).
    while (a_pA && a_pB)
    {
        if (a_pA->IsKindOf(a_pB))
            return a_pB;
        if (a_pB->IsKindOf(a_pA))
            return a_pA;
        if (oIMetaClass* pBase = a_pA->GetBase())
            a_pA = pBase;
        else
        {
            // a is a root, so b climbs instead, and the two swap places so that the next pass
            // climbs from b's side. With two unrelated roots the new a is null, and the result is
            // null.
            oIMetaClass* pOther = a_pB->GetBase();
            a_pB = a_pA;
            a_pA = pOther;
        }
    }
    return nullptr;
}
