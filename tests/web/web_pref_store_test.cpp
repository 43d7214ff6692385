// The web store's own logic, natively, over a stand-in for localStorage.
#include "backends/web/web_pref_store.h"

#include <gtest/gtest.h>

#include "web/fake_web_storage.h"

namespace vindrel::web {
namespace {

struct WebPrefStoreTest : ::testing::Test {
    void SetUp() override { FakeStorage::Get() = {}; }
    std::unique_ptr<WebPrefStore> Open() {
        return std::make_unique<WebPrefStore>([this](std::string_view line) { reports.emplace_back(line); });
    }
    std::vector<std::string> reports;
};

TEST_F(WebPrefStoreTest, ValuesSurviveAReload) {
    {
        auto store = Open();
        store->SetInt("ClearedLevel", 12);
        store->SetFloat("f", 0.25f);
        store->SetString("bytes", std::string("\xff\x00x", 3));
        EXPECT_TRUE(store->Save());
    }
    auto store = Open();
    EXPECT_EQ(store->GetInt("ClearedLevel"), 12);
    EXPECT_EQ(store->GetFloat("f"), 0.25f);
    EXPECT_EQ(store->GetString("bytes"), std::string("\xff\x00x", 3));
    EXPECT_TRUE(reports.empty());
}

// Entries edited by hand: a clean number in another form is read; anything else reads as
// unset and keeps its text under "<KEY>.unreadable", so the next commit (which writes the whole
// document) does not drop it.
TEST_F(WebPrefStoreTest, EditedEntriesAreReadWhenCleanAndKeptAsideOtherwise) {
    FakeStorage::Get().items[WebPrefStore::STORAGE_KEY] =
        R"({"format":1,"values":{"ClearedLevel":["int","7"],"f":["float",0.5],"TotalCoin":["int","lots"],)"
        R"("odd":["blob",1],"big":["int",4294967296]}})";
    auto store = Open();
    EXPECT_EQ(store->GetInt("ClearedLevel"), 7);
    EXPECT_EQ(store->GetFloat("f"), 0.5f);
    EXPECT_FALSE(store->HasKey("TotalCoin"));
    EXPECT_EQ(store->GetString("TotalCoin.unreadable"), R"(["int","lots"])");
    EXPECT_EQ(store->GetString("odd.unreadable"), R"(["blob",1])");
    EXPECT_EQ(store->GetString("big.unreadable"), R"(["int",4294967296])");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("3 unreadable entries"), std::string::npos) << reports[0];
    store->SetInt("TotalCoin", 0);  // the wallet writes its loaded value back at once
    EXPECT_TRUE(store->Save());
    store.reset();
    store = Open();
    EXPECT_EQ(store->GetInt("TotalCoin", -1), 0);
    EXPECT_EQ(store->GetString("TotalCoin.unreadable"), R"(["int","lots"])");
}

}  // namespace
}  // namespace vindrel::web
