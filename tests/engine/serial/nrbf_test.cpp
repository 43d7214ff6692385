/*
 * Checks that .NET binary-formatter streams of lists and dictionaries are read into Collection
 * values and written back byte for byte. Captured streams are kept as Base64 fixtures; Captures
 * pairs each with the object it must decode to, and the writer must reproduce the capture from
 * that object. Other tests send the writer's buffer back through the reader, inspect the
 * lower-level object graph that Read returns, or feed in hand-built, cut and altered streams.
 * MustRead is the shared way in wherever a stream has to be readable.
 */
#include "engine/serial/nrbf.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/serial/base64.h"

namespace vindrel::nrbf {
namespace {

std::vector<uint8_t> Fixture(const std::string& name) {
    // A file that does not open gives empty text, which decodes to zero bytes without an error
    // here; the failure then shows in MustRead.
    std::ifstream in(std::string(VINDREL_SOURCE_DIR) + "/tests/engine/serial/fixtures/" + name);
    std::stringstream text;
    text << in.rdbuf();
    std::optional<std::vector<uint8_t>> bytes = Base64Decode(text.str());
    EXPECT_TRUE(bytes.has_value()) << name;
    return bytes.value_or(std::vector<uint8_t>{});
}

std::vector<uint8_t> StreamBytes(const Stream& s) {
    // The buffer is usually larger than the stream in it, so only the first length bytes are
    // comparable with a capture.
    return {s.buffer.begin(), s.buffer.begin() + static_cast<std::ptrdiff_t>(s.length)};
}

Collection MustRead(std::span<const uint8_t> bytes) {
    std::string error;
    std::optional<Collection> c = ReadCollection(bytes, &error);
    EXPECT_TRUE(c.has_value()) << error;
    // The failure above does not stop the test, so callers get a default Collection and carry on
    // with their own checks.
    return c.value_or(Collection{});
}

ListData List(ScalarType type, std::vector<Scalar> items) {
    // Capacity, version and runtime keep the defaults of ListData. A list written that way reads
    // back with the capacity that adding its items one by one would have grown.
    ListData l;
    l.elementType = type;
    l.items = std::move(items);
    return l;
}

DictionaryData Dict(ScalarType k, ScalarType v, std::vector<std::pair<Scalar, Scalar>> entries) {
    DictionaryData d;
    d.keyType = k;
    d.valueType = v;
    d.entries = std::move(entries);
    return d;
}

// Every capture decodes to its object, and the writer, given that object, writes the
// capture's bytes into a buffer of the size a memory stream would have grown to.
struct CaptureCase {
    const char* file;
    Collection expected;
    // Size of the whole buffer, unused tail included, not of the stream.
    size_t bufferSize;
};

std::vector<CaptureCase> Captures() {
    std::vector<CaptureCase> cases;
    Collection c;
    c.kind = Collection::Kind::List;
    c.list = List(ScalarType::Int32, {1, 2, 3, 5, 8});
    // Version counts the adds and capacity is what they grew to: five adds go from 4 slots to 8
    // and leave version 5.
    c.list.capacity = 8;
    c.list.version = 5;
    cases.push_back({"real_list_int_5_net4.b64", c, 256});
    c.list = List(ScalarType::String, {std::string("hello"), std::string("benign"), std::string("world")});
    c.list.capacity = 4;
    c.list.version = 3;
    cases.push_back({"real_list_string_3_net4.b64", c, 256});
    c.list = List(ScalarType::String, {std::string("C942EF9B-A455-49BE-B7FB-5507FCD2F1C0")});
    c.list.capacity = 4;
    c.list.version = 1;
    cases.push_back({"real_list_string_1_net4.b64", c, 256});
    c = Collection{};
    c.kind = Collection::Kind::Dictionary;
    c.dictionary = Dict(ScalarType::String, ScalarType::Int32,
                        {{std::string("alpha"), 1}, {std::string("beta"), 2}, {std::string("gamma"), 3}});
    c.dictionary.version = 3;
    c.dictionary.hashSize = 3;
    cases.push_back({"real_dict_string_int_3_net4.b64", c, 2048});
    // This replaces the whole dictionary, so version and hash size have to be set again; with
    // nothing added both are 0.
    c.dictionary = Dict(ScalarType::Int32, ScalarType::Int32, {});
    c.dictionary.version = 0;
    c.dictionary.hashSize = 0;
    c.dictionary.runtime = "2.0.0.0";
    cases.push_back({"real_dict_int_int_empty_net20.b64", c, 1024});
    return cases;
}

void ExpectSameList(const ListData& a, const ListData& b) {
    EXPECT_EQ(a.elementType, b.elementType);
    EXPECT_EQ(a.items, b.items);
    EXPECT_EQ(a.capacity, b.capacity);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.runtime, b.runtime);
}

void ExpectSameDictionary(const DictionaryData& a, const DictionaryData& b) {
    EXPECT_EQ(a.keyType, b.keyType);
    EXPECT_EQ(a.valueType, b.valueType);
    EXPECT_EQ(a.entries, b.entries);
    EXPECT_EQ(a.version, b.version);
    EXPECT_EQ(a.hashSize, b.hashSize);
    EXPECT_EQ(a.runtime, b.runtime);
}

TEST(Nrbf, EveryCaptureDecodesToItsObjectAndTheWriterReproducesIt) {
    for (const CaptureCase& k : Captures()) {
        SCOPED_TRACE(k.file);
        const std::vector<uint8_t> capture = Fixture(k.file);
        const Collection got = MustRead(capture);
        // Stops here on a mismatch, since the kind decides which half of the Collection is
        // compared below.
        ASSERT_EQ(got.kind, k.expected.kind);
        const Stream written = k.expected.kind == Collection::Kind::List
                                   ? WriteList(k.expected.list)
                                   : WriteDictionary(k.expected.dictionary);
        if (got.kind == Collection::Kind::List) {
            ExpectSameList(got.list, k.expected.list);
        } else {
            ExpectSameDictionary(got.dictionary, k.expected.dictionary);
        }
        EXPECT_EQ(StreamBytes(written), capture);
        EXPECT_EQ(written.buffer.size(), k.bufferSize);
        for (size_t i = written.length; i < written.buffer.size(); ++i) ASSERT_EQ(written.buffer[i], 0) << i;
        // Defaults (capacity, version, hash size as grown by adding) give the same bytes.
        ListData list = k.expected.list;
        // With -1 the writer works the value out from the items: five ints must give capacity 8
        // and version 5, three dictionary entries hash size 3 and version 3.
        list.capacity = list.version = -1;
        DictionaryData dict = k.expected.dictionary;
        dict.version = dict.hashSize = -1;
        const Stream byDefault =
            k.expected.kind == Collection::Kind::List ? WriteList(list) : WriteDictionary(dict);
        EXPECT_EQ(StreamBytes(byDefault), capture);
    }
}

TEST(Nrbf, IntBoolDictionaryUsesTheRuntimeLayout) {
    const Stream s =
        WriteDictionary(Dict(ScalarType::Int32, ScalarType::Boolean, {{7, true}, {3, false}, {12, true}}));
    std::string error;
    std::optional<Graph> g = Read(s.buffer, &error);
    ASSERT_TRUE(g) << error;
    const Object* root = g->Root();
    ASSERT_TRUE(root && root->layout);
    EXPECT_EQ(
        root->layout->name,
        "System.Collections.Generic.Dictionary`2[[System.Int32, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089],[System.Boolean, mscorlib, Version=4.0.0.0, Culture=neutral, "
        "PublicKeyToken=b77a5c561934e089]]");
    // Ids are part of the expected layout: the comparer is object 2 and the array of entries
    // object 3, so the entries go on from 4 with the sign turned, as -4, -5 and -6.
    const Object* comparer = g->Find(2);
    ASSERT_TRUE(comparer && comparer->layout);
    EXPECT_EQ(
        comparer->layout->name,
        "System.Collections.Generic.GenericEqualityComparer`1[[System.Int32, mscorlib, Version=4.0.0.0, "
        "Culture=neutral, PublicKeyToken=b77a5c561934e089]]");
    // Entries are value types: negative ids from the shared counter, one layout for all.
    const Object* pairs = g->Find(3);
    ASSERT_TRUE(pairs);
    ASSERT_EQ(pairs->values.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(pairs->values[static_cast<size_t>(i)].ref, -4 - i);
        const Object* entry = g->Find(-4 - i);
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->layout, g->Find(-4)->layout);
        EXPECT_EQ(entry->Member("value")->type, PrimitiveType::Boolean);
    }
    const Collection c = MustRead(s.buffer);
    EXPECT_EQ(c.dictionary.hashSize, 3);
    EXPECT_EQ(c.dictionary.version, 3);
    EXPECT_EQ(c.dictionary.entries,
              (std::vector<std::pair<Scalar, Scalar>>{{7, true}, {3, false}, {12, true}}));
}

TEST(Nrbf, GrowthFollowsTheRuntime) {
    // From 4 on, each count is one more than the size before it holds, which forces a resize to a
    // prime at or above twice the old size: 3 doubles to 6 and gives 7, 7 doubles to 14 and gives
    // 17, 89 doubles to 178 and gives 197.
    const std::pair<int32_t, int32_t> hash[] = {{0, 0},  {1, 3},   {3, 3},   {4, 7},
                                                {8, 17}, {18, 37}, {38, 89}, {90, 197}};
    for (const auto& [count, size] : hash) EXPECT_EQ(GrownHashSize(count), size) << count;
    // Capacity starts at 4 and doubles until the count fits, so 600 items pass 512 and end at
    // 1024.
    const std::pair<int32_t, int32_t> capacity[] = {{0, 0}, {1, 4}, {4, 4}, {5, 8}, {9, 16}, {600, 1024}};
    for (const auto& [count, cap] : capacity) EXPECT_EQ(GrownCapacity(count), cap) << count;
}

TEST(Nrbf, CollectionsRoundTripThroughBase64) {
    // 3 and 4 lie on either side of the first hash resize, from 3 to 7. Only 1000 brings strings
    // up to 299 characters, whose length prefix no longer fits in one byte.
    for (int n : {0, 1, 3, 4, 40, 1000}) {
        std::vector<std::pair<Scalar, Scalar>> entries;
        std::vector<Scalar> ints, strings;
        for (int i = 0; i < n; ++i) {
            entries.emplace_back(i * 7 - 50, i % 3 == 0);
            ints.emplace_back(i * -13);
            strings.emplace_back(std::string(static_cast<size_t>(i % 300), static_cast<char>('a' + i % 26)));
        }
        SCOPED_TRACE(n);
        const Stream d = WriteDictionary(Dict(ScalarType::Int32, ScalarType::Boolean, entries));
        const std::optional<std::vector<uint8_t>> text = Base64Decode(Base64Encode(d.buffer));
        ASSERT_TRUE(text);
        const Collection dc = MustRead(*text);
        EXPECT_EQ(dc.dictionary.entries, entries);
        EXPECT_EQ(dc.dictionary.hashSize, GrownHashSize(n));
        const Collection ic = MustRead(WriteList(List(ScalarType::Int32, ints)).buffer);
        EXPECT_EQ(ic.list.items, ints);
        EXPECT_EQ(ic.list.capacity, GrownCapacity(n));
        const Collection sc = MustRead(WriteList(List(ScalarType::String, strings)).buffer);
        EXPECT_EQ(sc.list.items, strings);
    }
    // Non-ASCII text, an empty string, and a null run longer than 255 in the item array.
    std::vector<Scalar> strings = {std::string("日本語"), std::string()};
    ListData l = List(ScalarType::String, strings);
    // Two items in 600 slots leave 598 nulls, more than a one-byte run count can state.
    l.capacity = 600;
    EXPECT_EQ(MustRead(WriteList(l).buffer).list.items, strings);
}

TEST(Nrbf, ANullRootReadsAsNull) {
    // The same 17 header bytes that Bytes::Header writes, but with root id 0, followed by a null
    // record and the message end.
    const uint8_t stream[] = {0, 0, 0, 0, 0, 0xff, 0xff, 0xff, 0xff, 1, 0, 0, 0, 0, 0, 0, 0, 10, 11};
    EXPECT_EQ(MustRead(stream).kind, Collection::Kind::Null);
}

// Builds a stream from pieces for the malformed cases.
struct Bytes {
    std::vector<uint8_t> b;
    Bytes& U8(uint8_t v) {
        b.push_back(v);
        return *this;
    }
    Bytes& I32(int32_t v) {
        // Low byte first. The unsigned cast makes the shift of a negative value well defined: -1
        // becomes four 0xff bytes.
        for (int k = 0; k < 4; ++k) b.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * k)));
        return *this;
    }
    Bytes& Str(std::string_view s) {
        // Fits texts of up to 127 bytes only; a length byte with its top bit set continues in the
        // next byte.
        U8(static_cast<uint8_t>(s.size()));
        b.insert(b.end(), s.begin(), s.end());
        return *this;
    }
    // The root id defaults to 1, so the cases below give their first object id 1 to make it the
    // root.
    Bytes& Header(int32_t root = 1) { return U8(0).I32(root).I32(-1).I32(1).I32(0); }
};

TEST(Nrbf, MalformedStreamsGiveErrors) {
    Bytes deep;
    deep.Header();
    // The single member of each class record is the next class record, which takes the reader 1000
    // levels down.
    for (int i = 0; i < 1000; ++i) deep.U8(4).I32(i + 1).Str("C").I32(1).Str("m").U8(2);
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    // Each case is meant to break one rule. The huge counts have almost no bytes behind them and
    // must not be believed; in the huge null run the array length and the run agree, so the size
    // itself has to be refused. The rank case multiplies 70000 three times, and two factors
    // already give 4.9 billion, past 32 bits. The bytes 0xff 0x7f state a string length of 16383
    // with one character following.
    const Case cases[] = {
        {"empty", {}},
        {"no header", Bytes().U8(11).b},
        {"no message end", Bytes().Header().b},
        {"format version 2", Bytes().U8(0).I32(1).I32(-1).I32(2).I32(0).U8(11).b},
        {"root missing", Bytes().Header().U8(11).b},
        {"string longer than stream", Bytes().Header().U8(6).I32(1).U8(0xff).U8(0x7f).U8('x').U8(11).b},
        {"string length of six bytes",
         Bytes().Header().U8(6).I32(1).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(0xff).U8(1).U8(11).b},
        {"huge primitive array", Bytes().Header().U8(15).I32(1).I32(0x7fffffff).U8(8).U8(11).b},
        {"huge null run", Bytes().Header().U8(16).I32(1).I32(0x7fffffff).U8(14).I32(0x7fffffff).U8(11).b},
        {"null run past end", Bytes().Header().U8(16).I32(1).I32(2).U8(13).U8(3).U8(11).b},
        {"huge member count", Bytes().Header().U8(4).I32(1).Str("C").I32(0x7fffffff).U8(11).b},
        {"rank overflow",
         Bytes().Header().U8(7).I32(1).U8(2).I32(3).I32(70000).I32(70000).I32(70000).U8(0).U8(8).U8(11).b},
        {"bad primitive", Bytes().Header().U8(15).I32(1).I32(1).U8(18).U8(11).b},
        {"dangling reference", Bytes().Header().U8(16).I32(1).I32(1).U8(9).I32(5).U8(11).b},
        {"duplicate id", Bytes().Header().U8(6).I32(1).Str("a").U8(6).I32(1).Str("b").U8(11).b},
        {"unknown layout", Bytes().Header().U8(1).I32(1).I32(9).U8(11).b},
        {"method call record", Bytes().Header().U8(21).U8(11).b},
        {"null run as member",
         Bytes().Header().U8(4).I32(1).Str("C").I32(1).Str("m").U8(2).U8(13).U8(2).U8(11).b},
        {"nesting too deep", deep.b},
        {"list size past items",
         [] {
             std::vector<uint8_t> s = WriteList(List(ScalarType::Int32, {1})).buffer;
             // The offset holds for exactly this list and the writer's present layout; anything
             // that changes the bytes before it moves the field. The list then claims 9 items
             // where its array has 4 slots.
             s[0xba] = 9;  // _size
             return s;
         }()},
        {"not a collection", Bytes().Header().U8(6).I32(1).Str("text").U8(11).b},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(ReadCollection(c.bytes, &error).has_value()) << c.name;
        EXPECT_FALSE(error.empty()) << c.name;
    }
}

TEST(Nrbf, EveryTruncationFailsAndNoCorruptionCrashes) {
    const std::vector<uint8_t> all[] = {
        Fixture("real_dict_string_int_3_net4.b64"), Fixture("real_list_string_1_net4.b64"),
        WriteDictionary(Dict(ScalarType::Int32, ScalarType::Boolean, {{1, true}, {2, false}})).buffer};
    for (const std::vector<uint8_t>& full : all) {
        const size_t end = MustRead(full).kind == Collection::Kind::Null ? 0 : full.size();
        std::string error;
        size_t streamEnd = full.size();
        while (streamEnd > 0 && full[streamEnd - 1] == 0) --streamEnd;  // drop the buffer tail
        // Every proper prefix must fail, even the one lacking only the message end. That byte is
        // not zero, so dropping the tail stopped right after it.
        for (size_t n = 0; n < streamEnd; ++n) {
            EXPECT_FALSE(Read(std::span(full).first(n), &error).has_value()) << n;
        }
        for (size_t i = 0; i < end; ++i) {
            // Counts are stored low byte first, so in the highest byte 0x7f makes a count huge and
            // 0xff makes it negative. Some changes still leave a readable stream, which is why the
            // result is not checked.
            for (uint8_t v : {uint8_t{0x00}, uint8_t{0x7f}, uint8_t{0xff}}) {
                std::vector<uint8_t> bad = full;
                bad[i] = v;
                (void)ReadCollection(bad, &error);  // must return, whatever it decides
            }
        }
    }
}

TEST(Nrbf, BytesAfterTheMessageEndAreIgnored) {
    std::vector<uint8_t> s = Fixture("real_list_int_5_net4.b64");
    // Unlike the writer's own tail these bytes are not all zero, so a reader that went on past the
    // message end would meet them as records.
    s.insert(s.end(), {0x00, 0x00, 0x07, 0xff, 0x42});
    EXPECT_EQ(MustRead(s).list.items, (std::vector<Scalar>{1, 2, 3, 5, 8}));
}

}  // namespace
}  // namespace vindrel::nrbf
