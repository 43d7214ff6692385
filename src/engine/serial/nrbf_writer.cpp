// Writer of the saved collections. Record order, object ids (one counter; value-type entries
// take it negated) and type names follow the .NET 4 formatter, so the bytes match what the
// runtime writes for the same object. Writes reach the buffer in the same pieces the runtime
// uses (strings up to 256 bytes, primitive arrays up to 4096), which decides its capacity.
#include <algorithm>
#include <cstring>

#include "engine/serial/nrbf.h"

namespace vindrel::nrbf {

namespace {

// Cutting a write into pieces leaves the bytes unchanged but decides how far the stream's buffer
// grows at each step.
constexpr size_t STRING_CHUNK = 256;
constexpr size_t ARRAY_CHUNK = 4096;
constexpr int32_t HASH_PRIME = 101;

// A growable memory stream: capacity 0, then 256, then doubling (or exactly what a large
// write needs); the buffer beyond the length stays zero.
class MemoryStream {
  public:
    // buffer_.size() is the capacity and length_ the bytes used. A first write of 1 byte gives
    // 256; 10 more at length 250 need 260 and double it to 512; 4096 at length 100 need 4196,
    // which beats doubling and becomes the capacity.
    void Write(const void* data, size_t n) {
        const size_t needed = length_ + n;
        if (needed > buffer_.size()) {
            size_t capacity = std::max<size_t>(needed, 256);
            capacity = std::max(capacity, buffer_.size() * 2);
            buffer_.resize(capacity, 0);
        }
        std::memcpy(buffer_.data() + length_, data, n);
        length_ += n;
    }
    // Moves the buffer out, unused tail included, so this is the last call on a stream.
    Stream Take() { return Stream{std::move(buffer_), length_}; }

  private:
    std::vector<uint8_t> buffer_;
    size_t length_ = 0;
};

class Writer {
  public:
    void Byte(uint8_t b) { stream_.Write(&b, 1); }
    // Low byte first, whatever the machine's own order. The cast to unsigned makes -1 four bytes
    // of 0xff, and the four go out as one write, which matters for the growth of the buffer.
    void Int32(int32_t v) {
        const uint32_t u = static_cast<uint32_t>(v);
        const uint8_t bytes[4] = {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8),
                                  static_cast<uint8_t>(u >> 16), static_cast<uint8_t>(u >> 24)};
        stream_.Write(bytes, 4);
    }
    // The byte length comes first, seven bits at a time with the low bits in front and 0x80 set
    // while more follow: 300 becomes 0xac 0x02. The do-while makes an empty string write its
    // single zero byte.
    void String(std::string_view s) {
        uint32_t length = static_cast<uint32_t>(s.size());
        do {
            uint8_t b = length & 0x7f;
            length >>= 7;
            if (length) b |= 0x80;
            Byte(b);
        } while (length);
        // 600 bytes go out as 256, 256 and 88.
        for (size_t at = 0; at < s.size(); at += STRING_CHUNK) {
            stream_.Write(s.data() + at, std::min(STRING_CHUNK, s.size() - at));
        }
    }
    // Takes the array's whole content at once, because the pieces are counted from its start: 5000
    // bytes become 4096 and 904.
    void PrimitiveBlock(const std::vector<uint8_t>& bytes) {
        for (size_t at = 0; at < bytes.size(); at += ARRAY_CHUNK) {
            stream_.Write(bytes.data() + at, std::min(ARRAY_CHUNK, bytes.size() - at));
        }
    }
    // Record 0 opens the stream: the root's object id, the header id -1, then format version 1.0.
    void Header(int32_t rootId) {
        Byte(0);
        Int32(rootId);
        Int32(-1);
        Int32(1);
        Int32(0);
    }
    // Record 11 ends the message, so it has to follow all other records.
    Stream Finish() {
        Byte(11);
        return stream_.Take();
    }

  private:
    MemoryStream stream_;
};

// Builds the name that ScalarOf and RuntimeOf take apart again: type first, then the assembly with
// its version.
std::string Qualified(ScalarType type, const std::string& runtime) {
    return std::string(ScalarTypeName(type)) + ", mscorlib, Version=" + runtime +
           ", Culture=neutral, PublicKeyToken=b77a5c561934e089";
}

// Has no code for strings and would give Int32 for them, so callers ask only when the type is not
// String.
uint8_t PrimitiveCode(ScalarType type) {
    return static_cast<uint8_t>(type == ScalarType::Boolean ? PrimitiveType::Boolean : PrimitiveType::Int32);
}

// The declared type fixes the width, one byte or four, whatever the variant holds. A value of
// another kind is written as false or 0, which keeps later elements in place.
void ScalarBytes(const Scalar& value, ScalarType type, std::vector<uint8_t>* out) {
    if (type == ScalarType::Boolean) {
        const bool* b = std::get_if<bool>(&value);
        out->push_back(b && *b ? 1 : 0);
        return;
    }
    const int32_t* i = std::get_if<int32_t>(&value);
    const uint32_t u = static_cast<uint32_t>(i ? *i : 0);
    for (int k = 0; k < 4; ++k) out->push_back(static_cast<uint8_t>(u >> (8 * k)));
}

// A member or element of scalar type: strings become string records with the next id.
void WriteScalar(Writer& w, const Scalar& value, ScalarType type, int32_t* nextId) {
    // Record 6 carries the text with an id of its own. Equal strings are not shared: each gets a
    // new record and uses up one id, so calls must follow stream order.
    if (type == ScalarType::String) {
        const std::string* s = std::get_if<std::string>(&value);
        w.Byte(6);
        w.Int32((*nextId)++);
        w.String(s ? *s : std::string());
        return;
    }
    std::vector<uint8_t> bytes;
    ScalarBytes(value, type, &bytes);
    w.PrimitiveBlock(bytes);
}

// Tries odd divisors up to the square root. d is 64 bits wide so that d * d cannot overflow for n
// near INT32_MAX.
bool IsPrime(int32_t n) {
    if (n < 2) return false;
    if (n % 2 == 0) return n == 2;
    for (int64_t d = 3; d * d <= n; d += 2) {
        if (n % d == 0) return false;
    }
    return true;
}

// The runtime's prime table is these values for the sizes growth reaches; beyond it the
// runtime searches the same way.
int32_t NextPrime(int32_t min) {
    // Sorted ascending, so the first entry not below min is the answer: 0 gives 3 and 34 gives 37.
    static constexpr int32_t PRIMES[] = {
        3,       7,       11,      17,      23,      29,     37,      47,      59,      71,      89,
        107,     131,     163,     197,     239,     293,    353,     431,     521,     631,     761,
        919,     1103,    1327,    1597,    1931,    2333,   2801,    3371,    4049,    4861,    5839,
        7013,    8419,    10103,   12143,   14591,   17519,  21023,   25229,   30293,   36353,   43627,
        52361,   62851,   75431,   90523,   108631,  130363, 156437,  187751,  225307,  270371,  324449,
        389357,  467237,  560689,  672827,  807403,  968897, 1162687, 1395263, 1674319, 2009191, 2411033,
        2893249, 3471899, 4166287, 4999559, 5999471, 7199369};
    for (int32_t p : PRIMES) {
        if (p >= min) return p;
    }
    // Setting the low bit starts at an odd number, and steps of two skip the evens. Primes one
    // above a multiple of HASH_PRIME are passed over.
    for (int32_t n = min | 1; n < INT32_MAX; n += 2) {
        if (IsPrime(n) && (n - 1) % HASH_PRIME != 0) return n;
    }
    return min;
}

}  // namespace

// Replays growth from empty instead of taking the nearest prime. For 10 entries: 3, then the prime
// from 6 up, 7, then from 14 up, 17. The bound on size keeps 2 * size within an int.
int32_t GrownHashSize(int32_t count) {
    if (count <= 0) return 0;
    int32_t size = NextPrime(0);
    while (size < count && size < INT32_MAX / 2) size = NextPrime(2 * size);
    return size;
}

// Starts at 4 and doubles, so 5 items give 8; an empty list has no slots.
int32_t GrownCapacity(int32_t count) {
    if (count <= 0) return 0;
    int32_t capacity = 4;
    while (capacity < count) capacity *= 2;
    return capacity;
}

// Object 1 is the list and object 2 its item array; string items take ids from 3 on. A negative
// capacity or version in the data asks for the value worked out from the item count.
Stream WriteList(const ListData& list) {
    const ScalarType type = list.elementType;
    const int32_t size = static_cast<int32_t>(list.items.size());
    // Never below the item count, so the tail computed later cannot be negative: 5 items give 8
    // for capacity -1 and 5 for capacity 2.
    const int32_t capacity = std::max(list.capacity < 0 ? GrownCapacity(size) : list.capacity, size);
    const std::string element = Qualified(type, list.runtime);
    Writer w;
    w.Header(1);
    w.Byte(4);  // SystemClassWithMembersAndTypes
    w.Int32(1);
    w.String("System.Collections.Generic.List`1[[" + element + "]]");
    w.Int32(3);
    w.String("_items");
    w.String("_size");
    w.String("_version");
    // One type byte per member in the order of the names, then the details for those types that
    // have any. A string array has none, so its element code is left out.
    w.Byte(type == ScalarType::String ? 6 : 7);  // StringArray or PrimitiveArray
    w.Byte(0);
    w.Byte(0);
    if (type != ScalarType::String) w.Byte(PrimitiveCode(type));
    w.Byte(8);
    w.Byte(8);
    // The array is named by id here and follows as a record of its own; both must say 2.
    w.Byte(9);  // MemberReference to the item array
    w.Int32(2);
    w.Int32(size);
    w.Int32(list.version < 0 ? size : list.version);

    if (type != ScalarType::String) {
        w.Byte(15);  // ArraySinglePrimitive
        w.Int32(2);
        w.Int32(capacity);
        w.Byte(PrimitiveCode(type));
        std::vector<uint8_t> bytes;
        for (const Scalar& item : list.items) ScalarBytes(item, type, &bytes);
        // Spare slots are zeros of the element's width: 5 Int32 in a capacity of 8 give 20 bytes
        // and 12 more. They join the items before the write so that the 4096-byte pieces run
        // across both.
        bytes.resize(
            bytes.size() + static_cast<size_t>(capacity - size) * (type == ScalarType::Boolean ? 1 : 4), 0);
        w.PrimitiveBlock(bytes);
        return w.Finish();
    }
    w.Byte(17);  // ArraySingleString
    w.Int32(2);
    w.Int32(capacity);
    int32_t nextId = 3;
    for (const Scalar& item : list.items) WriteScalar(w, item, type, &nextId);
    // The unused tail of the item array is nulls, written as one run.
    const int32_t nulls = capacity - size;
    // A single null has its own record, a run up to 255 stores its count in one byte, a longer one
    // in an Int32. A full array writes nothing here.
    if (nulls == 1) {
        w.Byte(10);
    } else if (nulls > 1 && nulls < 256) {
        w.Byte(13);
        w.Byte(static_cast<uint8_t>(nulls));
    } else if (nulls >= 256) {
        w.Byte(14);
        w.Int32(nulls);
    }
    return w.Finish();
}

// Object 1 is the dictionary, 2 the comparer and 3 the pair array; entries and their strings share
// the ids from 4 on.
Stream WriteDictionary(const DictionaryData& dictionary) {
    const int32_t count = static_cast<int32_t>(dictionary.entries.size());
    const int32_t hashSize = dictionary.hashSize < 0 ? GrownHashSize(count) : dictionary.hashSize;
    // The runtime writes the pair array only once the buckets exist.
    const bool hasPairs = hashSize > 0 || count > 0;
    const std::string key = Qualified(dictionary.keyType, dictionary.runtime);
    const std::string value = Qualified(dictionary.valueType, dictionary.runtime);
    const std::string comparer = "System.Collections.Generic.GenericEqualityComparer`1[[" + key + "]]";
    const std::string pair = "System.Collections.Generic.KeyValuePair`2[[" + key + "],[" + value + "]]";

    Writer w;
    w.Header(1);
    w.Byte(4);  // SystemClassWithMembersAndTypes
    w.Int32(1);
    w.String("System.Collections.Generic.Dictionary`2[[" + key + "],[" + value + "]]");
    // The count, the names, the type bytes, their details and the values must agree, so each of
    // them tests hasPairs.
    w.Int32(hasPairs ? 4 : 3);
    w.String("Version");
    w.String("Comparer");
    w.String("HashSize");
    if (hasPairs) w.String("KeyValuePairs");
    w.Byte(0);  // Primitive
    w.Byte(3);  // SystemClass
    w.Byte(0);
    if (hasPairs) w.Byte(3);
    w.Byte(8);
    w.String(comparer);
    w.Byte(8);
    if (hasPairs) w.String(pair + "[]");
    w.Int32(dictionary.version < 0 ? count : dictionary.version);
    w.Byte(9);
    w.Int32(2);
    w.Int32(hashSize);
    if (hasPairs) {
        w.Byte(9);
        w.Int32(3);
    }

    w.Byte(4);  // the comparer: a class without members
    w.Int32(2);
    w.String(comparer);
    w.Int32(0);
    if (!hasPairs) return w.Finish();

    w.Byte(7);  // BinaryArray, single, rank 1, of SystemClass elements
    w.Int32(3);
    w.Byte(0);
    w.Int32(1);
    // Exactly the entries, not the hash size, so the array has no tail of nulls.
    w.Int32(count);
    w.Byte(3);
    w.String(pair);
    int32_t nextId = 4;
    // Entry ids are negative, so 0 can mean that no layout has been written yet.
    int32_t layoutId = 0;
    for (const auto& [k, v] : dictionary.entries) {
        // With string keys and Int32 values, the first entry is -4 and its key 5, the second -6
        // and its key 7.
        const int32_t id = -(nextId++);
        if (layoutId == 0) {
            layoutId = id;
            w.Byte(4);
            w.Int32(id);
            w.String(pair);
            w.Int32(2);
            w.String("key");
            w.String("value");
            const bool keyString = dictionary.keyType == ScalarType::String;
            const bool valueString = dictionary.valueType == ScalarType::String;
            // 1 marks a string member and 0 a primitive one; only a primitive is followed by its
            // code.
            w.Byte(keyString ? 1 : 0);
            w.Byte(valueString ? 1 : 0);
            if (!keyString) w.Byte(PrimitiveCode(dictionary.keyType));
            if (!valueString) w.Byte(PrimitiveCode(dictionary.valueType));
        } else {
            w.Byte(1);  // ClassWithId: same layout as the first entry
            w.Int32(id);
            w.Int32(layoutId);
        }
        // Values follow the order of the member names, key first; swapping the calls would also
        // swap the string ids.
        WriteScalar(w, k, dictionary.keyType, &nextId);
        WriteScalar(w, v, dictionary.valueType, &nextId);
    }
    return w.Finish();
}

}  // namespace vindrel::nrbf
