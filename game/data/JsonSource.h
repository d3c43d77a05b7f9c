#pragma once
// Authored JSON that can point at its own values: every failure names the file, the line and
// the column of the offending value.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

// A broken authored file. line and column are 1-based; both are 0 when the failure has no
// place in the text (a file that cannot be read).
class DataTableError : public std::runtime_error {
public:
    DataTableError(std::string file, int line, int column, std::string message);
    const std::string& file() const { return file_; }
    int line() const { return line_; }
    int column() const { return column_; }
    const std::string& message() const { return message_; }

private:
    std::string file_;
    int line_;
    int column_;
    std::string message_;
};

// Deeper nesting than any of our files has; bounds the work and memory a hostile file can ask.
inline constexpr int kMaxJsonDepth = 64;

struct JsonFailure {
    std::size_t offset = 0; // byte offset into the text (after a byte-order mark, if any)
    std::string reason;
};

// Parses JSON without throwing: a syntax error, a number beyond what a double holds ("1e999")
// and nesting deeper than maxDepth are failures with their place. A UTF-8 byte-order mark at the
// start is skipped and offsets count from after it (WithoutByteOrderMark gives that text).
std::optional<JsonFailure> ParseJson(std::string_view text, nlohmann::json& out,
                                     int maxDepth = kMaxJsonDepth);
std::optional<JsonFailure> ParseJson(std::string_view text, nlohmann::ordered_json& out,
                                     int maxDepth = kMaxJsonDepth);
std::string_view WithoutByteOrderMark(std::string_view text);

struct TextPosition {
    int line = 1;
    int column = 1;
};

// Line and column (in characters, not bytes) of a byte offset.
TextPosition PositionOfOffset(std::string_view text, std::size_t offset);

class JsonNode;

class JsonSource {
public:
    // Parses the text; a syntax error, a number out of range, nesting deeper than kMaxJsonDepth
    // or a field given twice in one object is a DataTableError with its place.
    JsonSource(std::string text, std::string file);
    JsonSource(const JsonSource&) = delete;
    JsonSource& operator=(const JsonSource&) = delete;

    const std::string& file() const { return file_; }
    JsonNode Root() const;

    // Where the value at a JSON pointer starts ("" is the whole document).
    TextPosition PositionOf(const std::string& pointer) const;
    // Where the member key of the value at a pointer starts; the value's place for elements.
    TextPosition KeyPositionOf(const std::string& pointer) const;
    [[noreturn]] void Fail(const std::string& pointer, const std::string& message) const;
    [[noreturn]] void FailAtKey(const std::string& pointer, const std::string& message) const;

private:
    void Index();
    std::string text_;
    std::string file_;
    nlohmann::json root_;
    std::unordered_map<std::string, std::size_t> valueOffsets_;
    std::unordered_map<std::string, std::size_t> keyOffsets_;
};

// A value of a JsonSource with the pointer that leads to it. Typed reads fail with the
// value's place; a missing field fails at the object that lacks it.
class JsonNode {
public:
    JsonNode(const JsonSource& source, const nlohmann::json& value, std::string pointer)
        : source_(&source), value_(&value), pointer_(std::move(pointer)) {}

    const std::string& pointer() const { return pointer_; }
    const nlohmann::json& value() const { return *value_; }
    [[noreturn]] void Fail(const std::string& message) const { source_->Fail(pointer_, message); }

    // Objects.
    void ExpectObject() const;
    // Fails at the first member whose name is not in the list.
    void ExpectOnlyFields(std::initializer_list<std::string_view> allowed) const;
    bool Has(const std::string& key) const;
    JsonNode Field(const std::string& key) const;
    std::optional<JsonNode> OptionalField(const std::string& key) const;
    std::vector<std::string> Keys() const;

    // Arrays.
    void ExpectArray() const;
    std::size_t Size() const;
    JsonNode At(std::size_t index) const;
    std::vector<JsonNode> Elements() const;

    // Scalars.
    int AsInt(int min, int max) const;
    std::string AsString(bool allowEmpty = false) const;

    // Shorthands for a required field.
    int Int(const std::string& key, int min, int max) const { return Field(key).AsInt(min, max); }
    std::string String(const std::string& key, bool allowEmpty = false) const {
        return Field(key).AsString(allowEmpty);
    }
    JsonNode Array(const std::string& key) const;
    JsonNode Object(const std::string& key) const;

private:
    const JsonSource* source_;
    const nlohmann::json* value_;
    std::string pointer_;
};
