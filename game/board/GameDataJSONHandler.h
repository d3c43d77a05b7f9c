#pragma once
// The level layout record and the authoring helper that captures the open level into
// "testSample.json" and reads such a file back.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <string>
#include <vector>

struct ObjectListSerializer {
    drift::Vec3 playerPos{};
    std::vector<drift::Vec3> playBlockPos;
    std::vector<drift::Vec3> collisionBlockPos;

    bool operator==(const ObjectListSerializer&) const = default;

    // One JSON object, members in the order above, without indentation.
    std::string ToJson() const;
    // Throws std::runtime_error naming the file, line and column of what is wrong.
    static ObjectListSerializer FromJson(const std::string& text, const std::string& fileName);
};

class GameDataJSONHandler : public drift::Behaviour {
public:
    static constexpr const char* kFileName = "testSample.json";

    // The layout text this handler reads (an authored text asset).
    std::string jsonfile;
    ObjectListSerializer list;

    // Parses jsonfile into list and returns it; the level number is not used.
    ObjectListSerializer loadLevelData(int whichLevel);
    // Captures the loaded level's character, floor cells and walls into the data folder's
    // "testSample.json", replacing an earlier file. False when the file could not be written.
    bool saveLevelToData();
};
