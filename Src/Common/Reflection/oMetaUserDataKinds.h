#pragma once

#include <cstdint>

// Kind identifiers of the user-data records that meta items carry. A record
// attached under one kind is found only under that kind. Besides these, an
// adapter attached to a single member is filed under the class identifier of
// the access interface it implements.
namespace oMetaUserDataKinds
{
// int: the script type index the script bindings gave a published class.
inline constexpr std::uint32_t ScriptTypeIndex = 0;
// oCMetaClassCategory: the editor category of a class.
inline constexpr std::uint32_t Category = 13245;
// oCGameObjectEdition: the edition restriction of a game-object class.
inline constexpr std::uint32_t GameObjectEdition = 13246;
// oCIconMetaItemUserData: the editor icon of a class or member.
inline constexpr std::uint32_t Icon = 14860;
// oIMetaClass const *: the meta class of the value type associated with a
// class (a shader parameter's value, the runtime class of a settings class).
inline constexpr std::uint32_t ValueMetaClass = 34512;
// oCTString<char>: a text of a resource class.
inline constexpr std::uint32_t ResourceText = 4467238;
// oILibrary *: the library that loads the resources of a resource type.
inline constexpr std::uint32_t ResourceLibrary = 5486157;
// oIResourceEditor *: the editor of a resource type.
inline constexpr std::uint32_t ResourceEditor = 107191336;
// oCTString<char>: the smallest and the largest value a ranged integer
// argument of a script method takes, as texts ("0", "255").
inline constexpr std::uint32_t ArgumentMinimum = 44144094;
inline constexpr std::uint32_t ArgumentMaximum = 44144095;
// unsigned int: how object synchronisation treats a member (2 for the
// editor-only world target positions).
inline constexpr std::uint32_t SyncMode = 218548872;
} // namespace oMetaUserDataKinds
