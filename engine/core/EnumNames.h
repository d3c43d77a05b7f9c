#pragma once
// Names of enumeration values, written once per enumeration as a table beside it:
//
//   enum class GameState { LOBBY = 0, REVIVE = 1, IN_GAME = 2, END_GAME = 3 };
//   constexpr auto EnumNamesOf(GameState) {
//       return drift::EnumNameTable<GameState>({{GameState::LOBBY, "LOBBY"}, ...});
//   }
//
//   drift::EnumName(GameState::LOBBY)              // "LOBBY"; "" for a value not in the table
//   drift::EnumFromName<GameState>("IN_GAME")      // GameState::IN_GAME; nullopt for no such name
//   drift::EnumValues<GameState>()                 // every value, in table order
//
// The table function is found by argument-dependent lookup, so it lives in the enumeration's
// own namespace. The compiler checks that a table names no value twice and uses no name twice.
#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <type_traits>
#include <utility>

namespace drift {

template <class E> using EnumEntry = std::pair<E, std::string_view>;

template <class E, std::size_t N> constexpr auto EnumNameTable(EnumEntry<E> (&&entries)[N]) {
    return std::to_array(std::move(entries));
}

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNamesOf(E{});
};

namespace detail {
template <class E> inline constexpr auto kEnumNames = EnumNamesOf(E{});

template <class Table> constexpr bool EnumTableIsSound(const Table& table) {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (table[i].second.empty()) return false;
        for (std::size_t j = i + 1; j < table.size(); ++j)
            if (table[i].first == table[j].first || table[i].second == table[j].second)
                return false;
    }
    return true;
}
} // namespace detail

template <NamedEnum E> constexpr const auto& EnumNames() {
    static_assert(detail::EnumTableIsSound(detail::kEnumNames<E>),
                  "an enumeration's name table names a value twice, uses a name twice or an "
                  "empty name");
    return detail::kEnumNames<E>;
}

template <NamedEnum E> constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumNames<E>())
        if (v == value) return name;
    return {};
}

template <NamedEnum E> constexpr std::optional<E> EnumFromName(std::string_view name) {
    for (const auto& [v, n] : EnumNames<E>())
        if (n == name) return v;
    return std::nullopt;
}

template <NamedEnum E> constexpr auto EnumValues() {
    constexpr const auto& table = EnumNames<E>();
    std::array<E, table.size()> values{};
    for (std::size_t i = 0; i < table.size(); ++i)
        values[i] = table[i].first;
    return values;
}

} // namespace drift
