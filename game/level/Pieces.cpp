/*
 * Keeps piece types indexed by kind, character and header key, and uses their declared proof and
 * layer to examine a level. Add fills the indexes that the lookups read, and Pieces() builds the
 * shared registry once through RegisterAll. NeedsTimedProof finds a piece the solver cannot prove,
 * while WithoutTimedPieces copies a level and clears such pieces off its floor.
 */
#include "game/level/Pieces.h"

#include <stdexcept>

namespace drift::level {

const PieceType& PieceRegistry::Add(PieceType type) {
    auto taken = [&](const std::string& what) {
        throw std::logic_error("piece '" + std::string(type.kind) + "': " + what);
    };
    // Every check runs before the first change, so a throw leaves the registry as it was.
    if (type.kind.empty()) taken("a piece needs a kind name");
    if (byKind_.count(type.kind)) taken("the kind is registered twice");
    for (char g : type.glyphs)
        if (byGlyph_.count(g))
            taken(std::string("the character '") + g + "' belongs to '" +
                  std::string(byGlyph_.at(g)->kind) + "'");
    for (const HeaderKey& k : type.keys)
        if (byKey_.count(k.key) || !k.read)
            taken("the header key '" + std::string(k.key) + "' is taken or has no reader");
    if ((type.layer == Layer::None || type.layer == Layer::Floor) && OfLayer(type.layer))
        taken("a second piece of a layer that has one kind only");

    // Each type gets its own heap object, so its address and those of its keys hold while types_
    // grows; the indexes below point at them. From here on `type` is moved from, so read only
    // through p.
    types_.push_back(std::make_unique<PieceType>(std::move(type)));
    const PieceType* p = types_.back().get();
    order_.push_back(p);
    byKind_[p->kind] = p;
    for (char g : p->glyphs)
        byGlyph_[g] = p;
    for (const HeaderKey& k : p->keys)
        byKey_[k.key] = {p, &k};
    return *p;
}

const PieceType* PieceRegistry::ByKind(std::string_view kind) const {
    const auto it = byKind_.find(kind);
    return it == byKind_.end() ? nullptr : it->second;
}

const PieceType* PieceRegistry::ByGlyph(char glyph) const {
    const auto it = byGlyph_.find(glyph);
    return it == byGlyph_.end() ? nullptr : it->second;
}

const PieceType* PieceRegistry::ByKey(std::string_view key, const HeaderKey** found) const {
    const auto it = byKey_.find(key);
    if (it == byKey_.end()) return nullptr;
    // Written only on a hit; a failed lookup leaves the caller's pointer as it was.
    if (found) *found = it->second.second;
    return it->second.first;
}

const PieceType* PieceRegistry::OfLayer(Layer layer) const {
    for (const PieceType* p : order_)
        if (p->layer == layer) return p;
    return nullptr;
}

bool PieceRegistry::IsLabelLetter(char c) const {
    const bool free = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    return free && !ByGlyph(c);
}

const PieceRegistry& Pieces() {
    static const PieceRegistry registry = [] {
        PieceRegistry r;
        pieces::RegisterAll(r);
        return r;
    }();
    return registry;
}

std::string TimedPiece::What() const {
    return std::string(piece->kind) + " '" + glyph + "' acts on its own timing";
}

std::optional<TimedPiece> NeedsTimedProof(const Level& level) {
    for (const PieceType* piece : level.Kinds()) {
        if (piece->proof != Proof::TimedReplay) continue;
        // front() is valid because Kinds() lists only pieces that the grid holds.
        const Cell c = level.CellsOf(piece->kind).front();
        return TimedPiece{piece, c, level.squares[static_cast<size_t>(level.Index(c))].glyph};
    }
    return std::nullopt;
}

Level WithoutTimedPieces(const Level& level) {
    Level out = level;
    for (Square& s : out.squares) {
        // A timed piece of another layer does not stand on floor, so it stays.
        if (s.piece->proof != Proof::TimedReplay || s.piece->layer != Layer::OnFloor) continue;
        s.piece = out.floor;
        s.glyph = '.';
        s.label = -1; // the labels stay, so other pieces' label indexes hold
    }
    return out;
}

} // namespace drift::level
