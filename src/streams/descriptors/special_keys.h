// The items that give a descriptor its class or make it an enumerated value. All hold byte strings,
// and none is written to a stream as an item.

#pragma once

namespace gvf {

inline constexpr char kClassNameKey[] = "Galvorine_TActionDescriptorClassName";
inline constexpr char kSpecialTypeKey[] = "Galvorine_SpecialType";
inline constexpr char kEnumTypeKey[] = "Galvorine_Enum_Type";
inline constexpr char kEnumValueKey[] = "Galvorine_Enum_Value";
inline constexpr char kObjectReferenceKey[] = "Galvorine_Object_Ref";

// The class of a descriptor that has none, and what is stored for the name of the null key.
inline constexpr char kNullClassKey[] = "null";

// What kSpecialTypeKey and kObjectReferenceKey hold.
inline constexpr char kEnumMarker[] = "enum";
inline constexpr char kObjectReferenceMarker[] = "objref";

}  // namespace gvf
