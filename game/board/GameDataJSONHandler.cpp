/*
 * Converts a level layout between scene objects and JSON text. Loading parses the text in jsonfile
 * and checks each point; bad input throws a runtime_error with the file name, a position and the
 * cause. Saving collects positions by tag and writes them to the data folder. Both leave their
 * result in list.
 */
#include "game/board/GameDataJSONHandler.h"

#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "game/data/JsonSource.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <stdexcept>

using namespace drift;
using Json = nlohmann::ordered_json;

namespace {

Json Point(Vec3 p) {
    return Json{{"x", p.x}, {"y", p.y}, {"z", p.z}};
}

struct Where {
    int line = 1, column = 1;
};

Where Locate(const std::string& text, std::size_t byte) {
    Where w;
    for (std::size_t i = 0; i < byte && i < text.size(); ++i) {
        if (text[i] == '\n') {
            ++w.line;
            w.column = 1;
        } else {
            ++w.column;
        }
    }
    return w;
}

// Errors found after parsing pass a default Where and so report 1:1; the member name in the
// message shows where to look.
[[noreturn]] void Fail(const std::string& file, Where w, const std::string& what) {
    throw std::runtime_error(fmt::format("{}:{}:{}: {}", file, w.line, w.column, what));
}

Vec3 ReadPoint(const Json& j, const std::string& file, const std::string& member) {
    if (!j.is_object())
        Fail(file, {}, member + ": a point must be an object {\"x\", \"y\", \"z\"}");
    Vec3 p;
    float* fields[] = {&p.x, &p.y, &p.z};
    const char* names[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i) {
        auto it = j.find(names[i]);
        if (it == j.end() || !it->is_number())
            Fail(file, {}, member + ": \"" + names[i] + "\" must be a number");
        const double value = it->get<double>();
        // The range is tested on the float, since a number such as 1e39 is finite as a double but
        // too large for a float.
        if (!std::isfinite(static_cast<float>(value)))
            Fail(file, {}, member + ": \"" + names[i] + "\" is beyond the range of a position");
        *fields[i] = static_cast<float>(value);
    }
    return p;
}

std::vector<Vec3> ReadPoints(const Json& root, const char* member, const std::string& file) {
    auto it = root.find(member);
    // A missing member fails just like one of the wrong type, while an empty array is accepted and
    // gives no points.
    if (it == root.end() || !it->is_array())
        Fail(file, {}, std::string("\"") + member + "\" must be an array");
    std::vector<Vec3> out;
    for (const Json& p : *it)
        out.push_back(ReadPoint(p, file, member));
    return out;
}

} // namespace

std::string ObjectListSerializer::ToJson() const {
    Json j;
    j["playerPos"] = Point(playerPos);
    // Set to an empty array first, so a layout without cells still writes the member that
    // ReadPoints requires.
    j["playBlockPos"] = Json::array();
    for (Vec3 p : playBlockPos)
        j["playBlockPos"].push_back(Point(p));
    j["collisionBlockPos"] = Json::array();
    for (Vec3 p : collisionBlockPos)
        j["collisionBlockPos"].push_back(Point(p));
    return j.dump();
}

ObjectListSerializer ObjectListSerializer::FromJson(const std::string& text,
                                                    const std::string& fileName) {
    Json root;
    // The position is counted in the text without its byte order mark, so the mark does not shift
    // columns on the first line.
    if (auto failure = ParseJson(text, root))
        Fail(fileName, Locate(std::string(WithoutByteOrderMark(text)), failure->offset),
             failure->reason);
    if (!root.is_object()) Fail(fileName, {}, "the layout must be one JSON object");
    ObjectListSerializer out;
    auto player = root.find("playerPos");
    if (player == root.end()) Fail(fileName, {}, "\"playerPos\" is missing");
    out.playerPos = ReadPoint(*player, fileName, "playerPos");
    out.playBlockPos = ReadPoints(root, "playBlockPos", fileName);
    out.collisionBlockPos = ReadPoints(root, "collisionBlockPos", fileName);
    return out;
}

ObjectListSerializer GameDataJSONHandler::loadLevelData(int /*whichLevel*/) {
    // The level number is ignored. FromJson throws before the assignment, so list keeps its former
    // layout when the text is bad.
    list = ObjectListSerializer::FromJson(jsonfile, kFileName);
    return list;
}

bool GameDataJSONHandler::saveLevelToData() {
    ObjectListSerializer record;
    // Without a tagged player the record keeps its default playerPos and the save goes on.
    if (GameObject* player = GameObject::FindWithTag("Player"))
        record.playerPos = player->transform().position();
    for (GameObject* cell : GameObject::FindGameObjectsWithTag("PlayBlock"))
        record.playBlockPos.push_back(cell->transform().position());
    for (GameObject* wall : GameObject::FindGameObjectsWithTag("CollisionBlock"))
        record.collisionBlockPos.push_back(wall->transform().position());
    // Replaced before the write, so list holds the new layout even when writing fails and false is
    // returned.
    list = record;
    const auto path = Files::DataFolder() / kFileName;
    if (!Files::WriteAtomic(path, record.ToJson())) return false;
    Log::Info("Level layout saved to {}", path.filename().string());
    return true;
}
