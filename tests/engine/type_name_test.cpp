// Readable type names for log lines and object names, without the runtime's demangler.
#include <gtest/gtest.h>

#include <map>

#include "engine/type_name.h"

namespace vindrel {

class TypeNameProbe {};
namespace inner {
struct Deeper {};
}  // namespace inner

}  // namespace vindrel

struct TopLevelProbe {};

namespace vindrel {
namespace {

struct Hidden {};

TEST(TypeNameTest, ClassesReadAsWrittenAndOthersKeepTheirMangledName) {
    EXPECT_EQ(FullTypeName<TypeNameProbe>(), "vindrel::TypeNameProbe");
    EXPECT_EQ(ShortTypeName<TypeNameProbe>(), "TypeNameProbe");
    EXPECT_EQ(FullTypeName<inner::Deeper>(), "vindrel::inner::Deeper");
    EXPECT_EQ(ShortTypeName<inner::Deeper>(), "Deeper");
    EXPECT_EQ(FullTypeName<TopLevelProbe>(), "TopLevelProbe");
    EXPECT_EQ(FullTypeName<Hidden>(), "vindrel::(anonymous namespace)::Hidden");
    // A template instance is not spelled out: its mangled name still tells types apart.
    using Map = std::map<int, int>;
    EXPECT_EQ(FullTypeName<Map>(), typeid(Map).name());
    using OtherMap = std::map<int, char>;
    EXPECT_NE(FullTypeName<Map>(), FullTypeName<OtherMap>());
}

}  // namespace
}  // namespace vindrel
