// The reflected classes and enumerations of the engine kernel: one row per
// class (identifier, base, form, route, label), then the member
// registrations. Identifiers, names and member keys are stored by object
// files and never change.

#include "Kernel/Containers/oCFlagSet.h"
#include "Kernel/Math/oCColorValueCompute.h"
#include "Kernel/Math/oCFloatEaseCurve.h"
#include "Kernel/Hash/oCHashId.h"
#include "Kernel/Text/oCTriBool.h"
#include "Kernel/Hash/oCUniqueId.h"
#include "Kernel/Math/oCVec2EaseCurve.h"
#include "Kernel/Text/oLanguage.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"

namespace
{
// The class rows below take the addresses of these functions, so they must be declared before the
// rows while the bodies stay at the end. Both unnamed namespace blocks are the same namespace
// within one source file, so each declaration pairs with its later definition. If a parameter list
// changes in one place only, the result is a separate overload, and the row points at a function
// without a body.
void oRegisterHashIdMembers(oIMetaClass* a_pClass);
void oRegisterUniqueIdMembers(oIMetaClass* a_pClass);
void oRegisterTriBoolMembers(oIMetaClass* a_pClass);
void oRegisterLogLevelValues(oIMetaClass* a_pClass);
void oRegisterEaseValues(oIMetaClass* a_pClass);
void oRegisterPlatformValues(oIMetaClass* a_pClass);
void oRegisterWinDistribValues(oIMetaClass* a_pClass);
void oRegisterPs4DistribValues(oIMetaClass* a_pClass);
void oRegisterMacDistribValues(oIMetaClass* a_pClass);
} // namespace

// clang-format off
//                    class                 identifier  base                                  form                       route                 label                 members                      construct
oMETA_EXTERNAL_DEFINE(oCFlagSet,            0x110C833F, oCNullClass,                          oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                   nullptr,                     nullptr)
oMETA_EXTERNAL_DEFINE(oCFloatEaseCurve,     0x138C402E, oCNullClass,                          oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Float ease curve",   nullptr,                     nullptr)
oMETA_EXTERNAL_DEFINE(oCHashId,             0x10417880, oCNullClass,                          oEMetaClassForm::Concrete, oEMetaRoute::None,    "HashId",             &oRegisterHashIdMembers,     nullptr)
oMETA_EXTERNAL_DEFINE(oCTriBool,            0x5B17385,  oCNullClass,                          oEMetaClassForm::Concrete, oEMetaRoute::Static,  "",                   &oRegisterTriBoolMembers,    nullptr)
oMETA_EXTERNAL_DEFINE(oCUniqueId,           0x10CCA2A,  oCNullClass,                          oEMetaClassForm::Concrete, oEMetaRoute::None,    "Unique identifier",  &oRegisterUniqueIdMembers,   nullptr)
oMETA_EXTERNAL_DEFINE(oCVec2EaseCurve,      0x138C402F, oCNullClass,                          oEMetaClassForm::Concrete, oEMetaRoute::Static,  "Vec2 ease curve",    nullptr,                     nullptr)
oMETA_EXTERNAL_DEFINE(oIValueCompute,       0x10E0D294, oCNullClass,                          oEMetaClassForm::Abstract, oEMetaRoute::Virtual, "Value compute",      nullptr,                     nullptr)
oMETA_EXTERNAL_DEFINE(oCColorValueCompute,  0x10E0B234, oTMetaExternalGlue<oIValueCompute>,   oEMetaClassForm::Concrete, oEMetaRoute::Virtual, "Color input method", nullptr,                     nullptr)

//                class                  identifier  enumerators
oMETA_ENUM_DEFINE(oSLogLevel::EType,     2000,       &oRegisterLogLevelValues)
oMETA_ENUM_DEFINE(oSPlatform::EType,     0x130D0BD0, &oRegisterPlatformValues)
oMETA_ENUM_DEFINE(oSWinDistrib::EType,   0x1312548D, &oRegisterWinDistribValues)
oMETA_ENUM_DEFINE(oSPs4Distrib::EType,   0x131A43ED, &oRegisterPs4DistribValues)
oMETA_ENUM_DEFINE(oSMacDistrib::EType,   0x1327E064, &oRegisterMacDistribValues)
oMETA_ENUM_DEFINE(oSEase::EType,         0x0FB3320B, &oRegisterEaseValues)
// clang-format on

namespace
{
// The owner is given by the template argument, so the meta class passed in is not needed and stays
// unnamed. The string holds the getter and setter names joined by a slash, the form used for
// accessor pairs throughout.
void oRegisterHashIdMembers(oIMetaClass*)
{
    // The name is the stored form; the hash follows from it on load.
    oCreateMetaProperty<oCHashId>(272726271, "GetNameString/SetNameString", &oCHashId::GetNameString,
                                  &oCHashId::SetNameString)
        ->SetLabel("Name");
}

void oRegisterUniqueIdMembers(oIMetaClass*)
{
    // The label is one space, not an empty string: it counts as a label of its own, so the field
    // does not fall back to showing its member name. The value is registered as four separate
    // 32-bit words, 17852 to 17855, and each needs its own identifier.
    oCreateMetaAttribute<std::uint32_t, oCUniqueId>(17852, "m_u32Val1", oMETA_OFFSETOF(oCUniqueId, m_u32Val1))->SetLabel(" ");
    oCreateMetaAttribute<std::uint32_t, oCUniqueId>(17853, "m_u32Val2", oMETA_OFFSETOF(oCUniqueId, m_u32Val2))->SetLabel(" ");
    oCreateMetaAttribute<std::uint32_t, oCUniqueId>(17854, "m_u32Val3", oMETA_OFFSETOF(oCUniqueId, m_u32Val3))->SetLabel(" ");
    // Held in a local because two calls follow on the same attribute, the label and the editing
    // flag.
    oIMetaAttribute* pLast =
        oCreateMetaAttribute<std::uint32_t, oCUniqueId>(17855, "m_u32Val4", oMETA_OFFSETOF(oCUniqueId, m_u32Val4));
    pLast->SetLabel(" ");
    pLast->SetFlag(oEMetaItemFlag::ReadOnlyForEditing, true);
}

void oRegisterTriBoolMembers(oIMetaClass*)
{
    // Each setter selects its own state whatever it is given, so exactly
    // one of the three boxes shows as checked.
    oCreateMetaProperty<oCTriBool>(0x05B175C1, "UiGetIsDefault/UiSetIsDefault", &oCTriBool::UiGetIsDefault,
                                   &oCTriBool::UiSetIsDefault)
        ->SetLabel("Default");
    // The three identifiers are not consecutive, so none can be computed from another; each is
    // written out and must stay as it is.
    oCreateMetaProperty<oCTriBool>(0x05B175ED, "UiGetIsTrue/UiSetIsTrue", &oCTriBool::UiGetIsTrue, &oCTriBool::UiSetIsTrue)
        ->SetLabel("True");
    oCreateMetaProperty<oCTriBool>(0x05B175EF, "UiGetIsFalse/UiSetIsFalse", &oCTriBool::UiGetIsFalse,
                                   &oCTriBool::UiSetIsFalse)
        ->SetLabel("False");
}

// Identifiers follow the enumeration's own 2000: Trace is 2001 with value 0, and Fatal is 2006
// with value 5. The stored name is the qualified one, while the label comes from
// oSLogLevel::GetName.
void oRegisterLogLevelValues(oIMetaClass* a_pClass)
{
    // Indexed by enumerator value, so the order must follow oSLogLevel. The array takes its size
    // from this list while the loop runs to oSLogLevel::Count, so a new level needs its name here
    // too, or the loop reads past the end.
    static const oSStringRef s_aNames[] = {"oSLogLevel::Trace", "oSLogLevel::Debug", "oSLogLevel::Info",
                                           "oSLogLevel::Warn",  "oSLogLevel::Error", "oSLogLevel::Fatal"};
    // The downcast has no run-time check. It relies on this function being named only in an
    // oMETA_ENUM_DEFINE row, and the same holds for the other enumeration functions here.
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSLogLevel::EType");
    pEnum->SetLabel("Log level");
    for (std::uint32_t i = 0; i < oSLogLevel::Count; ++i)
        pEnum->AddValue(2001 + i, static_cast<std::int32_t>(i), s_aNames[i],
                        oSLogLevel::GetName(static_cast<oSLogLevel::EType>(i)));
}

// Identifiers count up from oSEase::IdBase and not from the identifier in the enumeration's row,
// so moving one does not move the other. oGetEaseName is dereferenced without a test and must
// return a name for each value from 0 to Count - 1.
void oRegisterEaseValues(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSEase::EType");
    // Each kind is labelled with its own name.
    for (std::int32_t i = 0; i < oSEase::Count; ++i)
        pEnum->AddValue(oSEase::IdBase + static_cast<std::uint32_t>(i), i, *oGetEaseName(i), *oGetEaseName(i));
}

// The table-form enumerations: enumerator i has the enumeration's identifier
// plus 1 plus i, the value i, and the name table's entry i as its name and
// label.
void oRegisterPlatformValues(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSPlatform");
    pEnum->SetLabel("Platform");
    // Position fixes both numbers: entry 0 gets 0x130D0BD1 and value 0, entry 2 gets 0x130D0BD3
    // and value 2. A new platform therefore belongs at the end of the name table, since inserting
    // one earlier would shift the stored identifiers of those after it.
    oAddMetaEnumTable(pEnum, pEnum->GetId() + 1, oSPlatform::Count, nullptr, &oGetPlatformName);
}

void oRegisterWinDistribValues(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSWinDistrib");
    pEnum->SetLabel("Distributor for Win Plateform");
    // The first entry gets 0x1312548E, one above the identifier in the row. Changing the row's
    // identifier would renumber the entries as well.
    oAddMetaEnumTable(pEnum, pEnum->GetId() + 1, oSWinDistrib::Count, nullptr, &oGetWinDistribName);
}

void oRegisterPs4DistribValues(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSPs4Distrib");
    pEnum->SetLabel("Distributor for PS4 Plateform");
    // The entries are named by oGetConsoleRegionName, so its order decides which name belongs to
    // 0x131A43EE, 0x131A43EF and so on, up to oSPs4Distrib::Count.
    oAddMetaEnumTable(pEnum, pEnum->GetId() + 1, oSPs4Distrib::Count, nullptr, &oGetConsoleRegionName);
}

void oRegisterMacDistribValues(oIMetaClass* a_pClass)
{
    oCEnumMetaClass* pEnum = static_cast<oCEnumMetaClass*>(a_pClass);
    pEnum->SetName("oSMacDistrib");
    pEnum->SetLabel("Distributor for Mac Plateform");
    // Names come from oGetStoreName, which must cover each index below oSMacDistrib::Count; the
    // first entry gets 0x1327E065.
    oAddMetaEnumTable(pEnum, pEnum->GetId() + 1, oSMacDistrib::Count, nullptr, &oGetStoreName);
}
} // namespace
