// expect-error: an enumeration's name table names a value twice
// A name table that gives two values the same name does not build.
#include "engine/core/EnumNames.h"

enum class Door { Open = 0, Shut = 1 };
#ifdef DRIFT_COMPILE_FAIL
constexpr auto EnumNamesOf(Door) {
    return drift::EnumNameTable<Door>({{Door::Open, "Open"}, {Door::Shut, "Open"}});
}
#else
constexpr auto EnumNamesOf(Door) {
    return drift::EnumNameTable<Door>({{Door::Open, "Open"}, {Door::Shut, "Shut"}});
}
#endif

std::string_view DoorName(Door door) {
    return drift::EnumName(door);
}
