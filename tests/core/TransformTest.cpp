// World poses and change stamps through a hierarchy: moves that come in bursts
// between reads, writes that change nothing, and readers that only look at the stamp.
#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

TEST(Transforms, ChildrenFollowEveryMoveAndStampsShowEachChangeToTheirReaders) {
    Engine e;
    GameObject* root = GameObject::Create("Root");
    GameObject* mid = GameObject::Create("Mid", root);
    GameObject* leaf = GameObject::Create("Leaf", mid);
    mid->transform()->SetLocalPosition({0, 1, 0});
    leaf->transform()->SetLocalPosition({0, 0, 2});

    // A reader that only looks at the leaf's stamp sees a change after each burst of moves.
    unsigned long long seen = leaf->transform()->changeStamp();
    for (int burst = 1; burst <= 3; ++burst) {
        root->transform()->SetPosition({float(burst), 0, 0});
        mid->transform()->SetLocalPosition({0, 1.0f + burst, 0});
        root->transform()->SetPosition({float(burst) * 10, 0, 0});
        const unsigned long long now = leaf->transform()->changeStamp();
        EXPECT_NE(now, seen) << burst;
        seen = now;
        EXPECT_EQ(leaf->transform()->position(), (Vector3{burst * 10.0f, 1.0f + burst, 2}));
    }

    // Writing what is already there changes nothing.
    root->transform()->SetPositionAndRotation(root->transform()->position(), root->transform()->rotation());
    mid->transform()->SetLocalPosition({0, 4, 0});
    EXPECT_EQ(leaf->transform()->changeStamp(), seen);

    // A child read while its parent was left dirty still follows later moves.
    root->transform()->SetPosition({0, 0, 0});
    EXPECT_EQ(mid->transform()->position(), (Vector3{0, 4, 0}));
    root->transform()->SetPosition({5, 0, 0});
    root->transform()->SetPosition({6, 0, 0});
    EXPECT_EQ(leaf->transform()->position(), (Vector3{6, 4, 2}));
}
