/*
 * Exercises the item button pool that a started app keeps with its dressing code: lending,
 * returning, surviving a scene change and making up for lost copies. The tests start the app
 * first, because the pool is reached through the context. Copies move between pooledObjects and
 * popedObjects, and a frame is run after a destruction before handles are checked.
 */
#include <gtest/gtest.h>

#include "app/core/AppFixture.h"
#include "app/core/ObjectPool.h"
#include "app/styledb/StyleDB.h"

namespace {

using testsupport::AppFixture;

TEST_F(AppFixture, PoolGrowsByEightCopiesAndLendsThemActive) {
    StartApp();
    auto& pool = *Context()->Dressing().equipItemButtonPool;
    auto* first = pool.GetObject();
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->ActiveSelf());
    EXPECT_EQ(first->Name(), "ItemButton");
    EXPECT_NE(first->GetComponent<vestiqora::StyleDB>(), nullptr);
    EXPECT_EQ(first->ChildCount(), 2u);
    // Eight copies in all: the lent one is listed in popedObjects, which leaves 8 - 1 = 7 idle.
    EXPECT_EQ(pool.pooledObjects.size(), 7u);
    EXPECT_EQ(pool.popedObjects.size(), 1u);
    for (const auto& copy : pool.pooledObjects) EXPECT_FALSE(copy->ActiveSelf());

    pool.PushObject(first);
    EXPECT_FALSE(first->ActiveSelf());
    EXPECT_EQ(pool.pooledObjects.size(), 8u);
    EXPECT_TRUE(pool.popedObjects.empty());
}

TEST_F(AppFixture, PooledCopiesSurviveASceneLoadAndClearDestroysThemAll) {
    content.Write("Scenes/RoomScene.json", R"({"objects": [{"name": "Room"}]})");
    StartApp();
    auto& pool = *Context()->Dressing().equipItemButtonPool;
    // Held as a handle, not a raw pointer, so that it can be asked after the scene load whether
    // the object still lives.
    engine::Handle<engine::GameObject> lent = pool.GetObject();
    ASSERT_TRUE(host->Scenes().LoadScene("RoomScene"));
    host->RunFrame();
    EXPECT_TRUE(lent);
    EXPECT_EQ(pool.pooledObjects.size(), 7u);
    for (const auto& copy : pool.pooledObjects) EXPECT_TRUE(copy);

    // Clear empties the pool's own lists, so the handles are copied first; otherwise nothing would
    // be left to check.
    std::vector<engine::Handle<engine::GameObject>> all = pool.pooledObjects;
    all.push_back(lent);
    pool.Clear();
    host->RunFrame();
    for (const auto& copy : all) EXPECT_FALSE(copy);
    EXPECT_TRUE(pool.pooledObjects.empty());
    EXPECT_TRUE(pool.popedObjects.empty());
}

TEST_F(AppFixture, PoolSkipsCopiesDestroyedElsewhere) {
    StartApp();
    auto& pool = *Context()->Dressing().equipItemButtonPool;
    pool.PushObject(pool.GetObject());
    // All eight copies are back in the pool and die behind its back. GetObject must pass over the
    // dead handles and grow again, so lending one leaves 7.
    for (auto& copy : pool.pooledObjects) host->Destroy(copy.Get());
    host->RunFrame();
    auto* fresh = pool.GetObject();
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->ActiveSelf());
    EXPECT_EQ(pool.pooledObjects.size(), 7u);
}

}  // namespace
