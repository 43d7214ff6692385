// The binary object stream format ([MS-NRBF]) in which saved collections are kept: a reader
// for whole streams into an object graph, typed views of the collections the game saves
// (List`1 and Dictionary`2 over Int32, Boolean and String), and a writer of those
// collections that lays out records, ids and type names as the .NET 4 formatter does.
//
// The writer fills a growing buffer the way a memory stream does (capacity 0 -> 256 -> 512
// ...) and hands back that whole buffer, zero bytes after the message end included, because
// that is what saved texts carry. The reader stops at the message end and ignores the rest.
//
// The reader takes untrusted bytes: nesting depth, element counts and string lengths are
// checked against fixed limits and the bytes left before anything is allocated, every object
// reference must resolve, and any fault gives an error text instead of a graph.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <utility>
#include <variant>
#include <vector>

namespace vindrel::nrbf {

enum class PrimitiveType : uint8_t {
    Boolean = 1,
    Byte = 2,
    Char = 3,
    Decimal = 5,
    Double = 6,
    Int16 = 7,
    Int32 = 8,
    Int64 = 9,
    SByte = 10,
    Single = 11,
    TimeSpan = 12,
    DateTime = 13,
    UInt16 = 14,
    UInt32 = 15,
    UInt64 = 16,
};

enum class BinaryType : uint8_t {
    Primitive = 0,
    String = 1,
    Object = 2,
    SystemClass = 3,
    Class = 4,
    ObjectArray = 5,
    StringArray = 6,
    PrimitiveArray = 7,
};

// Limits of the reader.
constexpr int MAX_DEPTH = 64;
constexpr int64_t MAX_VALUES = 1 << 18;  // members and elements in one stream
constexpr int MAX_RANK = 32;

// One member or array element: null, an inline primitive, or the id of an object.
struct Value {
    enum class Kind : uint8_t { Null, Primitive, Reference };
    Kind kind = Kind::Null;
    PrimitiveType type = PrimitiveType::Int32;
    int64_t i = 0;     // signed and unsigned integers up to 32 bits, Boolean, Char, Int64, ticks
    uint64_t u = 0;    // UInt64
    double d = 0;      // Single, Double
    std::string text;  // Decimal
    int32_t ref = 0;
};

struct MemberInfo {
    std::string name;
    BinaryType type = BinaryType::Object;
    PrimitiveType primitive = PrimitiveType::Int32;  // Primitive and PrimitiveArray
    std::string className;                           // SystemClass and Class
};

struct ClassLayout {
    std::string name;
    int32_t libraryId = 0;  // 0 for system classes
    bool hasTypes = false;
    std::vector<MemberInfo> members;
};

struct Object {
    enum class Kind : uint8_t { Class, Array, String };
    Kind kind = Kind::Class;
    int32_t id = 0;
    std::shared_ptr<const ClassLayout> layout;  // Class
    std::vector<Value> values;                  // class members in layout order, or array elements
    std::vector<int32_t> lengths;               // Array, one per dimension
    BinaryType elementType = BinaryType::Object;
    PrimitiveType elementPrimitive = PrimitiveType::Int32;
    std::string elementClass;
    std::string text;  // String

    // The member called name, or null.
    const Value* Member(std::string_view name) const;
};

struct Graph {
    int32_t rootId = 0;  // 0: the stream holds a null object
    std::vector<Object> objects;
    std::unordered_map<int32_t, size_t> index;
    std::map<int32_t, std::string> libraries;

    const Object* Find(int32_t id) const;
    const Object* Root() const { return rootId == 0 ? nullptr : Find(rootId); }
};

// Reads one stream up to its message end. Error text (with the byte offset) when malformed.
std::optional<Graph> Read(std::span<const uint8_t> bytes, std::string* error);

// ---- the collections the game saves ----

enum class ScalarType : uint8_t { Int32, Boolean, String };
using Scalar = std::variant<int32_t, bool, std::string>;

// "4.0.0.0" for .NET 4 streams, "2.0.0.0" for .NET 2.
constexpr const char* RUNTIME_V4 = "4.0.0.0";

struct ListData {
    ScalarType elementType = ScalarType::Int32;
    std::vector<Scalar> items;
    int32_t capacity = -1;  // length of the item array; -1: as grown by adding from empty
    int32_t version = -1;   // -1: the item count, as after adding each item
    std::string runtime = RUNTIME_V4;
};

struct DictionaryData {
    ScalarType keyType = ScalarType::Int32;
    ScalarType valueType = ScalarType::Boolean;
    std::vector<std::pair<Scalar, Scalar>> entries;  // in enumeration (insertion) order
    int32_t version = -1;                            // -1: the entry count
    int32_t hashSize = -1;  // -1: as grown by adding from empty (0 when empty: no entry array)
    std::string runtime = RUNTIME_V4;
};

// What a stream's root object is, as far as saved collections go.
struct Collection {
    enum class Kind : uint8_t { Null, List, Dictionary };
    Kind kind = Kind::Null;
    ListData list;
    DictionaryData dictionary;
};

// Reads a stream whose root is null, a List`1 or a Dictionary`2 of the scalar types.
std::optional<Collection> ReadCollection(std::span<const uint8_t> bytes, std::string* error);

// A written stream: the whole buffer (capacity) and how much of it the stream holds.
struct Stream {
    std::vector<uint8_t> buffer;
    size_t length = 0;
};

// Entries whose type differs from the declared key, value or element type are a programmer
// error; they are written as the type's zero value.
Stream WriteList(const ListData& list);
Stream WriteDictionary(const DictionaryData& dictionary);

// Bucket count of a dictionary grown by adding `count` entries to an empty one (0 for none).
int32_t GrownHashSize(int32_t count);
// Item array length of a list grown by adding `count` items to an empty one.
int32_t GrownCapacity(int32_t count);
// "System.Int32" and the like.
const char* ScalarTypeName(ScalarType type);

}  // namespace vindrel::nrbf
