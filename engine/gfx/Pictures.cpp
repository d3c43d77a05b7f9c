/*
 * Holds two registries for the whole process: the installed decoder, guarded by a mutex because
 * any thread may decode, and the live pictures by name, which have no lock and belong to the main
 * thread. A LivePicture owns its entry from constructor to destructor, and FindLive reads it by
 * name.
 */
#include "engine/gfx/Pictures.h"

#include <mutex>
#include <unordered_map>

namespace drift {

namespace {

struct DecoderSlot {
    std::mutex mutex;
    std::shared_ptr<PictureDecoder> decoder;
};
DecoderSlot& Slot() {
    static DecoderSlot slot;
    return slot;
}

struct LiveRegistry {
    std::unordered_map<std::string, Pictures::LiveState> pictures;
    std::uint64_t lastName = 0;
    // Shared by every picture, so a name never meets an old revision of another picture.
    std::uint64_t lastRevision = 0;
};
LiveRegistry& Live() {
    static LiveRegistry registry;
    return registry;
}

} // namespace

namespace Pictures {

void SetDecoder(std::shared_ptr<PictureDecoder> decoder) {
    std::lock_guard lock(Slot().mutex);
    Slot().decoder = std::move(decoder);
}

bool HasDecoder() {
    std::lock_guard lock(Slot().mutex);
    return Slot().decoder != nullptr;
}

std::optional<PictureFrames> Decode(std::string_view bytes, std::string& error,
                                    const PictureLimits& limits) {
    // The copy keeps the decoder alive if SetDecoder replaces it meanwhile, and lets the decoding
    // run outside the lock, so other threads don't wait for it.
    std::shared_ptr<PictureDecoder> decoder;
    {
        std::lock_guard lock(Slot().mutex);
        decoder = Slot().decoder;
    }
    if (!decoder) {
        error = "no picture decoder in this build";
        return std::nullopt;
    }
    return decoder->Decode(bytes, limits, error);
}

// The pointer stays good while other pictures come and go, but not past the end of this name's
// LivePicture.
const LiveState* FindLive(const std::string& name) {
    auto& pictures = Live().pictures;
    auto it = pictures.find(name);
    return it == pictures.end() ? nullptr : &it->second;
}

} // namespace Pictures

// The counter only goes up, so a name is not reused after its picture is gone. The entry exists
// before the first Set, with a null picture and revision 0.
LivePicture::LivePicture() : name_(std::string(Pictures::kLivePrefix) + std::to_string(++Live().lastName)) {
    Live().pictures.emplace(name_, Pictures::LiveState{});
}

LivePicture::~LivePicture() {
    Live().pictures.erase(name_);
}

// Setting null, or the same picture again, also takes a new revision and so causes a redraw.
void LivePicture::Set(PicturePtr picture) {
    auto& state = Live().pictures[name_];
    state.picture = std::move(picture);
    state.revision = ++Live().lastRevision;
}

const PicturePtr& LivePicture::picture() const {
    return Live().pictures.at(name_).picture;
}

} // namespace drift
