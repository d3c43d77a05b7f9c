/*
 * Turns the text of a JSON table into a tree whose faults can be reported with file, line and
 * column. JsonSource parses the text through LocatingBuilder, then Indexer walks the same text
 * again and records byte offsets by JSON pointer. JsonNode pairs a value of the tree with its
 * pointer; its readers check type and range, and the pointer leads back to the place to report.
 * Indexing must follow a successful parse, because Indexer does not check syntax. ParseJson also
 * works alone and returns a failure instead of throwing one.
 */
#include "game/data/JsonSource.h"

#include <fmt/format.h>

#include <limits>
#include <unordered_set>

namespace {

std::string WhereText(const std::string& file, int line, int column) {
    if (line <= 0) return file;
    return fmt::format("{}:{}:{}", file, line, column);
}

// "~" and "/" are escaped in a pointer token.
std::string PointerToken(const std::string& key) {
    // "a/b~c" becomes "a~1b~0c". Indexer and JsonNode must both build pointers with this, or
    // lookups would miss; and as no raw "/" is left in a token, cutting a pointer at its last "/"
    // removes exactly one token.
    std::string out;
    for (char c : key) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

// The words are chosen to fit after "found " in the type errors below. Signed and unsigned
// integers share one wording, since the difference is only how the library stores them.
const char* KindName(const nlohmann::json& v) {
    switch (v.type()) {
    case nlohmann::json::value_t::null:
        return "null";
    case nlohmann::json::value_t::object:
        return "an object";
    case nlohmann::json::value_t::array:
        return "an array";
    case nlohmann::json::value_t::string:
        return "a text";
    case nlohmann::json::value_t::boolean:
        return "true or false";
    case nlohmann::json::value_t::number_float:
        return "a fractional number";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
        return "an integer";
    default:
        return "an unknown value";
    }
}

// nlohmann's messages start with "[json.exception.parse_error.101] parse error at line L,
// column C: "; we give our own place, so keep only what follows.
std::string ParseErrorReason(const std::string& what) {
    // The search for ": " starts at "column ", so the prefix ends at the colon after the column
    // number. A message without ": " is returned whole.
    auto column = what.find("column ");
    auto colon = what.find(": ", column == std::string::npos ? 0 : column);
    if (colon == std::string::npos) return what;
    return what.substr(colon + 2);
}

// Forwards every event to nlohmann's own tree builder and notes where a failure happened.
template <class Json> class LocatingBuilder {
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    // The false turns the tree builder's exceptions off: on a parse error it returns false, which
    // ends the parse, and the reason is left in `failure`.
    explicit LocatingBuilder(Json& root) : dom_(root, false) {}

    bool null() { return dom_.null(); }
    bool boolean(bool v) { return dom_.boolean(v); }
    bool number_integer(number_integer_t v) { return dom_.number_integer(v); }
    bool number_unsigned(number_unsigned_t v) { return dom_.number_unsigned(v); }
    bool number_float(number_float_t v, const string_t& s) { return dom_.number_float(v, s); }
    bool string(string_t& v) { return dom_.string(v); }
    bool binary(binary_t& v) { return dom_.binary(v); }
    bool start_object(std::size_t n) { return dom_.start_object(n); }
    bool key(string_t& v) { return dom_.key(v); }
    bool end_object() { return dom_.end_object(); }
    bool start_array(std::size_t n) { return dom_.start_array(n); }
    bool end_array() { return dom_.end_array(); }
    bool parse_error(std::size_t position, const std::string& token,
                     const nlohmann::detail::exception& e) {
        // Syntax errors point at the character that broke the parse; a number out of range
        // at the number's first character.
        if (e.id >= 400 && position >= token.size())
            failure = JsonFailure{position - token.size(), "number out of range: " + token};
        else
            failure = JsonFailure{position > 0 ? position - 1 : 0, ParseErrorReason(e.what())};
        // The builder must hear of the error too, and its false result is what stops the parser.
        // The position counts characters read, so an error at position 5 is offset 4; a
        // 5-character number ending at position 7 starts at offset 2.
        return dom_.parse_error(position, token, e);
    }

    // Empty until a parse error is met or ParseBounded catches an exception.
    std::optional<JsonFailure> failure;

private:
    nlohmann::detail::json_sax_dom_parser<Json> dom_;
};

// Where the nesting first goes deeper than maxDepth, or npos. Strings are skipped, so brackets
// inside them do not count; on text that is not JSON the parse reports the real problem.
std::size_t TooDeepAt(std::string_view text, int maxDepth) {
    // With maxDepth 2, "[[1]]" passes and "[[[1]]]" gives 2, the offset of the third bracket.
    int depth = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            // A backslash skips the character after it, so an escaped quote does not end the
            // string. The loop stops on the closing quote, and the outer ++i steps past it.
            for (++i; i < text.size() && text[i] != '"'; ++i)
                if (text[i] == '\\') ++i;
        } else if (c == '[' || c == '{') {
            if (++depth > maxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return std::string_view::npos;
}

template <class Json>
std::optional<JsonFailure> ParseBounded(std::string_view text, Json& out, int maxDepth) {
    // Offsets in a returned failure count from after the byte-order mark, so a caller that maps
    // them to a position must use text without it.
    text = WithoutByteOrderMark(text);
    out = Json();
    // Depth is checked before any tree is built. It also bounds Indexer::Value, which recurses
    // once per level and runs only on text that got through here.
    if (std::size_t at = TooDeepAt(text, maxDepth); at != std::string_view::npos)
        return JsonFailure{at, fmt::format("nested deeper than {} levels", maxDepth)};
    LocatingBuilder<Json> builder(out);
    try {
        if (Json::sax_parse(text.begin(), text.end(), &builder)) return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // The tree builder's own limits; nothing else throws with exceptions off.
        builder.failure = JsonFailure{0, ParseErrorReason(e.what())};
    }
    // Drops a half-built tree, so after a failure the caller holds a null value rather than part
    // of the document.
    out = Json();
    return builder.failure ? builder.failure : JsonFailure{0, "not JSON"};
}

// Walks text that is already known to be valid JSON and records where every value (and every
// member key) starts, by JSON pointer. Duplicate member names are reported through `onDup`.
class Indexer {
public:
    // Holds references only: the text and both maps must outlive the Indexer. Run is meant to be
    // called once, as the read position is not reset.
    Indexer(const std::string& text, std::unordered_map<std::string, std::size_t>& values,
            std::unordered_map<std::string, std::size_t>& keys)
        : text_(text), values_(values), keys_(keys) {}

    // Returns the offset of a duplicate key and its pointer, or npos when there is none.
    std::size_t Run(std::string& duplicatePointer) {
        duplicate_ = std::string::npos;
        Value("");
        duplicatePointer = duplicatePointer_;
        return duplicate_;
    }

private:
    void SkipSpace() {
        while (i_ < text_.size() &&
               (text_[i_] == ' ' || text_[i_] == '\t' || text_[i_] == '\n' || text_[i_] == '\r'))
            ++i_;
    }
    void SkipString() {
        ++i_; // opening quote
        while (i_ < text_.size() && text_[i_] != '"') {
            // Steps over the backslash here and the escaped character below, so \" does not close
            // the string.
            if (text_[i_] == '\\') ++i_;
            ++i_;
        }
        ++i_; // closing quote
    }
    // Reads one value at i_ and leaves i_ just past it, calling itself for members and elements.
    // For {"a":[1,2]} it records the values "" at 0, "/a" at 5, "/a/0" at 6 and "/a/1" at 8, and
    // the key "/a" at 1. Separators are stepped over without a check, which is why the text must
    // already have parsed.
    void Value(const std::string& pointer) {
        SkipSpace();
        values_[pointer] = i_;
        if (i_ >= text_.size()) return;
        char c = text_[i_];
        if (c == '{') {
            ++i_;
            SkipSpace();
            // One set per object: the same name may occur in different objects, just not twice in
            // one.
            std::unordered_set<std::string> seen;
            if (text_[i_] == '}') {
                ++i_;
                return;
            }
            while (i_ < text_.size()) {
                SkipSpace();
                std::size_t keyStart = i_;
                SkipString();
                auto key =
                    nlohmann::json::parse(text_.substr(keyStart, i_ - keyStart)).get<std::string>();
                std::string child = pointer + "/" + PointerToken(key);
                // Only the first repeat in the text is kept, at its second occurrence. The walk
                // carries on after it, and the later offsets overwrite the earlier ones.
                if (!seen.insert(key).second && duplicate_ == std::string::npos) {
                    duplicate_ = keyStart;
                    duplicatePointer_ = child;
                }
                keys_[child] = keyStart;
                SkipSpace();
                ++i_; // ':'
                Value(child);
                SkipSpace();
                // Steps over the separator either way: a comma leads to the next member, and the
                // closing brace ends the loop with i_ just past the object.
                if (text_[i_++] != ',') break; // '}'
            }
        } else if (c == '[') {
            ++i_;
            SkipSpace();
            if (text_[i_] == ']') {
                ++i_;
                return;
            }
            for (std::size_t index = 0; i_ < text_.size(); ++index) {
                Value(pointer + "/" + std::to_string(index));
                SkipSpace();
                if (text_[i_++] != ',') break; // ']'
            }
        } else if (c == '"') {
            SkipString();
        } else {
            // Numbers, true, false and null have no closing mark, so they run up to the next
            // separator, bracket or space, which is left for the caller to read.
            while (i_ < text_.size() && text_[i_] != ',' && text_[i_] != ']' && text_[i_] != '}' &&
                   text_[i_] != ' ' && text_[i_] != '\n' && text_[i_] != '\r' && text_[i_] != '\t')
                ++i_;
        }
    }

    const std::string& text_;
    std::unordered_map<std::string, std::size_t>& values_;
    std::unordered_map<std::string, std::size_t>& keys_;
    std::size_t i_ = 0;
    std::size_t duplicate_ = std::string::npos;
    std::string duplicatePointer_;
};

} // namespace

// Returns a view into the caller's text, so that text must outlive the result. substr(0, 3) is
// fine on shorter text; it simply does not match.
std::string_view WithoutByteOrderMark(std::string_view text) {
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    return text;
}

std::optional<JsonFailure> ParseJson(std::string_view text, nlohmann::json& out, int maxDepth) {
    return ParseBounded(text, out, maxDepth);
}

std::optional<JsonFailure> ParseJson(std::string_view text, nlohmann::ordered_json& out,
                                     int maxDepth) {
    return ParseBounded(text, out, maxDepth);
}

// The base class is initialised before the members, so the full message is built from `file` and
// `message` before they are moved away.
DataTableError::DataTableError(std::string file, int line, int column, std::string message)
    : std::runtime_error(WhereText(file, line, column) + ": " + message), file_(std::move(file)),
      line_(line), column_(column), message_(std::move(message)) {}

// Counts characters, not bytes, from the start of the text at each call. In "ab\ncé!" the "!" is
// at byte 6 but in column 3 of its line, because the two bytes of "é" count once. An offset past
// the end means the end.
TextPosition PositionOfOffset(std::string_view text, std::size_t offset) {
    if (offset > text.size()) offset = text.size();
    TextPosition p;
    for (std::size_t i = 0; i < offset; ++i) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == '\n') {
            ++p.line;
            p.column = 1;
        } else if ((c & 0xC0) != 0x80) { // a UTF-8 continuation byte is not a new character
            ++p.column;
        }
    }
    return p;
}

// Either the text is parsed and indexed when this returns, or a DataTableError has been thrown;
// there is no half-loaded source.
JsonSource::JsonSource(std::string text, std::string file)
    : text_(std::move(text)), file_(std::move(file)) {
    // Editors may save a byte-order mark; places are counted from the first visible character.
    if (WithoutByteOrderMark(text_).size() != text_.size()) text_.erase(0, 3);
    // ParseJson skips a mark by itself, but its offsets are applied to text_ here, which is why
    // text_ must have lost the mark first.
    if (auto failure = ParseJson(text_, root_)) {
        TextPosition p = PositionOfOffset(text_, failure->offset);
        throw DataTableError(file_, p.line, p.column, failure->reason);
    }
    Index();
}

// The library's parser accepts a repeated member name, so duplicates are caught here from the raw
// text. The error points at the second occurrence.
void JsonSource::Index() {
    std::string duplicatePointer;
    std::size_t duplicate = Indexer(text_, valueOffsets_, keyOffsets_).Run(duplicatePointer);
    if (duplicate != std::string::npos) {
        TextPosition p = PositionOfOffset(text_, duplicate);
        auto slash = duplicatePointer.rfind('/');
        throw DataTableError(
            file_, p.line, p.column,
            fmt::format("field \"{}\" is given twice", duplicatePointer.substr(slash + 1)));
    }
}

// The empty pointer stands for the whole document; child nodes append "/" and a token to it.
JsonNode JsonSource::Root() const {
    return JsonNode(*this, root_, "");
}

TextPosition JsonSource::PositionOf(const std::string& pointer) const {
    // A pointer that is not indexed (it should not happen) falls back to its nearest parent.
    std::string p = pointer;
    // Each pass drops the last token: "/a/0", then "/a", then "", which Indexer records first of
    // all. A non-empty pointer must therefore begin with "/".
    while (true) {
        auto it = valueOffsets_.find(p);
        if (it != valueOffsets_.end()) return PositionOfOffset(text_, it->second);
        if (p.empty()) return {};
        p = p.substr(0, p.rfind('/'));
    }
}

// The root and array elements have no key, so for them the place of the value is used.
TextPosition JsonSource::KeyPositionOf(const std::string& pointer) const {
    auto it = keyOffsets_.find(pointer);
    if (it != keyOffsets_.end()) return PositionOfOffset(text_, it->second);
    return PositionOf(pointer);
}

void JsonSource::Fail(const std::string& pointer, const std::string& message) const {
    TextPosition p = PositionOf(pointer);
    throw DataTableError(file_, p.line, p.column, message);
}

void JsonSource::FailAtKey(const std::string& pointer, const std::string& message) const {
    TextPosition p = KeyPositionOf(pointer);
    throw DataTableError(file_, p.line, p.column, message);
}

void JsonNode::ExpectObject() const {
    if (!value_->is_object()) Fail(fmt::format("expected an object, found {}", KindName(*value_)));
}

// Stops at the first unknown name it meets and points at the key, not its value, since the name is
// what is wrong. The allowed names are listed to make a misspelling easy to spot.
void JsonNode::ExpectOnlyFields(std::initializer_list<std::string_view> allowed) const {
    ExpectObject();
    for (auto it = value_->begin(); it != value_->end(); ++it) {
        bool known = false;
        for (auto name : allowed)
            known = known || name == it.key();
        if (!known) {
            std::string list;
            for (auto name : allowed)
                list += (list.empty() ? "" : ", ") + std::string(name);
            source_->FailAtKey(pointer_ + "/" + PointerToken(it.key()),
                               fmt::format("unknown field \"{}\" (known: {})", it.key(), list));
        }
    }
}

// False rather than an error when the node is not an object. A field set to null counts as
// present.
bool JsonNode::Has(const std::string& key) const {
    return value_->is_object() && value_->contains(key);
}

JsonNode JsonNode::Field(const std::string& key) const {
    ExpectObject();
    auto it = value_->find(key);
    // Reported at the object itself, as an absent field has no place of its own. Fail must not
    // return here: the next line dereferences the iterator.
    if (it == value_->end()) Fail(fmt::format("missing field \"{}\"", key));
    return JsonNode(*source_, *it, pointer_ + "/" + PointerToken(key));
}

// Only an absent field gives nullopt. One written as null comes back as a node, and reading it as
// a number or text then fails.
std::optional<JsonNode> JsonNode::OptionalField(const std::string& key) const {
    ExpectObject();
    auto it = value_->find(key);
    if (it == value_->end()) return std::nullopt;
    return JsonNode(*source_, *it, pointer_ + "/" + PointerToken(key));
}

std::vector<std::string> JsonNode::Keys() const {
    ExpectObject();
    std::vector<std::string> keys;
    for (auto it = value_->begin(); it != value_->end(); ++it)
        keys.push_back(it.key());
    return keys;
}

void JsonNode::ExpectArray() const {
    if (!value_->is_array()) Fail(fmt::format("expected an array, found {}", KindName(*value_)));
}

std::size_t JsonNode::Size() const {
    ExpectArray();
    return value_->size();
}

// The index must be below Size(); the library's at() throws its own exception otherwise, not a
// DataTableError with a place.
JsonNode JsonNode::At(std::size_t index) const {
    ExpectArray();
    return JsonNode(*source_, value_->at(index), pointer_ + "/" + std::to_string(index));
}

std::vector<JsonNode> JsonNode::Elements() const {
    std::vector<JsonNode> out;
    // Size() checks for an array first, so a wrong type fails even though no element is read; an
    // empty array gives an empty list.
    for (std::size_t i = 0, n = Size(); i < n; ++i)
        out.push_back(At(i));
    return out;
}

// Both bounds are inclusive. A number written as 3.0 is stored as a float and refused, not
// rounded.
int JsonNode::AsInt(int min, int max) const {
    if (!value_->is_number_integer())
        Fail(fmt::format("expected an integer, found {}", KindName(*value_)));
    // Integers beyond 32 bits are out of every range we allow.
    long long v = value_->is_number_unsigned()
                      ? static_cast<long long>(std::min<std::uint64_t>(
                            value_->get<std::uint64_t>(),
                            static_cast<std::uint64_t>(std::numeric_limits<long long>::max())))
                      : value_->get<long long>();
    // A max of INT_MAX is taken as "no upper limit", so a value too low is told only the minimum.
    // The unsigned clamp above matters here: 18446744073709551615 cast directly would turn into -1
    // and could pass a range that allows it.
    if (v < min && max == std::numeric_limits<int>::max())
        Fail(fmt::format("must be at least {}, found {}", min, v));
    if (v < min || v > max)
        Fail(fmt::format("{} is outside the allowed range {} to {}", v, min, max));
    // Cannot lose digits: the checks above have put v between two int bounds.
    return static_cast<int>(v);
}

std::string JsonNode::AsString(bool allowEmpty) const {
    if (!value_->is_string()) Fail(fmt::format("expected a text, found {}", KindName(*value_)));
    std::string s = value_->get<std::string>();
    if (s.empty() && !allowEmpty) Fail("the text must not be empty");
    return s;
}

// Checks the type at once, so a wrong one is reported at this field even if the caller never reads
// an element.
JsonNode JsonNode::Array(const std::string& key) const {
    JsonNode n = Field(key);
    n.ExpectArray();
    return n;
}

JsonNode JsonNode::Object(const std::string& key) const {
    JsonNode n = Field(key);
    n.ExpectObject();
    return n;
}
