#pragma once
// The material a component animates: slot `slot` of the sprite on its own object, as that
// sprite's own copy (the shared material and the other sprites using it stay as they are).
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/gfx/SpriteRenderer.h"

class MaterialSlot {
public:
    // Finds the sprite; false, with a warning naming the object, when there is no sprite or no
    // such slot.
    bool Find(drift::Component& who, int slot) {
        slot_ = slot;
        renderer_ = who.GetComponent<drift::SpriteRenderer>();
        if (get()) return true;
        drift::Log::Warn("'{}' has no sprite with a material in slot {}", who.gameObject().name(),
                         slot);
        return false;
    }
    // Null once the sprite is gone.
    drift::Material* get() const {
        auto* r = renderer_.get();
        return r ? r->material(slot_) : nullptr;
    }

private:
    drift::Ref<drift::SpriteRenderer> renderer_;
    int slot_ = 0;
};
