// Typed views of a graph: the List`1 and Dictionary`2 layouts of the .NET runtime, checked
// member by member, so a stream of another type or shape is an error and not a guess.
#include <set>

#include "engine/serial/nrbf.h"

namespace vindrel::nrbf {

namespace {

// Compared with the whole base name in ReadCollection, so the backtick and the argument count
// after it are part of the match.
constexpr std::string_view LIST_TYPE = "System.Collections.Generic.List`1";
constexpr std::string_view DICTIONARY_TYPE = "System.Collections.Generic.Dictionary`2";

// Views into the name given to ParseGeneric, not copies. They are good only while that string
// lives, which here means as long as the graph that owns the root's layout.
struct GenericName {
    std::string_view base;
    std::vector<std::string_view> args;  // assembly-qualified, without brackets
};

// Splits "Base`N[[A, asm],[B, asm]]" into its base name and arguments.
std::optional<GenericName> ParseGeneric(std::string_view name) {
    // Scans once, counting bracket depth, and cuts only at commas of depth 0. For "X`2[[A, m],[B,
    // m]]" the inner text is "[A, m],[B, m]": the commas after A and B lie at depth 1 and stay in
    // their arguments, giving "A, m" and "B, m".
    const size_t open = name.find('[');
    // The shortest argument list is "[[]]", hence the four characters. A name without a bracket is
    // an ordinary type, and "X[]" is too short to pass.
    if (open == std::string_view::npos || name.size() < open + 4 || name.back() != ']') return std::nullopt;
    GenericName out{name.substr(0, open), {}};
    const std::string_view inner = name.substr(open + 1, name.size() - open - 2);
    int depth = 0;
    size_t start = 0;
    for (size_t i = 0; i <= inner.size(); ++i) {
        // A made-up comma one past the end closes the last argument, so no extra step is needed
        // after the loop.
        const char c = i < inner.size() ? inner[i] : ',';
        if (c == '[') ++depth;
        // Depth below zero means a bracket closed that never opened. An array of a generic type
        // ends up here: "X`1[[A]][]" leaves "[A]][" as its inner text.
        if (c == ']' && --depth < 0) return std::nullopt;
        if (c == ',' && depth == 0) {
            const std::string_view piece = inner.substr(start, i - start);
            // The pieces must touch their commas: a space between two arguments makes the name
            // invalid. An empty "[]" passes here and is turned down later by ScalarOf.
            if (piece.size() < 2 || piece.front() != '[' || piece.back() != ']') return std::nullopt;
            out.args.push_back(piece.substr(1, piece.size() - 2));
            start = i + 1;
        }
    }
    // With a bracket still open the closing comma was not at depth 0, so the last argument was
    // never stored; returning the rest would hide that.
    if (depth != 0) return std::nullopt;
    return out;
}

// Compares only the part before the first comma, so the assembly and its version do not matter. A
// name without a comma is compared whole.
std::optional<ScalarType> ScalarOf(std::string_view qualifiedName) {
    const std::string_view type = qualifiedName.substr(0, qualifiedName.find(','));
    if (type == "System.Int32") return ScalarType::Int32;
    if (type == "System.Boolean") return ScalarType::Boolean;
    if (type == "System.String") return ScalarType::String;
    return std::nullopt;
}

std::string RuntimeOf(std::string_view qualifiedName) {
    const size_t at = qualifiedName.find("Version=");
    if (at == std::string_view::npos) return RUNTIME_V4;
    const std::string_view rest = qualifiedName.substr(at + 8);
    return std::string(rest.substr(0, rest.find(',')));
}

// Returns false in every case so that a check can report and leave in one statement; a null error
// pointer just drops the message.
bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Converts one value only if it is exactly of the declared type; nothing is widened or parsed.
// Each mismatch breaks out to the shared error at the end and leaves *out as it was.
bool ToScalar(const Graph& graph, const Value& value, ScalarType type, Scalar* out, std::string* error) {
    switch (type) {
        case ScalarType::Int32:
            if (value.kind != Value::Kind::Primitive || value.type != PrimitiveType::Int32) break;
            *out = static_cast<int32_t>(value.i);
            return true;
        case ScalarType::Boolean:
            if (value.kind != Value::Kind::Primitive || value.type != PrimitiveType::Boolean) break;
            *out = value.i != 0;
            return true;
        case ScalarType::String: {
            // Strings are objects of their own in the graph, so the value has to be a reference
            // that resolves to one. A null string is not a reference and counts as a mismatch.
            const Object* s = value.kind == Value::Kind::Reference ? graph.Find(value.ref) : nullptr;
            if (!s || s->kind != Object::Kind::String) break;
            *out = s->text;
            return true;
        }
    }
    return Fail(error, std::string("element is not a ") + ScalarTypeName(type));
}

// One message covers an absent member and one of another type. *out is written only on success.
bool Int32Member(const Object& object, std::string_view name, int32_t* out, std::string* error) {
    const Value* v = object.Member(name);
    if (!v || v->kind != Value::Kind::Primitive || v->type != PrimitiveType::Int32) {
        return Fail(error, "member " + std::string(name) + " missing or not an Int32");
    }
    *out = static_cast<int32_t>(v->i);
    return true;
}

// The one-dimensional array a member refers to; null when the member is null (allowed).
bool ArrayMember(const Graph& graph, const Object& object, std::string_view name, const Object** out,
                 std::string* error) {
    const Value* v = object.Member(name);
    *out = nullptr;
    // An absent member is an error while a null one is not, so a caller for whom the member is
    // optional has to test for it first, as ReadDictionary does.
    if (!v) return Fail(error, "member " + std::string(name) + " missing");
    if (v->kind == Value::Kind::Null) return true;
    const Object* array = v->kind == Value::Kind::Reference ? graph.Find(v->ref) : nullptr;
    if (!array || array->kind != Object::Kind::Array || array->lengths.size() != 1) {
        return Fail(error, "member " + std::string(name) + " is not a one-dimensional array");
    }
    *out = array;
    return true;
}

// Fills *out step by step, so after a failure it may hold half a list; ReadCollection then drops
// the whole result.
bool ReadList(const Graph& graph, const Object& root, const GenericName& name, ListData* out,
              std::string* error) {
    std::optional<ScalarType> type = name.args.size() == 1 ? ScalarOf(name.args[0]) : std::nullopt;
    if (!type) return Fail(error, "unsupported list element type");
    out->elementType = *type;
    out->runtime = RuntimeOf(name.args[0]);
    int32_t size = 0;
    const Object* items = nullptr;
    if (!Int32Member(root, "_size", &size, error) || !Int32Member(root, "_version", &out->version, error) ||
        !ArrayMember(graph, root, "_items", &items, error)) {
        return false;
    }
    if (!items) return Fail(error, "list without an item array");
    // The item array may be longer than the list, never shorter. With _size 3 and four slots,
    // slots 0 to 2 are converted and the fourth is not looked at, so a null there does no harm.
    if (size < 0 || static_cast<size_t>(size) > items->values.size())
        return Fail(error, "list size out of range");
    // Kept apart from the item count so that WriteList can write an array of the same length
    // again.
    out->capacity = static_cast<int32_t>(items->values.size());
    out->items.resize(static_cast<size_t>(size));
    for (int32_t i = 0; i < size; ++i) {
        if (!ToScalar(graph, items->values[static_cast<size_t>(i)], *type,
                      &out->items[static_cast<size_t>(i)], error)) {
            return false;
        }
    }
    return true;
}

// Needs both type arguments to be known scalars. The runtime version comes from the key's type
// name alone, and WriteDictionary uses it for key and value alike.
bool ReadDictionary(const Graph& graph, const Object& root, const GenericName& name, DictionaryData* out,
                    std::string* error) {
    std::optional<ScalarType> keyType = name.args.size() == 2 ? ScalarOf(name.args[0]) : std::nullopt;
    std::optional<ScalarType> valueType = name.args.size() == 2 ? ScalarOf(name.args[1]) : std::nullopt;
    if (!keyType || !valueType) return Fail(error, "unsupported dictionary key or value type");
    out->keyType = *keyType;
    out->valueType = *valueType;
    out->runtime = RuntimeOf(name.args[0]);
    if (!Int32Member(root, "Version", &out->version, error) ||
        !Int32Member(root, "HashSize", &out->hashSize, error)) {
        return false;
    }
    // A dictionary that never held an entry is written without the pair array.
    const Object* pairs = nullptr;
    // Absent and null both leave pairs null, which reads as an empty dictionary. The version and
    // hash size read above are still kept.
    if (root.Member("KeyValuePairs") && !ArrayMember(graph, root, "KeyValuePairs", &pairs, error))
        return false;
    if (!pairs) return true;
    // All keys have passed ToScalar with the same type, so they compare by value within that one
    // type.
    std::set<Scalar> seen;
    out->entries.reserve(pairs->values.size());
    for (const Value& element : pairs->values) {
        const Object* pair = element.kind == Value::Kind::Reference ? graph.Find(element.ref) : nullptr;
        // The object must be a class record before its members are asked for; a dangling
        // reference, a null or a string ends in the error below.
        const Value* key = pair && pair->kind == Object::Kind::Class ? pair->Member("key") : nullptr;
        const Value* value = pair && pair->kind == Object::Kind::Class ? pair->Member("value") : nullptr;
        if (!key || !value) return Fail(error, "dictionary entry is not a key/value pair");
        std::pair<Scalar, Scalar> entry;
        if (!ToScalar(graph, *key, *keyType, &entry.first, error) ||
            !ToScalar(graph, *value, *valueType, &entry.second, error)) {
            return false;
        }
        // The set takes a copy of the key, which leaves the entry whole to be moved into the list.
        // Entries stay in stream order; the set serves only to find repeats.
        if (!seen.insert(entry.first).second) return Fail(error, "duplicate dictionary key");
        out->entries.push_back(std::move(entry));
    }
    return true;
}

}  // namespace

// The same spelling serves error messages and the type names the writer builds, and ScalarOf must
// recognise it, so a new type has to be added in both places.
const char* ScalarTypeName(ScalarType type) {
    switch (type) {
        case ScalarType::Int32:
            return "System.Int32";
        case ScalarType::Boolean:
            return "System.Boolean";
        case ScalarType::String:
            return "System.String";
    }
    return "System.Int32";
}

// Parses the graph, then picks the reader by the root's generic base name. The graph must live
// until the end, as the name views and object pointers refer to it. Failure gives nullopt, with
// the message set by whichever step failed.
std::optional<Collection> ReadCollection(std::span<const uint8_t> bytes, std::string* error) {
    std::optional<Graph> graph = Read(bytes, error);
    if (!graph) return std::nullopt;
    Collection out;
    const Object* root = graph->Root();
    // A null root is a valid answer, returned as a default Collection, and not an error.
    if (!root) return out;  // a null object
    std::optional<GenericName> name;
    if (root->kind == Object::Kind::Class) name = ParseGeneric(root->layout->name);
    if (name && name->base == LIST_TYPE) {
        out.kind = Collection::Kind::List;
        if (!ReadList(*graph, *root, *name, &out.list, error)) return std::nullopt;
        return out;
    }
    if (name && name->base == DICTIONARY_TYPE) {
        out.kind = Collection::Kind::Dictionary;
        if (!ReadDictionary(*graph, *root, *name, &out.dictionary, error)) return std::nullopt;
        return out;
    }
    // Reached by strings, arrays, plain classes and generics with another base name. Only a class
    // has a type name to show.
    if (error) {
        *error = root->kind == Object::Kind::Class
                     ? "root is a " + root->layout->name + ", not a saved collection"
                     : "root is not a saved collection";
    }
    return std::nullopt;
}

}  // namespace vindrel::nrbf
