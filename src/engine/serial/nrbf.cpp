// Reader of binary object streams into a Graph. Every count is checked against the bytes
// left (or MAX_VALUES for null runs) before it sizes anything, so a stream of n bytes cannot
// make the reader hold much more than a small multiple of n.
#include "engine/serial/nrbf.h"

#include <algorithm>
#include <cstring>

namespace vindrel::nrbf {

namespace {

// The byte that opens a record. The values are part of the wire format, so they must not be
// renumbered.
enum RecordType : uint8_t {
    SERIALIZED_STREAM_HEADER = 0,
    CLASS_WITH_ID = 1,
    SYSTEM_CLASS_WITH_MEMBERS = 2,
    CLASS_WITH_MEMBERS = 3,
    SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES = 4,
    CLASS_WITH_MEMBERS_AND_TYPES = 5,
    BINARY_OBJECT_STRING = 6,
    BINARY_ARRAY = 7,
    MEMBER_PRIMITIVE_TYPED = 8,
    MEMBER_REFERENCE = 9,
    OBJECT_NULL = 10,
    MESSAGE_END = 11,
    BINARY_LIBRARY = 12,
    OBJECT_NULL_MULTIPLE_256 = 13,
    OBJECT_NULL_MULTIPLE = 14,
    ARRAY_SINGLE_PRIMITIVE = 15,
    ARRAY_SINGLE_OBJECT = 16,
    ARRAY_SINGLE_STRING = 17,
};

// Bytes of a primitive on the wire; 0 for variable-length ones (Char, Decimal); -1 invalid.
int PrimitiveSize(uint8_t type) {
    // Code 4, code 0 and everything past 16 reach the default, which lets callers test a raw byte
    // for validity by the sign of the result.
    switch (type) {
        case 1:
        case 2:
        case 10:
            return 1;
        case 7:
        case 14:
            return 2;
        case 8:
        case 11:
        case 15:
            return 4;
        case 6:
        case 9:
        case 12:
        case 13:
        case 16:
            return 8;
        case 3:
        case 5:
            return 0;
        default:
            return -1;
    }
}

// Recursive descent over one stream, good for a single Run, which moves the graph out. Every
// reading step returns false after a fault and its callers pass that straight up; output arguments
// may then be half filled. pos_ only moves forward and each step checks the bytes left before it
// advances.
class Parser {
  public:
    explicit Parser(std::span<const uint8_t> bytes) : bytes_(bytes) {}

    std::optional<Graph> Run(std::string* error) {
        const bool ok = ReadStream();
        if (!ok) {
            if (error) *error = error_ + " at byte " + std::to_string(errorPos_);
            return std::nullopt;
        }
        return std::move(graph_);
    }

  private:
    // Keeps only the first fault, and returns false so that a caller can fail and return in one
    // statement. The position is where reading stood, after the bytes already taken: an unknown
    // record type right behind the 17-byte header is reported at byte 18.
    bool Fail(const std::string& message) {
        if (error_.empty()) {
            error_ = message;
            errorPos_ = pos_;
        }
        return false;
    }
    // Cannot wrap around, because pos_ never passes the end.
    size_t Left() const { return bytes_.size() - pos_; }

    bool Byte(uint8_t* out) {
        if (Left() < 1) return Fail("unexpected end of stream");
        *out = bytes_[pos_++];
        return true;
    }
    bool Raw(void* out, size_t n) {
        if (Left() < n) return Fail("unexpected end of stream");
        std::memcpy(out, bytes_.data() + pos_, n);
        pos_ += n;
        return true;
    }
    // Builds the number byte by byte, so the result does not depend on the host's byte order: 01
    // 02 00 00 gives 1 + 2 * 256 = 513.
    uint64_t LittleEndian(size_t n) {  // caller checked Left() >= n
        uint64_t v = 0;
        for (size_t k = 0; k < n; ++k) v |= uint64_t{bytes_[pos_ + k]} << (8 * k);
        pos_ += n;
        return v;
    }
    bool Int32(int32_t* out) {
        if (Left() < 4) return Fail("unexpected end of stream");
        *out = static_cast<int32_t>(static_cast<uint32_t>(LittleEndian(4)));
        return true;
    }
    bool Count(int32_t* out, const char* what) {
        if (!Int32(out)) return false;
        if (*out < 0) return Fail(std::string("negative ") + what);
        return true;
    }
    // The length comes first, 7 bits per byte with the lowest bits first, and the high bit says
    // that another byte follows: AC 02 is 0x2C + (2 << 7) = 300.
    bool String(std::string* out) {
        uint32_t length = 0;
        for (int shift = 0;; shift += 7) {
            uint8_t b = 0;
            if (!Byte(&b)) return false;
            // The fifth byte may add only bits 28 to 30. The limit also refuses a set high bit
            // there, so the loop ends within five bytes and the length stays below 2^31.
            if (shift == 28 && b > 0x07) return Fail("string length out of range");
            length |= uint32_t{b & 0x7fu} << shift;
            if ((b & 0x80) == 0) break;
        }
        if (length > Left()) return Fail("string longer than the stream");
        out->assign(reinterpret_cast<const char*>(bytes_.data() + pos_), length);
        pos_ += length;
        return true;
    }
    // One running total for the whole stream, charged before the matching storage is sized. A
    // class record with three members costs 6: three for its layout and three for its values.
    // Neither term can come near the int64 limit, since a passed total is at most MAX_VALUES and
    // callers add at most an int32 count.
    bool Budget(int64_t n) {
        values_ += n;
        if (values_ > MAX_VALUES) return Fail("too many values");
        return true;
    }

    // Reads the bare value, without a type byte of its own. The type decides which field of the
    // Value is filled: i, u, d or text. Callers that read elements or members in bulk charge the
    // budget themselves.
    bool Primitive(uint8_t type, Value* out) {
        const int size = PrimitiveSize(type);
        if (size < 0) return Fail("bad primitive type " + std::to_string(type));
        out->kind = Value::Kind::Primitive;
        out->type = static_cast<PrimitiveType>(type);
        // Decimal is stored on the wire as a length-prefixed string and is kept as that text, not
        // converted.
        if (type == 5) return String(&out->text);
        if (type == 3) {  // one UTF-8 encoded character
            uint8_t lead = 0;
            if (!Byte(&lead)) return false;
            // The high bits of the first byte tell how many bytes follow; a byte that cannot start
            // a character, such as 0x80, gives -1.
            const int extra = lead < 0x80         ? 0
                              : (lead >> 5) == 6  ? 1
                              : (lead >> 4) == 14 ? 2
                              : (lead >> 3) == 30 ? 3
                                                  : -1;
            if (extra < 0 || Left() < static_cast<size_t>(extra)) return Fail("bad char");
            // The shifted mask strips the length marker from the first byte, leaving 5, 4 or 3
            // bits. E2 82 AC has two extra bytes: 2, then 2 * 64 + 2 = 130, then 130 * 64 + 44 =
            // 8364, the euro sign.
            int64_t cp = extra == 0 ? lead : lead & (0x3f >> extra);
            for (int k = 0; k < extra; ++k) cp = (cp << 6) | (bytes_[pos_++] & 0x3f);
            out->i = cp;
            return true;
        }
        if (Left() < static_cast<size_t>(size)) return Fail("unexpected end of stream");
        const uint64_t raw = LittleEndian(static_cast<size_t>(size));
        // The narrowing casts restore the sign before the value widens to 64 bits: an Int16 of FF
        // FF arrives as 65535 and is stored as -1. Unsigned types skip that step and stay
        // positive.
        switch (out->type) {
            case PrimitiveType::Boolean:
                out->i = raw != 0;
                break;
            case PrimitiveType::SByte:
                out->i = static_cast<int8_t>(raw);
                break;
            case PrimitiveType::Int16:
                out->i = static_cast<int16_t>(raw);
                break;
            case PrimitiveType::Int32:
                out->i = static_cast<int32_t>(raw);
                break;
            case PrimitiveType::Int64:
            case PrimitiveType::TimeSpan:
            case PrimitiveType::DateTime:
                out->i = static_cast<int64_t>(raw);
                break;
            case PrimitiveType::UInt64:
                out->u = raw;
                break;
            case PrimitiveType::Single: {
                float f;
                const uint32_t bits = static_cast<uint32_t>(raw);
                // Copies the bit pattern, where a cast would convert the number: 0x3F800000
                // becomes 1.0.
                std::memcpy(&f, &bits, 4);
                out->d = f;
                break;
            }
            case PrimitiveType::Double:
                std::memcpy(&out->d, &raw, 8);
                break;
            default:
                out->i = static_cast<int64_t>(raw);
                break;  // Byte, UInt16, UInt32
        }
        return true;
    }

    // Called once an object's values are complete, so objects nested in it stand before it in the
    // list. The index holds positions, not pointers, because the list moves its elements as it
    // grows. Id 0 is refused since a root id of 0 means null; negative ids pass.
    bool AddObject(Object object) {
        if (object.id == 0) return Fail("object id 0");
        if (!graph_.index.emplace(object.id, graph_.objects.size()).second) {
            return Fail("duplicate object id " + std::to_string(object.id));
        }
        graph_.objects.push_back(std::move(object));
        return true;
    }

    // Header first, then records up to the message end, then the reference checks that need the
    // full graph.
    bool ReadStream() {
        uint8_t type = 0;
        if (!Byte(&type)) return false;
        if (type != SERIALIZED_STREAM_HEADER) return Fail("no stream header");
        int32_t headerId = 0, major = 0, minor = 0;
        // The header id is read only to get past it.
        if (!Int32(&graph_.rootId) || !Int32(&headerId) || !Int32(&major) || !Int32(&minor)) return false;
        if (major != 1 || minor != 0) return Fail("unsupported format version");
        for (;;) {
            if (!Byte(&type)) return false;
            if (type == MESSAGE_END) break;
            // At the top level no slot waits for the value: records that define objects have
            // already put them into the graph.
            Value ignored;
            int64_t nulls = 0;
            if (!Record(type, &ignored, &nulls, 0)) return false;
        }
        // Forward references are legal, so they are checked once everything is read.
        for (const Object& object : graph_.objects) {
            for (const Value& v : object.values) {
                if (v.kind == Value::Kind::Reference && !graph_.Find(v.ref)) {
                    return Fail("reference to missing object " + std::to_string(v.ref));
                }
            }
        }
        // Root() is null for id 0 as well as for a missing object, so the id is tested first to
        // let a null root through.
        if (graph_.rootId != 0 && !graph_.Root()) return Fail("root object missing");
        return true;
    }

    // Reads one record whose type byte was just read. Records that define objects add them
    // to the graph and give a reference; null runs (only valid in arrays) set *nulls.
    bool Record(uint8_t type, Value* out, int64_t* nulls, int depth) {
        // Class members and array elements come back here with depth + 1, so this limits the call
        // stack a stream can use. Depth 64 still passes, 65 fails.
        if (depth > MAX_DEPTH) return Fail("nesting too deep");
        *out = Value{};
        *nulls = 0;
        // A library record only announces the class record that follows.
        while (type == BINARY_LIBRARY) {
            int32_t id = 0;
            std::string name;
            if (!Int32(&id) || !String(&name)) return false;
            graph_.libraries[id] = std::move(name);
            if (!Byte(&type)) return false;
        }
        switch (type) {
            case CLASS_WITH_ID: {
                int32_t id = 0, metadataId = 0;
                if (!Int32(&id) || !Int32(&metadataId)) return false;
                // metadataId is the id of the object whose record first spelled out the layout.
                // Unlike object references, it must point backwards, because the members cannot be
                // read without knowing the layout.
                auto it = layouts_.find(metadataId);
                if (it == layouts_.end())
                    return Fail("class layout " + std::to_string(metadataId) + " unknown");
                return ClassValues(id, it->second, out, depth);
            }
            case SYSTEM_CLASS_WITH_MEMBERS:
            case CLASS_WITH_MEMBERS:
            case SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES:
            case CLASS_WITH_MEMBERS_AND_TYPES:
                return ClassRecord(type, out, depth);
            case BINARY_OBJECT_STRING: {
                Object s;
                s.kind = Object::Kind::String;
                if (!Int32(&s.id) || !String(&s.text)) return false;
                // The text goes into the graph and the slot gets only its id, so later references
                // can share the same string.
                out->kind = Value::Kind::Reference;
                out->ref = s.id;
                return AddObject(std::move(s));
            }
            case BINARY_ARRAY:
                return BinaryArray(out, depth);
            case MEMBER_PRIMITIVE_TYPED: {
                uint8_t primitive = 0;
                return Byte(&primitive) && Primitive(primitive, out);
            }
            case MEMBER_REFERENCE:
                out->kind = Value::Kind::Reference;
                // The target may not have been read yet; ReadStream checks it at the end.
                return Int32(&out->ref);
            case OBJECT_NULL:
                // The reset at the top has already made *out null.
                return true;
            case OBJECT_NULL_MULTIPLE_256: {
                uint8_t count = 0;
                if (!Byte(&count)) return false;
                *nulls = count;
                return true;
            }
            case OBJECT_NULL_MULTIPLE: {
                int32_t count = 0;
                if (!Count(&count, "null count")) return false;
                *nulls = count;
                return true;
            }
            case ARRAY_SINGLE_PRIMITIVE:
            case ARRAY_SINGLE_OBJECT:
            case ARRAY_SINGLE_STRING: {
                Object array;
                array.kind = Object::Kind::Array;
                int32_t length = 0;
                if (!Int32(&array.id) || !Count(&length, "array length")) return false;
                array.lengths = {length};
                uint8_t primitive = 0;
                if (type == ARRAY_SINGLE_PRIMITIVE) {
                    if (!Byte(&primitive)) return false;
                    array.elementType = BinaryType::Primitive;
                    array.elementPrimitive = static_cast<PrimitiveType>(primitive);
                } else {
                    array.elementType = type == ARRAY_SINGLE_STRING ? BinaryType::String : BinaryType::Object;
                }
                // For object and string arrays primitive stays 0 and Elements does not look at it.
                // For primitive arrays the byte has not been checked yet; Elements does that
                // before it reads a value.
                return Elements(std::move(array), length, primitive, out, depth);
            }
            default:
                return Fail("unsupported record type " + std::to_string(type));
        }
    }

    // Two passes, because the stream holds all kind bytes first and the details after them.
    // Members of Int32, String and Boolean are written 00 01 00, then 08 01: the String adds
    // nothing to the second part. A Class member's library id is read past and not kept.
    bool MemberTypes(ClassLayout* layout) {
        std::vector<uint8_t> kinds(layout->members.size());
        for (uint8_t& k : kinds) {
            if (!Byte(&k)) return false;
            if (k > 7) return Fail("bad member type " + std::to_string(k));
        }
        for (size_t m = 0; m < kinds.size(); ++m) {
            MemberInfo& info = layout->members[m];
            info.type = static_cast<BinaryType>(kinds[m]);
            if (info.type == BinaryType::Primitive || info.type == BinaryType::PrimitiveArray) {
                uint8_t p = 0;
                if (!Byte(&p)) return false;
                if (PrimitiveSize(p) < 0) return Fail("bad primitive type " + std::to_string(p));
                info.primitive = static_cast<PrimitiveType>(p);
            } else if (info.type == BinaryType::SystemClass) {
                if (!String(&info.className)) return false;
            } else if (info.type == BinaryType::Class) {
                int32_t libraryId = 0;
                if (!String(&info.className) || !Int32(&libraryId)) return false;
            }
        }
        return true;
    }

    bool ClassRecord(uint8_t type, Value* out, int depth) {
        auto layout = std::make_shared<ClassLayout>();
        int32_t id = 0, count = 0;
        if (!Int32(&id) || !String(&layout->name) || !Count(&count, "member count")) return false;
        // Every name takes at least one byte, so a count beyond the bytes left is a lie.
        if (static_cast<size_t>(count) > Left()) return Fail("member count larger than the stream");
        if (!Budget(count)) return false;
        layout->members.resize(static_cast<size_t>(count));
        for (MemberInfo& m : layout->members) {
            if (!String(&m.name)) return false;
        }
        layout->hasTypes =
            type == SYSTEM_CLASS_WITH_MEMBERS_AND_TYPES || type == CLASS_WITH_MEMBERS_AND_TYPES;
        if (layout->hasTypes && !MemberTypes(layout.get())) return false;
        // The library id follows the names and types, so it can only be read here. System classes
        // have none and keep 0.
        if (type == CLASS_WITH_MEMBERS || type == CLASS_WITH_MEMBERS_AND_TYPES) {
            if (!Int32(&layout->libraryId)) return false;
        }
        // Registered before the values are read, so that an object nested in this one can already
        // reuse the layout, as a chain of nodes of one class does.
        if (!layouts_.emplace(id, layout).second) return Fail("duplicate object id " + std::to_string(id));
        return ClassValues(id, std::move(layout), out, depth);
    }

    // Shared by records that bring a layout and those that reuse one. The layout is held by value,
    // so nested records may add to layouts_ meanwhile without disturbing it.
    bool ClassValues(int32_t id, std::shared_ptr<const ClassLayout> layout, Value* out, int depth) {
        Object object;
        object.kind = Object::Kind::Class;
        object.id = id;
        // Charged before the resize: a record that reuses a layout takes 9 bytes at first but may
        // ask for thousands of members.
        if (!Budget(static_cast<int64_t>(layout->members.size()))) return false;
        object.values.resize(layout->members.size());
        for (size_t m = 0; m < layout->members.size(); ++m) {
            const MemberInfo& info = layout->members[m];
            // With types known, a primitive member is written bare. Any other member, and every
            // member of a layout without types, starts with a record type byte.
            if (layout->hasTypes && info.type == BinaryType::Primitive) {
                if (!Primitive(static_cast<uint8_t>(info.primitive), &object.values[m])) return false;
                continue;
            }
            uint8_t type = 0;
            int64_t nulls = 0;
            // The slot's address stays good during the nested read, because this object is still
            // local and its values are not resized again.
            if (!Byte(&type) || !Record(type, &object.values[m], &nulls, depth + 1)) return false;
            if (type == OBJECT_NULL_MULTIPLE || type == OBJECT_NULL_MULTIPLE_256) {
                return Fail("null run outside an array");
            }
        }
        // Moved only now, since the loop above still reads the member list through it.
        object.layout = std::move(layout);
        out->kind = Value::Kind::Reference;
        out->ref = id;
        return AddObject(std::move(object));
    }

    // The general array form, with any rank up to MAX_RANK. The element type stands behind the
    // lengths and bounds, so these have to be read first even where they are not needed.
    bool BinaryArray(Value* out, int depth) {
        Object array;
        array.kind = Object::Kind::Array;
        uint8_t shape = 0;
        int32_t rank = 0;
        if (!Int32(&array.id) || !Byte(&shape) || !Int32(&rank)) return false;
        if (shape > 5) return Fail("bad array shape");
        if (rank < 1 || rank > MAX_RANK) return Fail("bad array rank");
        int64_t total = 1;
        for (int32_t r = 0; r < rank; ++r) {
            int32_t length = 0;
            if (!Count(&length, "array length")) return false;
            array.lengths.push_back(length);
            total *= length;
            // Checking after each factor keeps the product from overflowing: at most 2^18 times a
            // length below 2^31 fits easily in 64 bits. A 3 by 4 array gives 12 flat elements, and
            // a zero length makes the total 0.
            if (total > MAX_VALUES) return Fail("array too large");
        }
        if (shape >= 3) {  // lower bounds: read and dropped, elements are kept flat
            for (int32_t r = 0; r < rank; ++r) {
                int32_t bound = 0;
                if (!Int32(&bound)) return false;
            }
        }
        uint8_t kind = 0;
        if (!Byte(&kind)) return false;
        if (kind > 7) return Fail("bad array element type");
        array.elementType = static_cast<BinaryType>(kind);
        uint8_t primitive = 0;
        // With PrimitiveArray each element is an array of its own, so the primitive type is only
        // noted here and Elements reads the elements as records.
        if (array.elementType == BinaryType::Primitive || array.elementType == BinaryType::PrimitiveArray) {
            if (!Byte(&primitive)) return false;
            if (PrimitiveSize(primitive) < 0) return Fail("bad primitive type " + std::to_string(primitive));
            array.elementPrimitive = static_cast<PrimitiveType>(primitive);
        } else if (array.elementType == BinaryType::SystemClass) {
            if (!String(&array.elementClass)) return false;
        } else if (array.elementType == BinaryType::Class) {
            int32_t libraryId = 0;
            if (!String(&array.elementClass) || !Int32(&libraryId)) return false;
        }
        return Elements(std::move(array), total, primitive, out, depth);
    }

    // Primitive elements lie packed with no type bytes, so the whole block can be checked and
    // sized at once. Other elements are records of varying length and are added one by one.
    bool Elements(Object array, int64_t count, uint8_t primitive, Value* out, int depth) {
        if (array.elementType == BinaryType::Primitive) {
            const int size = PrimitiveSize(primitive);
            if (size < 0) return Fail("bad primitive type " + std::to_string(primitive));
            // Variable-length primitives still take at least one byte each.
            if (count * std::max(size, 1) > static_cast<int64_t>(Left()))
                return Fail("array longer than the stream");
            if (!Budget(count)) return false;
            array.values.resize(static_cast<size_t>(count));
            for (Value& v : array.values) {
                if (!Primitive(primitive, &v)) return false;
            }
        } else {
            // The array grows as records arrive rather than being sized from count, which is only
            // the stream's claim. Five elements may come as a reference, a null run of 3 and a
            // reference: the size goes 1, 4, 5.
            while (static_cast<int64_t>(array.values.size()) < count) {
                uint8_t type = 0;
                Value v;
                int64_t nulls = 0;
                if (!Byte(&type) || !Record(type, &v, &nulls, depth + 1)) return false;
                if (type == OBJECT_NULL_MULTIPLE || type == OBJECT_NULL_MULTIPLE_256) {
                    // Compares with the room left, so a run may fill the array exactly but not
                    // pass count.
                    if (nulls > count - static_cast<int64_t>(array.values.size())) {
                        return Fail("null run past the array end");
                    }
                    // A run takes a few bytes yet can stand for many elements, so the budget is
                    // charged before the resize.
                    if (!Budget(nulls)) return false;
                    array.values.resize(array.values.size() + static_cast<size_t>(nulls));
                } else {
                    if (!Budget(1)) return false;
                    array.values.push_back(std::move(v));
                }
            }
        }
        out->kind = Value::Kind::Reference;
        out->ref = array.id;
        return AddObject(std::move(array));
    }

    std::span<const uint8_t> bytes_;
    size_t pos_ = 0;
    int64_t values_ = 0;
    Graph graph_;
    // Keyed by the id of the object that introduced the layout. Objects share ownership, so
    // layouts outlive the parser with the graph.
    std::unordered_map<int32_t, std::shared_ptr<const ClassLayout>> layouts_;
    // Empty until the first fault, which is how Fail knows whether to record one.
    std::string error_;
    size_t errorPos_ = 0;
};

}  // namespace

// A linear search in which the first of several equal names wins. Arrays and strings have no
// layout and give null. The pointer leads into values and is good only until they change.
const Value* Object::Member(std::string_view name) const {
    if (!layout) return nullptr;
    for (size_t m = 0; m < layout->members.size() && m < values.size(); ++m) {
        if (layout->members[m].name == name) return &values[m];
    }
    return nullptr;
}

// The pointer leads into objects, so adding an object may invalidate it.
const Object* Graph::Find(int32_t id) const {
    auto it = index.find(id);
    return it == index.end() ? nullptr : &objects[it->second];
}

// The graph holds copies of all text and values, so bytes need only last for the call. On success
// error is left untouched; it may be null.
std::optional<Graph> Read(std::span<const uint8_t> bytes, std::string* error) {
    return Parser(bytes).Run(error);
}

}  // namespace vindrel::nrbf
