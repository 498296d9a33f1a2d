#pragma once

#include <cstdint>

// The start-up hooks that give the native value types their access
// adapters, once their meta classes exist (7000) and before member
// registration (4000). Both act on start only; the adapters belong to the
// meta classes from then on.
inline constexpr std::uint32_t oMetaHookPriorityNativeAccess = 6000;

// Text-serialisation adapters (default aspect, automatic identifier, no
// name) on bool, int, unsigned int, long long, unsigned long long, float,
// the narrow and the 16-bit engine string, in that order, then the
// field-list adapter on oCColor.
void oMetaHookTextSerializationAccess(bool a_bStart);
// String-format adapters on float, unsigned int, int, bool, void * and
// char const *, in that order.
void oMetaHookStringFormatAccess(bool a_bStart);
