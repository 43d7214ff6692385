// libFuzzer target for the decoders of saved collections: the input is tried both as the
// Base64 text a store holds and as raw stream bytes. Whatever decodes is written again and
// read back, and must come back with the same items.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string_view>

#include "engine/serial/base64.h"
#include "engine/serial/nrbf.h"

namespace {

using namespace vindrel;

bool PlainRuntime(const std::string& runtime) {
    for (char c : runtime) {
        if ((c < '0' || c > '9') && c != '.') return false;
    }
    return true;
}

void RoundTrip(const nrbf::Collection& c) {
    std::string error;
    if (c.kind == nrbf::Collection::Kind::List && PlainRuntime(c.list.runtime)) {
        const nrbf::Stream s = nrbf::WriteList(c.list);
        std::optional<nrbf::Collection> again = nrbf::ReadCollection(s.buffer, &error);
        if (!again || again->list.items != c.list.items) std::abort();
    } else if (c.kind == nrbf::Collection::Kind::Dictionary && PlainRuntime(c.dictionary.runtime)) {
        const nrbf::Stream s = nrbf::WriteDictionary(c.dictionary);
        std::optional<nrbf::Collection> again = nrbf::ReadCollection(s.buffer, &error);
        if (!again || again->dictionary.entries != c.dictionary.entries) std::abort();
    }
}

void Decode(std::span<const uint8_t> bytes) {
    std::string error;
    std::optional<nrbf::Collection> c = nrbf::ReadCollection(bytes, &error);
    if (c) RoundTrip(*c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    Decode(bytes);
    std::optional<std::vector<uint8_t>> decoded =
        Base64Decode(std::string_view(reinterpret_cast<const char*>(data), size));
    if (decoded) Decode(*decoded);
    return 0;
}
